// What a settings write costs on the SQLite store (one transaction, committed to the WAL) against a read,
// which only touches memory, and against the naive way of keeping settings: one JSON file rewritten whole
// on every change. Run with --benchmark_filter=Store; the figure to watch is the median: the mean also
// carries the occasional WAL checkpoint, which SQLite runs every thousand pages or so.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/Samples.h"
#include "bench/ThreadCpuClock.h"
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

// The naive alternative: every value in memory and, on every change, the whole set written to one JSON file
// and flushed, so a change is in the OS's hands when the call returns, as the SQLite store's is. This is the
// cheapest form of it: truncating and rewriting in place loses everything if the game is killed mid-write,
// where a safe form would write a copy and rename it over, costing more still.
class JsonFileSettingsStore final : public SettingsStore {
public:
    explicit JsonFileSettingsStore(std::filesystem::path file) : _file(std::move(file)) {}

private:
    const SettingValue* Find(std::string_view key) const override {
        auto it = _values.find(key);
        return it == _values.end() ? nullptr : &it->second;
    }
    void Put(std::string_view key, SettingValue value) override {
        _values.insert_or_assign(std::string(key), std::move(value));
        Save();
    }
    void Erase(std::string_view key) override {
        if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
        Save();
    }
    void EraseAll() override {
        _values.clear();
        Save();
    }
    // Never used in a transaction by the benchmarks.
    void BeginBatch() override {}
    void EndBatch(bool) override {}

    void Save() const {
        nlohmann::json document = nlohmann::json::object();
        for (const auto& [key, value] : _values)
            std::visit([&document, &key](const auto& v) { document[key] = v; }, value);
        std::ofstream out(_file, std::ios::binary | std::ios::trunc);
        out << document.dump();
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + _file.string());
    }

    std::filesystem::path _file;
    std::map<std::string, SettingValue, std::less<>> _values;
};

// The same writes to both stores, each timed on its own. One iteration is a round: a block of writes to the
// SQLite store, then the same block to the JSON file. Blocks rather than alternate writes, because the
// JSON side's file writes back to disk behind it and would slow the store's next write, which is not the
// store's own cost; rounds, so that both sides see the same load on a busy machine. The reported time is
// the store's block; the counters give both sides' median, 99th percentile and mean per write and the
// median of the thread's CPU time per write (the rest of a write's time is waiting, mostly for the file
// system), in microseconds; json_over_store, how many times the JSON rewrite's median is the store's, and
// json_over_store_cpu, the same for the CPU times, which a busy disk leaves alone.
void StoreWriteVersusJsonRewrite(benchmark::State& state) {
    constexpr int kWritesPerBlock = 500;
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = SqliteSettingsStore::Open(folder.Path());
    JsonFileSettingsStore json(folder.Path() / "settings.json");
    Fill(*store);
    Fill(json);
    // The keys a round writes, made up front so that only the writes are timed.
    std::vector<std::string> keys;
    for (int i = 0; i < kWritesPerBlock; ++i) keys.push_back("coins_" + std::to_string(i % 20));
    const auto expected = static_cast<size_t>(state.max_iterations * kWritesPerBlock);
    bench::Samples storeWrites(expected), storeCpu(expected);
    bench::Samples jsonWrites(expected), jsonCpu(expected);
    using Clock = std::chrono::steady_clock;
    const auto block = [&](SettingsStore& target, bench::Samples& wall, bench::Samples& cpu) {
        const Clock::time_point blockStart = Clock::now();
        for (int i = 0; i < kWritesPerBlock; ++i) {
            const auto cpuStart = bench::ThreadCpuClock::now();
            const Clock::time_point start = Clock::now();
            target.SetInt(keys[static_cast<size_t>(i)], i);
            wall.Add(Clock::now() - start);
            cpu.Add(bench::ThreadCpuClock::now() - cpuStart);
        }
        return Clock::now() - blockStart;
    };
    for (auto _ : state) {
        const Clock::duration storeTime = block(*store, storeWrites, storeCpu);
        block(json, jsonWrites, jsonCpu);
        state.SetIterationTime(std::chrono::duration<double>(storeTime).count());
    }
    state.counters["store_us"] = storeWrites.Median();
    state.counters["store_p99_us"] = storeWrites.P99();
    state.counters["store_mean_us"] = storeWrites.Mean();
    state.counters["store_cpu_us"] = storeCpu.Median();
    state.counters["json_us"] = jsonWrites.Median();
    state.counters["json_p99_us"] = jsonWrites.P99();
    state.counters["json_mean_us"] = jsonWrites.Mean();
    state.counters["json_cpu_us"] = jsonCpu.Median();
    state.counters["json_over_store"] = jsonWrites.Median() / storeWrites.Median();
    state.counters["json_over_store_cpu"] = jsonCpu.Median() / storeCpu.Median();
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

// A level completion: money and the next level index as one transaction, which should cost about one write,
// not two.
void SqliteStoreTransactionOfTwo(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    auto store = SqliteSettingsStore::Open(folder.Path());
    Fill(*store);
    std::int32_t level = 0;
    for (auto _ : state) {
        SettingsStore::Transaction completion(*store);
        store->SetInt("money", level * 10);
        store->SetInt("level", ++level);
        completion.Commit();
    }
}

// The floor: the same write with no disk behind it.
void MemoryStoreSetInt(benchmark::State& state) {
    MemorySettingsStore store;
    Fill(store);
    std::int32_t coins = 0;
    for (auto _ : state) store.SetInt("coins", ++coins);
    benchmark::DoNotOptimize(store.GetInt("coins"));
}

// Six rounds of 500 writes a side: each JSON write costs a whole file, so the count is fixed.
BENCHMARK(StoreWriteVersusJsonRewrite)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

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
TIDEPOOL_STORE_BENCH(SqliteStoreTransactionOfTwo);
TIDEPOOL_STORE_BENCH(SqliteStoreGetInt);
TIDEPOOL_STORE_BENCH(SqliteStoreGetString);
TIDEPOOL_STORE_BENCH(MemoryStoreSetInt);

}  // namespace
}  // namespace tidepool::engine
