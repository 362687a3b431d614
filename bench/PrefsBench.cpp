// The preferences store's save: one changed key, then the whole file written
// (atomically, with its fsyncs). Its cost must grow linearly with the keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

void BM_PrefsSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("tumbo-bench-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        Prefs prefs(dir / "prefs.json");
        prefs.load();
        for (int k = 0; k < keys; ++k) {
            if (k % 2)
                prefs.setInt("Key" + std::to_string(k), k);
            else
                prefs.setFloat("Key" + std::to_string(k), k * 0.5f);
        }
        int round = 0;
        for (auto _ : state) {
            prefs.setInt("Key1", ++round);
            if (!prefs.flush()) {
                state.SkipWithError(prefs.lastError().c_str());
                break;
            }
        }
        state.SetComplexityN(keys);
        state.SetItemsProcessed(state.iterations() * keys);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSave)->RangeMultiplier(10)->Range(200, 200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
