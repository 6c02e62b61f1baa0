// Ring Stack's frame cost under its winning bot: the whole start-up scene on the virtual clock, the null
// renderer, one Ring Stack level (by variant) played over and over. One benchmark iteration is one frame;
// the counters give the median and the 99th percentile of the frames in which Ring Stack was running, in
// microseconds, and how many levels the bot won meanwhile.

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "bots/Autoplayer.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"
#include "game/core/GameConfig.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"
#include "game/core/StartupScene.h"
#include "game/minigames/ring_stack/RingStackTemplate.h"
#include "sdk/remote_config/JsonFileTransport.h"

namespace tidepool {
namespace {

void BM_RingStackFrameUnderBot(benchmark::State& state) {
    const core::LevelIDs levels[] = {core::LevelIDs::Wa, core::LevelIDs::Wb, core::LevelIDs::Wc};
    const std::vector<core::LevelIDs> order{levels[state.range(0)]};
    core::GameConfig::SetLevelOrder(order);

    engine::World world;
    engine::MemorySettingsStore store;
    core::StartupSceneOptions options;
    sdk::JsonFileTransport::Simulation offline;
    offline.failEveryFetch = true;
    options.remoteConfigTransport = std::make_unique<sdk::JsonFileTransport>(
        world.System<engine::MainThreadDispatcher>(), std::filesystem::path{}, offline);
    options.miniGames = {minigames::ring_stack::RingStackTemplate()};
    core::BuildStartupScene(world, store, std::move(options));
    world.MainScene().CreateGameObject("Bot").AddComponent<bots::Autoplayer>(bots::BotMode::Win, 1);
    int wins = 0;
    const engine::Subscription won =
        core::LevelManager::LevelSessionCompleted.Subscribe([&](bool ok) { wins += ok ? 1 : 0; });
    while (!core::MiniGameSystemManager::CurrentMiniGameManager()) world.Frame();

    std::vector<double> playing;
    playing.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const bool running = core::MiniGameSystemManager::CurrentMiniGameManager() != nullptr;
        const auto start = std::chrono::steady_clock::now();
        world.Frame();
        const auto end = std::chrono::steady_clock::now();
        if (running) playing.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(playing.begin(), playing.end());
    if (!playing.empty()) {
        state.counters["median_us"] = playing[playing.size() / 2];
        state.counters["p99_us"] = playing[std::min(playing.size() - 1, playing.size() * 99 / 100)];
    }
    state.counters["wins"] = wins;
    core::GameConfig::ResetToDefaults();
}
// A minute of play per variant: several wins each.
BENCHMARK(BM_RingStackFrameUnderBot)->Arg(0)->Arg(1)->Arg(2)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tidepool
