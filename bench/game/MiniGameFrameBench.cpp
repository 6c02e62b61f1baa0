// What a frame of each playable level costs while the winning bot plays it: the whole start-up scene on the
// virtual clock with the null renderer, the level alone in the level order, so the game plays it again and
// again (level-end screens, interstitials and rebuilds between the rounds, as in the game). Each benchmark
// iteration is one frame of the game; only the frames of play are measured: those of a running session
// after its first frame (the build, activation and first frame are the level's load, see LevelLoadBench).
// A frame is everything the game does in it: the bot, logic, physics, tweens, animation, UI.
//
// Counters: median_us, p99_us and max_us of the frames of play, the bot included, in wall time;
// cpu_median_us, cpu_p99_us and cpu_max_us, the same frames in the main thread's CPU time, which leaves out
// the waits for a core on a busy machine; bot_us, the bot's mean share of such a frame; play_frames, how many
// there were; allocs_per_frame, the game's heap allocations per frame of play (the bot's own are
// bot_allocs_per_frame), and alloc_frames_pct, the share of those frames in which the game allocates at all;
// wins and losses of the bot while measured.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "bench/Samples.h"
#include "bench/ThreadCpuClock.h"
#include "bench/game/BenchGame.h"
#include "bench/game/LevelBenchmarks.h"

namespace tidepool::bench {
namespace {

// Two minutes of the game at 60 frames a second: several rounds of every level.
constexpr int kMeasuredFrames = 60 * 120;
// Before measuring, one whole round (start-up, build, play, level end): every first-time path has run.
constexpr int kWarmUpFramesAtMost = 60 * 300;

void MiniGameFrameUnderBot(benchmark::State& state, const core::LevelData& level) {
    BenchGame::Options options;
    options.levelOrder = std::vector<core::LevelIDs>{level.LevelID};
    BenchGame game(options);
    if (!game.RunUntil([&] { return game.Wins() + game.Losses() > 0; }, kWarmUpFramesAtMost)) {
        state.SkipWithError("the bot did not finish the level in five minutes of game time");
        return;
    }
    const int winsBefore = game.Wins();
    const int lossesBefore = game.Losses();
    Samples frames(static_cast<size_t>(state.max_iterations));
    Samples cpuFrames(static_cast<size_t>(state.max_iterations));
    long allocations = 0;
    long allocatingFrames = 0;
    long botAllocations = 0;
    std::chrono::steady_clock::duration botTime{};
    for (auto _ : state) {
        const bool inPlay = game.InPlay();
        const long allocationsBefore = AllocationCount();
        const long botAllocationsBefore = game.Bot().Allocations();
        const auto botTimeBefore = game.Bot().Time();
        const auto cpuStart = ThreadCpuClock::now();
        const auto start = std::chrono::steady_clock::now();
        game.World().Frame();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const auto cpuElapsed = ThreadCpuClock::now() - cpuStart;
        if (!inPlay) continue;
        frames.Add(elapsed);
        cpuFrames.Add(cpuElapsed);
        const long bot = game.Bot().Allocations() - botAllocationsBefore;
        const long made = AllocationCount() - allocationsBefore - bot;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        botAllocations += bot;
        botTime += game.Bot().Time() - botTimeBefore;
    }
    if (frames.Empty()) {
        state.SkipWithError("no frame of play was measured");
        return;
    }
    const auto count = static_cast<double>(frames.Count());
    state.counters["median_us"] = frames.Median();
    state.counters["p99_us"] = frames.P99();
    state.counters["max_us"] = frames.Max();
    state.counters["cpu_median_us"] = cpuFrames.Median();
    state.counters["cpu_p99_us"] = cpuFrames.P99();
    state.counters["cpu_max_us"] = cpuFrames.Max();
    state.counters["bot_us"] = std::chrono::duration<double, std::micro>(botTime).count() / count;
    state.counters["play_frames"] = count;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["alloc_frames_pct"] = 100.0 * static_cast<double>(allocatingFrames) / count;
    state.counters["bot_allocs_per_frame"] = static_cast<double>(botAllocations) / count;
    state.counters["wins"] = game.Wins() - winsBefore;
    state.counters["losses"] = game.Losses() - lossesBefore;
}

}  // namespace

void RegisterMiniGameFrameBenchmarks(const std::vector<core::LevelData>& levels) {
    for (const core::LevelData& level : levels)
        benchmark::RegisterBenchmark(LevelBenchmarkName("MiniGameFrame", level).c_str(),
                                     MiniGameFrameUnderBot, level)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace tidepool::bench
