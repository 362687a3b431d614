#include "platform/Screenshot.h"

#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/DrawSizes.h"
#include "platform/FontFinder.h"
#include "platform/Renderer.h"
#include "platform/SdlHandles.h"
#include "platform/World.h"

namespace fs = std::filesystem;
using draw_sizes::toByte;

namespace {

const char* kindName(Renderer::ScreenItem::Kind k) {
    switch (k) {
        case Renderer::ScreenItem::Kind::Picture:
            return "picture";
        case Renderer::ScreenItem::Kind::Text:
            return "text";
        default:
            return "particles";
    }
}

const char* fillName(FillMethod f) {
    switch (f) {
        case FillMethod::Horizontal:
            return "horizontal";
        case FillMethod::Vertical:
            return "vertical";
        case FillMethod::Radial:
            return "radial";
        default:
            return "none";
    }
}

std::string writeScreenItems(const World& w, const std::vector<Renderer::ScreenItem>& items, const fs::path& file) {
    nlohmann::json list = nlohmann::json::array();
    for (const Renderer::ScreenItem& i : items) {
        list.push_back({{"kind", kindName(i.kind)},
                        {"name", i.name},
                        {"what", i.what},
                        {"color", {toByte(i.color.r), toByte(i.color.g), toByte(i.color.b), toByte(i.color.a)}},
                        {"rect", {i.x, i.y, i.w, i.h}},
                        {"rotation", i.rotation},
                        {"flipX", i.flipX},
                        {"flipY", i.flipY},
                        {"fill", fillName(i.fill)},
                        {"fillAmount", i.fillAmount}});
        if (i.kind == Renderer::ScreenItem::Kind::Text) list.back()["english"] = i.source;
    }
    nlohmann::json j = {{"width", w.screenWidth()}, {"height", w.screenHeight()}, {"items", std::move(list)}};
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << j.dump(1) << "\n";
    f.close();
    return f ? "" : "cannot write " + file.string();
}

}  // namespace

std::string saveScreenshot(const World& w, const fs::path& pictures, const fs::path& out, const fs::path& rectsOut) {
    int width = w.screenWidth(), height = w.screenHeight();
    if (width <= 0 || height <= 0)
        return "cannot take a screenshot of a " + std::to_string(width) + "x" + std::to_string(height) + " screen";
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return std::string("cannot make a screenshot surface: ") + SDL_GetError();
    std::string error;
    {
        RendererHandle sdl(SDL_CreateSoftwareRenderer(surface.get()));
        if (!sdl) return std::string("cannot make a software renderer: ") + SDL_GetError();
        // The drawing goes before the SDL renderer it draws with.
        Renderer r(sdl.get(), pictures, findFont(false), findFont(true));
        r.setPrepareBudget(0);  // one frame: only what it shows
        r.draw(w);
        SDL_RenderFlush(sdl.get());
        error = r.lastError();
        if (!rectsOut.empty())
            if (std::string e = writeScreenItems(w, r.screenItems(w), rectsOut); !e.empty()) error = e;
    }
    if (IMG_SavePNG(surface.get(), out.c_str()) != 0)
        error = "cannot write screenshot " + out.string() + ": " + IMG_GetError();
    return error;
}
