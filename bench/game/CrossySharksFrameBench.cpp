// The headless cost of a frame of Crossy Sharks as the game runs it: the whole start-up scene (services,
// UI, level flow) on the virtual clock with the null renderer, one Crossy Sharks level of layout range(0)
// played to its end by the winning bot. One benchmark iteration is one level in a fresh world; every frame
// of it from the level's start to its completion is timed on its own. Counters: the median, 99th percentile
// and worst frame (microseconds), the frames of a level, the heap allocations per frame and the frames of a
// level that allocate at all (those where something happens: a step starts, a turn ends).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include "bots/Autoplayer.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/MemorySettingsStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/StartupScene.h"
#include "game/minigames/crossy_sharks/CrossySharksTemplate.h"
#include "sdk/remote_config/JsonFileTransport.h"


namespace tidepool {
namespace {

void BM_CrossySharksLevelFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::vector<double> frameMicros;
    long frames = 0;
    long allocations = 0;
    long allocatingFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::MemorySettingsStore store;
        engine::World world;
        core::GameConfig::SetLevelOrder(std::vector<core::LevelIDs>{core::LevelIDs::Aa});
        core::StartupSceneOptions options;
        options.services.developmentServices = false;
        sdk::JsonFileTransport::Simulation offline;
        offline.failEveryFetch = true;
        options.remoteConfigTransport = std::make_unique<sdk::JsonFileTransport>(
            world.System<engine::MainThreadDispatcher>(), std::filesystem::path{}, offline);
        options.miniGames.push_back(minigames::crossy_sharks::CrossySharksTemplate::Registration());
        options.levels = std::vector<core::LevelData>{{"Crossy Sharks", core::LevelIDs::Aa,
                                                       core::MiniGameTypes::CrossySharks,
                                                       static_cast<int>(state.range(0))}};
        core::BuildStartupScene(world, store, std::move(options));
        world.MainScene()
            .CreateGameObject("Autoplayer")
            .AddComponent<bots::Autoplayer>(bots::BotMode::Win, 1);
        bool started = false;
        bool completed = false;
        engine::Subscription onStart =
            core::LevelManager::LevelSessionStarted.Subscribe([&] { started = true; });
        engine::Subscription onEnd =
            core::LevelManager::LevelSessionCompleted.Subscribe([&](bool) { completed = true; });
        for (int i = 0; i < 600 && !started; ++i) world.Frame();
        state.ResumeTiming();

        const long allocationsBefore = bench::AllocationCount();
        long levelFrames = 0;
        while (!completed && levelFrames < 60 * 120) {
            const auto start = std::chrono::steady_clock::now();
            const long a0 = bench::AllocationCount();
            world.Frame();
            if (bench::AllocationCount() > a0) ++allocatingFrames;
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++levelFrames;
        }
        allocations += bench::AllocationCount() - allocationsBefore;
        frames += levelFrames;
        if (!completed) state.SkipWithError("the bot did not finish the level in two minutes of game time");
        onStart.Reset();
        onEnd.Reset();
    }
    std::sort(frameMicros.begin(), frameMicros.end());
    if (!frameMicros.empty()) {
        state.counters["median_us"] = frameMicros[frameMicros.size() / 2];
        state.counters["p99_us"] = frameMicros[frameMicros.size() * 99 / 100];
        state.counters["worst_us"] = frameMicros.back();
    }
    state.counters["allocating_frames"] =
        static_cast<double>(allocatingFrames) / static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(std::max(frames, 1L));
}
BENCHMARK(BM_CrossySharksLevelFrame)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidepool
