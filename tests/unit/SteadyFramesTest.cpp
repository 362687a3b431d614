// A round played by the autoplay, drawn every frame into a software renderer:
// once the game scene's first second is over, no frame rasterises a picture
// or makes a texture of one; the scene readied them all as it started.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "app/GameHost.h"
#include "platform/Renderer.h"

namespace {

TEST(SteadyFrames, AGameRoundDrawsOnlyPicturesItsSceneReadied) {
    HostOptions o;
    o.seed = 9;
    o.width = 270;  // a small screen keeps the software drawing quick
    o.height = 480;
    GameHost host(o);
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt("TutorialCheck", 1);  // an ordinary round, not the guided one
    ASSERT_TRUE(host.loadScene("game"));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        Renderer renderer(sdl, host.roots().pictures, Renderer::findFont(false), Renderer::findFont(true));
        Autoplay player;
        std::string firstLate;
        Renderer::Counts late;
        for (long f = 0; f < 60 * 45 && player.gameSeconds() < 40; ++f) {
            player.beforeFrame(host);
            host.frame();
            player.afterFrame(host, 0);
            renderer.draw(host.world());
            const Renderer::Counts& c = renderer.lastFrame();
            if (renderer.sceneFrames() <= Renderer::SceneSettleFrames) continue;
            if ((c.rasterisations || c.textureCreations) && firstLate.empty())
                firstLate = "frame " + std::to_string(renderer.sceneFrames()) + " of scene " +
                            std::to_string(host.world().currentScene());
            late += c;
        }
        EXPECT_EQ(late.rasterisations, 0) << "first at " << firstLate;
        EXPECT_EQ(late.textureCreations, 0) << "first at " << firstLate;
        EXPECT_EQ(renderer.pendingPictures(), 0u);
        EXPECT_EQ(renderer.lastError(), "");
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
