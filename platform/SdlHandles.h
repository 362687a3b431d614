#pragma once
// SDL's surfaces, textures, renderers, windows, gamepads and fonts owned by a unique_ptr
// that frees each with SDL's own call, so no path out of a function forgets one.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

struct SdlFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    // Fonts belong to SDL_ttf; once it has been shut down they are already gone.
    void operator()(TTF_Font* f) const {
        if (TTF_WasInit()) TTF_CloseFont(f);
    }
};

using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlFree>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlFree>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlFree>;
using WindowHandle = std::unique_ptr<SDL_Window, SdlFree>;
using GamepadHandle = std::unique_ptr<SDL_GameController, SdlFree>;
using FontHandle = std::unique_ptr<TTF_Font, SdlFree>;
