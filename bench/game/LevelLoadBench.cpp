// What loading a level and tearing it down cost, per playable level, on the whole start-up scene (virtual
// clock, null renderer, no bot). One iteration tears the running level down the way a restart does (the
// mini-game deactivated and destroyed at once, behind its snapshot) and loads it again:
// - teardown: the teardown call and the frame at whose end the mini-game's objects are freed;
// - load: LevelManager::LoadLevel, which opens the session, builds the mini-game from its template, builds
//   the variant and activates it (one call in the game, so timed as one: "call"), then the level's first
//   frame, in which every new behaviour starts ("first_frame").
// The reported time is the load (call + first frame); counters give each part's median and the worst load
// and teardown, in microseconds, and the heap allocations of a load.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "bench/Samples.h"
#include "bench/game/BenchGame.h"
#include "bench/game/LevelBenchmarks.h"
#include "game/core/LevelManager.h"
#include "game/core/MiniGameSystemManager.h"

namespace tidepool::bench {
namespace {

constexpr int kLoads = 100;

void LevelLoadAndTeardown(benchmark::State& state, const core::LevelData& level) {
    BenchGame::Options options;
    options.levelOrder = std::vector<core::LevelIDs>{level.LevelID};
    options.bot = false;
    BenchGame game(options);
    // The start-up's own load of the level is the warm-up: assets read, pools and systems made.
    if (!game.RunUntil([&] { return game.SessionsStarted() > 0; }, 60 * 10)) {
        state.SkipWithError("the level did not start within ten seconds of game time");
        return;
    }
    game.World().RunFrames(2);
    core::MiniGameSystemManager& miniGames = *game.Scene().miniGameSystemManager;
    core::LevelManager& levels = *game.Scene().levelManager;
    const auto expected = static_cast<size_t>(state.max_iterations);
    Samples calls(expected), firstFrames(expected), loads(expected), teardowns(expected);
    long allocations = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point teardownStart = Clock::now();
        miniGames.DisposeMiniGame(false, false);
        game.World().Frame();
        const Clock::time_point loadStart = Clock::now();
        const long allocationsBefore = AllocationCount();
        levels.LoadLevel(core::LevelManager::Session().CurrentLevelIndex());
        const Clock::time_point built = Clock::now();
        game.World().Frame();
        const Clock::time_point end = Clock::now();
        allocations += AllocationCount() - allocationsBefore;
        if (!core::MiniGameSystemManager::CurrentMiniGameManager()) {
            state.SkipWithError("the level built no mini-game");
            return;
        }
        teardowns.Add(loadStart - teardownStart);
        calls.Add(built - loadStart);
        firstFrames.Add(end - built);
        loads.Add(end - loadStart);
        state.SetIterationTime(std::chrono::duration<double>(end - loadStart).count());
    }
    state.counters["call_us"] = calls.Median();
    state.counters["first_frame_us"] = firstFrames.Median();
    state.counters["load_us"] = loads.Median();
    state.counters["load_max_us"] = loads.Max();
    state.counters["teardown_us"] = teardowns.Median();
    state.counters["teardown_max_us"] = teardowns.Max();
    state.counters["allocs_per_load"] = static_cast<double>(allocations) / static_cast<double>(loads.Count());
}

}  // namespace

void RegisterLevelLoadBenchmarks(const std::vector<core::LevelData>& levels) {
    for (const core::LevelData& level : levels)
        benchmark::RegisterBenchmark(LevelBenchmarkName("LevelLoad", level).c_str(), LevelLoadAndTeardown,
                                     level)
            ->Iterations(kLoads)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace tidepool::bench
