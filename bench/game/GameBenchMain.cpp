// The game benchmarks: the per-level ones are registered here, once the level table has been read; the rest
// register themselves.
#include <benchmark/benchmark.h>

#include <exception>
#include <iostream>

#include "bench/game/LevelBenchmarks.h"
#include "bench/game/PlayableLevels.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
    using namespace tidepool;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The game logs every level it skips and every ad it shows; the tables are what this program prints.
    engine::Log::SetConsoleEnabled(false);
    std::vector<core::LevelData> levels;
    try {
        levels = bench::PlayableDefaultLevels();
    } catch (const std::exception& error) {
        std::cerr << "tidepool_game_bench: cannot read the level table: " << error.what() << '\n';
        return 1;
    }
    if (levels.empty()) std::cerr << "tidepool_game_bench: no level of the default order can be played\n";
    bench::RegisterMiniGameFrameBenchmarks(levels);
    bench::RegisterLevelLoadBenchmarks(levels);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
