// Settings store write rates on a real file, with the background checkpointer running as in
// the game, and the slowest single write seen (a frame must never wait on a checkpoint).
// The store lives in a fresh folder under $TMPDIR (or /tmp); point TMPDIR at the disk to measure.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "ringfire-settings-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    std::string File() const { return (path_ / "settings.db").string(); }

  private:
    fs::path path_;
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("key" + std::to_string(i));
    return keys;
}

// Times each write on its own so the slowest one can be reported next to the rate.
template <class Write>
void RunWrites(benchmark::State& state, Write write) {
    BenchFolder folder;
    std::string error;
    auto store = engine::SettingsStore::Open(folder.File(), &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto keys = MakeKeys(1000);
    size_t next = 0;
    double slowestUs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!write(*store, keys[next], next)) {
            state.SkipWithError(store->LastError().c_str());
            break;
        }
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        slowestUs = std::max(slowestUs, took.count());
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["slowest_us"] = slowestUs;
}

void BM_SetInt(benchmark::State& state) {
    RunWrites(state, [](engine::SettingsStore& s, const std::string& key, size_t i) {
        return s.SetInt(key, static_cast<int64_t>(i));
    });
}
BENCHMARK(BM_SetInt)->UseRealTime();

// Argument: bytes per text value.
void BM_SetString(benchmark::State& state) {
    const std::string value(static_cast<size_t>(state.range(0)), 'x');
    RunWrites(state, [&](engine::SettingsStore& s, const std::string& key, size_t) {
        return s.SetString(key, value);
    });
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetString)->Arg(16)->Arg(1024)->Arg(16 * 1024)->UseRealTime();

// Reads come from memory.
void BM_GetInt(benchmark::State& state) {
    auto store = engine::SettingsStore::Open(":memory:", nullptr);
    const auto keys = MakeKeys(1000);
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int64_t>(i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[next]));
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

// One write followed by Flush: what an explicit "make it durable now" costs (a full checkpoint
// with its syncs, run on the background thread while the caller waits).
void BM_SetIntThenFlush(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::SettingsStore::Open(folder.File(), nullptr);
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int64_t value = 0;
    for (auto _ : state) {
        store->SetInt("gold", ++value);
        if (!store->Flush()) state.SkipWithError(store->LastError().c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntThenFlush)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
