// What a settings write costs on the SQLite store (one transaction, committed to the WAL) against a read,
// which only touches memory. Run with --benchmark_filter=Store; the figure to watch is the median: the mean
// also carries the occasional WAL checkpoint, which SQLite runs every thousand pages or so.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"

namespace tidepool::engine {
namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tidepool-storage-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A store shaped like a player's: a couple of hundred keys of each type.
void Fill(SettingsStore& store) {
    for (int i = 0; i < 200; ++i) {
        store.SetInt("level_" + std::to_string(i) + "_stars", i % 4);
        store.SetFloat("minigame_" + std::to_string(i) + "_best", static_cast<float>(i) * 1.5f);
        store.SetString("unlock_" + std::to_string(i), "unlocked-at-2024-06-01T12:00:00Z");
    }
}

void SqliteStoreSetInt(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = SqliteSettingsStore::Open(folder.Path());
    Fill(*store);
    std::int32_t coins = 0;
    for (auto _ : state) store->SetInt("coins", ++coins);
    benchmark::DoNotOptimize(store->GetInt("coins"));
}

// The game's pattern: bursts of saves with pauses between them, in which the store folds its WAL back into
// the file off the game's thread. Only the writes are timed, so this is what a Set costs a frame in play.
void SqliteStoreSetIntInBursts(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = SqliteSettingsStore::Open(folder.Path());
    Fill(*store);
    std::int32_t coins = 0;
    for (auto _ : state) {
        if (++coins % 200 == 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            state.ResumeTiming();
        }
        store->SetInt("coins_" + std::to_string(coins % 20), coins);
    }
}

void SqliteStoreSetString(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = SqliteSettingsStore::Open(folder.Path());
    Fill(*store);
    std::string value = "{\"level\":12,\"stars\":[3,2,3],\"skin\":\"crab-gold\"}";
    int n = 0;
    for (auto _ : state) {
        value.back() = static_cast<char>('0' + (++n % 10));  // a new value each time, like a real save
        store->SetString("last_session", value);
    }
}

void SqliteStoreGetInt(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = SqliteSettingsStore::Open(folder.Path());
    Fill(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("level_117_stars"));
}

void SqliteStoreGetString(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = SqliteSettingsStore::Open(folder.Path());
    Fill(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("unlock_117"));
}

// The floor: the same write with no disk behind it.
void MemoryStoreSetInt(benchmark::State& state) {
    MemorySettingsStore store;
    Fill(store);
    std::int32_t coins = 0;
    for (auto _ : state) store.SetInt("coins", ++coins);
    benchmark::DoNotOptimize(store.GetInt("coins"));
}

// Pauses make it slow, so it runs a fixed number of writes.
BENCHMARK(SqliteStoreSetIntInBursts)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Repetitions with the median reported: single writes are noisy (page cache, checkpoints), and the median is
// the cost a frame typically pays.
#define TIDEPOOL_STORE_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true)

TIDEPOOL_STORE_BENCH(SqliteStoreSetInt);
TIDEPOOL_STORE_BENCH(SqliteStoreSetString);
TIDEPOOL_STORE_BENCH(SqliteStoreGetInt);
TIDEPOOL_STORE_BENCH(SqliteStoreGetString);
TIDEPOOL_STORE_BENCH(MemoryStoreSetInt);

}  // namespace
}  // namespace tidepool::engine
