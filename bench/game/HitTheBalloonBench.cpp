// Frame cost of Hit the Balloon on the whole start-up scene, headless on the virtual clock, while the
// winning bot plays level after level (the level order repeats Xa). One benchmark iteration is one frame;
// only frames in which the mini-game runs are counted in the "median_us" and "p99_us" counters (the others,
// level-end popups and transitions, still run between them). "levels_won" and "levels_lost" show the bot
// played.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bots/Autoplayer.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Subscription.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/core/StartupScene.h"
#include "game/minigames/hit_the_balloon/HitTheBalloonTemplate.h"
#include "game/minigames/hit_the_balloon/HitTheWaterBalloonMiniGameManager.h"
#include "sdk/remote_config/JsonFileTransport.h"

namespace tidepool {
namespace {

using minigames::hit_the_balloon::HitTheWaterBalloonMiniGameManager;

bool BalloonRunning() {
    return dynamic_cast<HitTheWaterBalloonMiniGameManager*>(
        core::MiniGameSystemManager::CurrentMiniGameManager());
}

double Percentile(std::vector<double>& sorted, double fraction) {
    const size_t index =
        std::min(sorted.size() - 1, static_cast<size_t>(fraction * static_cast<double>(sorted.size())));
    return sorted[index];
}

void BM_HitTheBalloonFrameUnderBot(benchmark::State& state) {
    engine::MemorySettingsStore store;
    engine::World world;
    const std::vector<core::LevelIDs> order{core::LevelIDs::Xa};
    core::GameConfig::SetLevelOrder(order);
    core::StartupSceneOptions options;
    sdk::JsonFileTransport::Simulation offline;  // no network: the defaults apply at once
    offline.failEveryFetch = true;
    options.remoteConfigTransport = std::make_unique<sdk::JsonFileTransport>(
        world.System<engine::MainThreadDispatcher>(), std::filesystem::path{}, offline);
    options.services.developmentServices = false;
    options.miniGames = {minigames::hit_the_balloon::HitTheBalloonTemplate()};
    const core::StartupScene scene = core::BuildStartupScene(world, store, std::move(options));
    world.MainScene().CreateGameObject("Autoplayer").AddComponent<bots::Autoplayer>(bots::BotMode::Win, 1);
    // Start-up, then a whole level, so every path has run once before anything is timed.
    while (!scene.gameManager->ManagersInitialized() || !BalloonRunning()) world.Frame();
    while (BalloonRunning()) world.Frame();
    while (!BalloonRunning()) world.Frame();

    int won = 0;
    int lost = 0;
    const engine::Subscription completions =
        core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { (ok ? won : lost) += 1; });
    std::vector<double> microseconds;
    microseconds.reserve(1 << 16);
    for (auto _ : state) {
        const bool counted = BalloonRunning();
        const auto start = std::chrono::steady_clock::now();
        world.Frame();
        const auto end = std::chrono::steady_clock::now();
        if (counted) microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (microseconds.empty()) return;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = Percentile(microseconds, 0.5);
    state.counters["p99_us"] = Percentile(microseconds, 0.99);
    state.counters["max_us"] = microseconds.back();  // a level's first frame builds the mini-game
    state.counters["balloon_frames"] = static_cast<double>(microseconds.size());
    state.counters["levels_won"] = won;
    state.counters["levels_lost"] = lost;
    core::GameConfig::ResetToDefaults();
}
// Two minutes of play: about a dozen levels (interstitials stand the game still now and then).
BENCHMARK(BM_HitTheBalloonFrameUnderBot)->Iterations(7200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tidepool
