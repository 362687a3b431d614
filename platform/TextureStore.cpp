#include "platform/TextureStore.h"

#include <algorithm>

#include "platform/DrawSizes.h"
#include "platform/PictureCache.h"
#include "platform/SvgRaster.h"

namespace fs = std::filesystem;
using namespace draw_sizes;

namespace {

constexpr int FlatPixels = 16;  // a picture of one colour is drawn from a texture this size

void setFiltering(SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}

}  // namespace

TextureStore::TextureStore(SDL_Renderer* r, fs::path pictures, std::function<void(const std::string&)> report)
    : sdl_(r), pictures_(std::move(pictures)), report_(std::move(report)) {}

size_t TextureStore::count() const {
    return static_cast<size_t>(
        std::count_if(made_.begin(), made_.end(), [](const auto& entry) { return entry.second.texture != nullptr; }));
}

std::pair<int, int> TextureStore::size(const std::string& picture) const {
    auto it = made_.find(picture);
    return it == made_.end() || !it->second.texture ? std::pair{0, 0} : std::pair{it->second.w, it->second.h};
}

void TextureStore::keepOnly(const std::map<std::string, std::pair<int, int>>& wanted) {
    std::erase_if(made_, [&](const auto& entry) { return !wanted.count(entry.first); });
    std::erase_if(jobs_, [&](const auto& entry) { return !wanted.count(entry.first); });
}

void TextureStore::fail(const std::string& name, const std::string& message) {
    if (failed_.insert(name).second) report_(message);
}

SDL_Texture* TextureStore::ensureWithin(const std::string& name, float w, float h, double budget) {
    if (failed_.count(name)) return nullptr;
    auto it = made_.find(name);
    // A side at the largest texture serves any box: a larger one is never made.
    auto serves = [](int side, float need) { return side >= MaxBucket || side * SizeStep >= need; };
    if (it != made_.end() && it->second.texture &&
        (it->second.flat || (serves(it->second.w, w) && serves(it->second.h, h))))
        return it->second.texture.get();
    int bw = sizeBucket(w), bh = sizeBucket(h);
    if (it != made_.end() && it->second.texture) {
        // Never smaller than what it has: other boxes may need that side.
        bw = std::max(bw, it->second.w);
        bh = std::max(bh, it->second.h);
    }
    if (make(name, bw, bh, budget) != Made::Yes) return nullptr;
    return made_[name].texture.get();
}

// Makes the picture's texture at w x h (or its tiny one, for a picture of one
// colour): from the picture cache when it holds that size, else from the SVG,
// within `budget` seconds or left pending.
TextureStore::Made TextureStore::make(const std::string& name, int w, int h, double budget) {
    fs::path file = pictures_ / (name + ".svg");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        fail(name, "picture \"" + name + "\" not found (" + file.string() + ")");
        return Made::Failed;
    }
    bool readOk = false;
    std::string svg = readPictureFile(file, readOk);
    if (!readOk) {
        fail(name, "cannot read picture " + file.string());
        return Made::Failed;
    }
    Picture& pic = made_[name];
    PictureCache* cache = PictureCache::active();
    const std::uint64_t hash = contentHash(svg);
    bool pending = false;
    auto rasterise = [&](int rw, int rh, std::string& why) -> SurfaceHandle {
        if (cache)
            if (SurfaceHandle s = cache->load(hash, rw, rh)) {
                ++work_.cacheReads;
                return s;
            }
        // One under way at least this large serves this box too: finished, not
        // thrown away (an object growing on screen would otherwise restart it).
        std::unique_ptr<SvgRasterJob>& job = jobs_[name];
        if (!job || job->width() < rw || job->height() < rh)
            job = std::make_unique<SvgRasterJob>(stretchedSvg(svg, rw, rh), rw, rh);
        if (!job->step(budget)) {
            pending = true;
            return nullptr;
        }
        SurfaceHandle s = job->take(why);
        jobs_.erase(name);
        ++work_.rasterisations;
        if (s && cache) cache->store(hash, *s);
        return s;
    };
    std::string why;
    // A large picture is first looked at tiny: one colour all over (a dimming
    // layer, a plain panel) needs no more than that.
    if (!pic.flatKnown && static_cast<long>(w) * h > 64L * 64) {
        SurfaceHandle tiny = rasterise(FlatPixels, FlatPixels, why);
        if (pending) return Made::Pending;
        if (!tiny) {
            fail(name, "picture " + file.string() + " is not a readable SVG: " + why);
            return Made::Failed;
        }
        pic.flatKnown = true;
        pic.flat = oneColour(*tiny);
    }
    if (pic.flat) w = h = FlatPixels;
    SurfaceHandle surface = rasterise(w, h, why);
    if (pending) return Made::Pending;
    if (!surface) {
        fail(name, "picture " + file.string() + " is not a readable SVG: " + why);
        return Made::Failed;
    }
    if (!pic.flatKnown) {
        pic.flatKnown = true;
        pic.flat = oneColour(*surface);
    }
    TextureHandle tex(SDL_CreateTextureFromSurface(sdl_, surface.get()));
    ++work_.textureCreations;
    const int tw = surface->w, th = surface->h;
    // The decoded pixels go as soon as they are a texture.
    surface.reset();
    if (!tex) {
        fail(name, "cannot make a texture of picture " + file.string() + ": " + SDL_GetError());
        return Made::Failed;
    }
    setFiltering(tex.get());
    pic.texture = std::move(tex);
    pic.w = tw;
    pic.h = th;
    return Made::Yes;
}
