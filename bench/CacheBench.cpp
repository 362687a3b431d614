// The picture cache's pruning pass over a folder of current entries (the
// usual case: nothing to remove): its whole cost and its longest step, which
// is what one window pass pays.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/CachePruner.h"
#include "platform/PictureCache.h"
#include "platform/SdlHandles.h"

namespace fs = std::filesystem;

namespace {

void BM_PicturePrunePass(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("tumbo-bench-prune-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // Entries of 64x64 pixels, as the cache writes them, one per content.
        PictureCache cache(dir);
        SurfaceHandle px(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
        if (!px) {
            state.SkipWithError("no surface");
            return;
        }
        for (int i = 0; i < entries; ++i) {
            const auto key = contentHash("<svg id=\"" + std::to_string(i) + "\"/>");
            cache.store(key, *px);
            cache.markGood(key);
        }
    }
    double longest = 0;
    long steps = 0;
    for (auto _ : state) {
        CachePruner p(dir, PictureCache::prunePolicy());
        for (bool more = true; more;) {
            const auto t0 = std::chrono::steady_clock::now();
            more = p.step();
            longest = std::max(
                longest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            ++steps;
        }
        if (p.removed() != 0) {
            state.SkipWithError("the pass removed current entries");
            break;
        }
    }
    state.counters["steps_per_pass"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["longest_step_us"] = longest;
    fs::remove_all(dir);
}
BENCHMARK(BM_PicturePrunePass)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
