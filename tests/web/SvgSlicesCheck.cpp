// The page's pictures rasterised a slice at a time against the same picture
// rasterised in one go by SDL_image: every picture of the game at a small box, a wide one
// and a phone's full screen, byte for byte, and the large ones in many steps.
//   svg_slices_check PICTURES_DIR   (run under Node by the web build's ctest)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SvgRaster.h"
#include "platform/SvgRasterJob.h"

namespace fs = std::filesystem;

namespace {

// SDL_image's own call, which the page's one-go rasterisation replaced.
SurfaceHandle byImage(const std::string& svg, int w, int h, std::string& why) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfaceHandle s(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    if (!s) why = IMG_GetError();
    return s;
}

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const char*>(a.pixels) + static_cast<ptrdiff_t>(y) * a.pitch,
                        static_cast<const char*>(b.pixels) + static_cast<ptrdiff_t>(y) * b.pitch,
                        static_cast<size_t>(a.w) * 4) != 0)
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: svg_slices_check PICTURES_DIR\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(argv[1]))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "svg_slices_check: no pictures in %s\n", argv[1]);
        return 2;
    }
    struct Box {
        int w, h;
        bool full;  // a phone's screen: only the backgrounds are drawn this large
    };
    const Box boxes[] = {{16, 16, false}, {220, 132, false}, {1172, 2532, true}};
    int failures = 0, checked = 0;
    for (const fs::path& file : files) {
        bool ok = false;
        const std::string svg = readPictureFile(file, ok);
        const std::string name = file.stem().string();
        for (const Box& box : boxes) {
            if (box.full && name.rfind("Background", 0) != 0) continue;
            const std::string stretched = stretchedSvg(svg, box.w, box.h);
            std::string why;
            SurfaceHandle whole = byImage(stretched, box.w, box.h, why);
            SvgRasterJob job(stretched, box.w, box.h);
            int steps = 1;
            while (!job.step(0)) ++steps;
            std::string jobWhy;
            SurfaceHandle sliced = job.take(jobWhy);
            ++checked;
            if (!whole || !sliced) {
                if (whole || sliced || why != jobWhy) {
                    std::printf("FAIL %s %dx%d: one way made it, the other said \"%s\" / \"%s\"\n", name.c_str(), box.w,
                                box.h, why.c_str(), jobWhy.c_str());
                    ++failures;
                }
                continue;
            }
            if (!samePixels(*whole, *sliced)) {
                std::printf("FAIL %s %dx%d: the pixels differ from the picture made in one go\n", name.c_str(), box.w,
                            box.h);
                ++failures;
            }
            // A full screen's rows alone come to hundreds of steps.
            if (box.full && steps < 100) {
                std::printf("FAIL %s %dx%d: made in %d steps, not sliced\n", name.c_str(), box.w, box.h, steps);
                ++failures;
            }
        }
    }
    std::printf("%d passed, %d failed\n", checked - failures, failures);
    return failures == 0 ? 0 : 1;
}
