// The cost the preferences store adds to a frame: a save of 1 and of 20 changed keys, a
// frame in which nothing changed, and 1000 reads.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_prefs.h"

namespace {

// Each benchmark opens a SQLite store in a temporary folder of its own, fills it, and times writes
// with a flush or plain reads. The folder is declared before the store, so the store is destroyed
// first and its files are deleted after it. If the store cannot be opened, the benchmark is
// skipped with the store's error message.
struct Folder {
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ws-prefs-bench-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name
        // afterwards; on failure the path is left empty.
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("key" + std::to_string(i));
    return keys;
}

void BM_FlushChangedKeys(benchmark::State& state) {
    Folder dir;
    std::string error;
    auto store = ws::SqlitePrefs::Open(dir.path, &error);
    if (!store) return state.SkipWithError(error.c_str());
    auto keys = Keys(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state) {
        // A new value each round makes every key differ from what is stored, so each flush has all
        // of them to save.
        ++value;
        for (const std::string& k : keys) store->SetInt(k, value);
        store->Flush();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlushChangedKeys)->Arg(1)->Arg(20);

// The main menu's frame: "vol" written with the value it already has.
void BM_FlushUnchanged(benchmark::State& state) {
    Folder dir;
    std::string error;
    auto store = ws::SqlitePrefs::Open(dir.path, &error);
    if (!store) return state.SkipWithError(error.c_str());
    store->SetInt("vol", 1);
    store->Flush();
    for (auto _ : state) {
        store->SetInt("vol", 1);
        store->Flush();
    }
}
BENCHMARK(BM_FlushUnchanged);

void BM_Reads1000(benchmark::State& state) {
    Folder dir;
    std::string error;
    auto store = ws::SqlitePrefs::Open(dir.path, &error);
    if (!store) return state.SkipWithError(error.c_str());
    auto keys = Keys(25);
    // The values are flushed before the loop, so the timed reads have no pending writes beside
    // them.
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    store->SetString("Stars", "13,21,122,12,");
    store->Flush();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < 1000; ++i) {
            // One read in ten is of the string, so a round makes 100 string and 900 integer reads.
            if (i % 10 == 0)
                sum += static_cast<int64_t>(store->GetString("Stars").size());
            else
                sum += store->GetInt(keys[static_cast<size_t>(i) % keys.size()]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Reads1000);

}  // namespace
