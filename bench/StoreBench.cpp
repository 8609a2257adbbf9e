/*
 * Times a batch of SetInt calls together with the Save that commits them, on a database in a
 * temporary directory named after the process and removed before and after the run.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

// Set N keys then Save, as the game does at a checkpoint; every Save is a real synced commit.
void SetAndSave(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("store-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::string> keys;
    for (int64_t i = 0; i < state.range(0); ++i) keys.push_back("progress.key" + std::to_string(i));
    {
        // The inner scope destroys the store before its directory is removed.
        KeyValueStore store(dir / "prefs.db");
        int round = 0;
        for (auto _ : state) {
            // `round` rises each iteration, so every Save has changed values to write.
            for (const std::string& key : keys) store.SetInt(key, round);
            store.Save();
            ++round;
        }
        if (store.HasUnsavedChanges()) state.SkipWithError("Save failed");
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(SetAndSave)->Arg(1)->Arg(100)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
