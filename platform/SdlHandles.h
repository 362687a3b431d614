#pragma once
// SDL's surfaces, textures, renderers and windows owned by a unique_ptr that
// frees each with SDL's own call, so no path out of a function forgets one.
#include <SDL.h>

#include <memory>

struct SdlFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlFree>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlFree>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlFree>;
using WindowHandle = std::unique_ptr<SDL_Window, SdlFree>;
