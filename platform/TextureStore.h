#pragma once
// The pictures' textures: one per picture, made from its SVG file (or from the
// picture cache when it is on, platform/PictureCache.h) at the size it is
// drawn, rounded up to a few pixels per side. A larger need replaces the
// smaller texture; a picture of one colour is drawn from a tiny one.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/SdlHandles.h"
#include "platform/SvgRasterJob.h"

class TextureStore {
public:
    // `pictures` is the folder of <name>.svg files; `report` is told, once per
    // picture, why one cannot be made.
    TextureStore(SDL_Renderer* r, std::filesystem::path pictures, std::function<void(const std::string&)> report);

    // The picture's texture for a box of w x h output pixels (made when it has
    // none that serves the box); null when the picture cannot be made.
    SDL_Texture* ensure(const std::string& name, float w, float h) {
        return ensureWithin(name, w, h, std::numeric_limits<double>::infinity());
    }
    // The same, but a rasterisation that takes longer than `budget` seconds
    // is left part-done (pending) and goes on at the next call for the picture
    // at that size: null until then.
    SDL_Texture* ensureWithin(const std::string& name, float w, float h, double budget);
    // Whether the picture's rasterisation is part-done.
    bool pending(const std::string& name) const { return jobs_.count(name) > 0; }
    // Lets go of the textures of every picture not in `wanted`.
    void keepOnly(const std::map<std::string, std::pair<int, int>>& wanted);

    size_t count() const;
    // The size of a picture's texture ({0, 0} when it has none).
    std::pair<int, int> size(const std::string& picture) const;

    // Work done since it was last taken: SVG rasterisations, pictures read
    // from the cache, textures made.
    struct Work {
        long rasterisations = 0, cacheReads = 0, textureCreations = 0;
    };
    const Work& work() const { return work_; }
    Work takeWork() { return std::exchange(work_, {}); }

private:
    enum class Made { Yes, Pending, Failed };
    Made make(const std::string& name, int w, int h, double budget);
    void fail(const std::string& name, const std::string& message);

    SDL_Renderer* sdl_;
    std::filesystem::path pictures_;
    std::function<void(const std::string&)> report_;
    struct Picture {
        TextureHandle texture;
        int w = 0, h = 0;                      // the texture's size
        bool flat = false, flatKnown = false;  // one colour all over: drawn from a tiny texture
    };
    std::map<std::string, Picture> made_;                        // picture name → its texture
    std::set<std::string> failed_;                               // pictures that could not be made
    std::map<std::string, std::unique_ptr<SvgRasterJob>> jobs_;  // part-done rasterisations
    Work work_;
};
