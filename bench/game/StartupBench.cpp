// Start-up to the first level started, as a player's first run: a fresh world and store, the whole start-up
// scene with the remote settings answered from a local file (the shipped example answer, through the file
// transport), frames on the virtual clock until the first level's session has started. The remote level
// order comes first with levels whose mini-game is not built yet; the game skips those a frame each, which
// is part of today's start-up. The time covers building the scene and every frame up to the start; the
// world's destruction is not in it. Counters: the frames it took and the game time they stand for.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/game/BenchGame.h"
#include "engine/assets/Assets.h"
#include "game/core/LevelManager.h"
#include "remote_config/RCManager.h"

namespace tidepool::bench {
namespace {

void StartupToFirstLevel(benchmark::State& state) {
    BenchGame::Options options;
    options.remoteConfigFile = engine::Assets::Path("remote_config/example.json");
    options.bot = false;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        BenchGame game(options);
        const bool started = game.RunUntil([&] { return game.SessionsStarted() > 0; }, 60 * 30);
        const auto end = std::chrono::steady_clock::now();
        if (!started) {
            state.SkipWithError("no level started within thirty seconds of game time");
            return;
        }
        // The example answer names its configuration; anything else means the defaults were used instead.
        if (remote_config::RCManager::UsingConfigId() != "example") {
            state.SkipWithError("the remote settings of the answer file were not adopted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        frames += game.World().Time().FrameCount();
        state.SetLabel("first level " +
                       std::string(core::ToString(core::LevelManager::Session().CurrentLevelID())));
    }
    const double perStart = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frames"] = perStart;
    state.counters["game_s"] = perStart / 60.0;
}
BENCHMARK(StartupToFirstLevel)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidepool::bench
