#include "platform/SvgRaster.h"

#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "platform/DrawSizes.h"
#include "platform/PictureCache.h"
#include "platform/SvgRasterJob.h"

namespace fs = std::filesystem;

std::string readPictureFile(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = static_cast<bool>(in) || in.eof();
    return bytes;
}

std::string stretchedSvg(const std::string& svg, int w, int h) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return svg;
    size_t close = svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open, close - open);
    if (tag.find("viewBox") == std::string::npos) return svg;
    auto setAttribute = [&](const std::string& name, const std::string& value) {
        std::string key = " " + name + "=\"";
        size_t at = tag.find(key);
        if (at == std::string::npos) {
            tag += " " + name + "=\"" + value + "\"";
            return;
        }
        size_t start = at + key.size(), end = tag.find('"', start);
        if (end != std::string::npos) tag.replace(start, end - start, value);
    };
    setAttribute("width", std::to_string(w));
    setAttribute("height", std::to_string(h));
    setAttribute("preserveAspectRatio", "none");
    return svg.substr(0, open) + tag + svg.substr(close);
}

SurfaceHandle rasteriseSvg(const std::string& svg, int w, int h, std::string& why) {
#ifdef __EMSCRIPTEN__
    // The page carries one copy of SDL_image's rasteriser: the one it runs in slices.
    SvgRasterJob job(svg, w, h);
    job.step(std::numeric_limits<double>::infinity());
    return job.take(why);
#else
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfaceHandle s(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
    if (rw) SDL_RWclose(rw);
    if (!s || s->w <= 0 || s->h <= 0) {
        why = s ? "it has no size" : IMG_GetError();
        return nullptr;
    }
    return s;
#endif
}

bool oneColour(const SDL_Surface& s) {
    if (s.format->BytesPerPixel != 4) return false;
    const auto* first = static_cast<const Uint32*>(s.pixels);
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const char*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] != *first) return false;
    }
    return true;
}

std::string checkPicture(const fs::path& file) {
    bool readOk = false;
    std::string svg = readPictureFile(file, readOk);
    if (!readOk) return "cannot open picture " + file.string();
    // A picture whose very bytes read whole in an earlier run needs no second look.
    PictureCache* cache = PictureCache::active();
    const std::uint64_t hash = cache ? contentHash(svg) : 0;
    if (cache && cache->knownGood(hash)) return "";
    std::string why;
    const bool drawn = rasteriseSvg(svg, draw_sizes::MinBucket, draw_sizes::MinBucket, why) != nullptr;
    if (drawn && cache) cache->markGood(hash);
    return drawn ? "" : "picture " + file.string() + " is not a readable SVG: " + why;
}
