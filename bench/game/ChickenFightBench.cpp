// What a frame of Chicken Fight costs on the whole headless start-up scene while the winning bot plays the
// three authored arenas in a loop (fights, finishing moves, level-end screens and the next level's build), on
// the virtual clock. Each iteration is one frame; the median and the 99th percentile are reported in
// microseconds, next to the worst frame (a level's build).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bots/Autoplayer.h"
#include "game/core/LevelIDs.h"
#include "game/core/LevelManager.h"
#include "game/minigames/chicken_fight/ChickenFightPrefab.h"
#include "tests/game/GameTestWorld.h"

namespace {

using namespace tidepool;

void ChickenFightFrameUnderBot(benchmark::State& state) {
    testing::GameTestWorld::Options options;
    options.miniGames = {minigames::chicken_fight::ChickenFightPrefab::Registration()};
    options.levelOrder =
        std::vector<core::LevelIDs>{core::LevelIDs::Fa, core::LevelIDs::Fb, core::LevelIDs::Fc};
    testing::GameTestWorld game(options);
    game.World().MainScene().CreateGameObject("Bot").AddComponent<bots::Autoplayer>(bots::BotMode::Win, 7u);
    int levels = 0;
    engine::Subscription completed =
        core::LevelManager::LevelSessionCompleted.Subscribe([&](bool) { ++levels; });
    game.RunFrames(60);

    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.World().Frame();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["levels"] = levels;
}

// About two minutes of play: several whole fights and the levels between them.
BENCHMARK(ChickenFightFrameUnderBot)->Iterations(60 * 120)->Unit(benchmark::kMicrosecond);

}  // namespace
