// The smallest SDL2 window program the game's start is compared with: a
// 540x960 window and a renderer, a cleared frame presented, then cleared
// frames presented until the window is closed (tools/measure/start.sh stops it
// after a few seconds and reads its start time and peak memory).
//
// With --draw it also draws one small textured rectangle in every frame: a
// GL renderer compiles its texturing shaders (llvmpipe JIT-compiles them) only
// when something textured is drawn, so this is the window that draws anything
// at all, the fair floor for a game's memory.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    bool draw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draw") == 0) {
            draw = true;
        } else {
            std::fprintf(stderr, "bare_window: unknown argument %s (usage: bare_window [--draw])\n", argv[i]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    if (!window) {
        std::fprintf(stderr, "bare_window: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "bare_window: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = nullptr;
    if (draw) {
        // A 64x64 picture with alpha, blended and smoothly scaled, as a game draws its sprites.
        constexpr int Side = 64;
        std::vector<Uint32> pixels(Side * Side);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) pixels[y * Side + x] = ((x / 8 + y / 8) % 2) ? 0xffe0a030u : 0x80306090u;
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, Side, Side);
        if (!texture || SDL_UpdateTexture(texture, nullptr, pixels.data(), Side * 4) != 0) {
            std::fprintf(stderr, "bare_window: no texture: %s\n", SDL_GetError());
            return 1;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    bool running = true;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (texture) {
            SDL_FRect where{190, 400, 160, 160};
            SDL_RenderCopyF(renderer, texture, nullptr, &where);
        }
        SDL_RenderPresent(renderer);
        SDL_Delay(16);  // about 60 frames a second where the renderer does not wait for vsync
    }
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
