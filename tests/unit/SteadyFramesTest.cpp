// Scenes drawn every frame into a software renderer: once a scene's first
// second is over, no frame rasterises a picture or a glyph or makes a texture;
// the scene readied them all as it started, and labels whose text changes (the
// score counting up, the round's timers) are drawn from the glyphs readied.
// A round is played by the autoplay; the title's pages are opened and closed
// as a player would. The round and the title's opening also in a large
// phone's window (1440x3200, the game's 1080x2280 scaled up into it), where
// the largest pictures are drawn larger than the largest texture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameHost.h"
#include "platform/FontFinder.h"
#include "platform/Renderer.h"
#include "platform/SdlHandles.h"
#include "round/Appear.h"

namespace {

// The game's screen and the window it is drawn into.
struct Screen {
    int width, height;              // the game's pixels
    int windowWidth, windowHeight;  // the window's
    // Whether the glyphs are checked too. On the large screen the round's end
    // panel, whose texts the code writes, has its glyphs made as it shows:
    // they are readied only at the sizes the data's own texts show.
    bool glyphs = true;
    // Game seconds of the round played. The large screen's software drawing is
    // slow, and what it checks (pictures past the largest texture) shows from
    // the round's start, so it plays a shorter one.
    double roundSeconds = 40;
};
std::ostream& operator<<(std::ostream& out, const Screen& s) {
    return out << s.width << "x" << s.height << " in " << s.windowWidth << "x" << s.windowHeight;
}
// A small screen keeps the software drawing quick.
constexpr Screen Small{270, 480, 270, 480};
constexpr Screen LargePhone{1080, 2280, 1440, 3200, false, 12};

// Draws frames of `host` (each after `step`, which may stop them by returning
// false) and checks the frames after the scene's first second.
void expectSteadyFrames(GameHost& host, const std::function<bool(long)>& step, const Screen& screen) {
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, screen.windowWidth, screen.windowHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(surface, nullptr);
    RendererHandle sdl(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    // As the window does: the game's pixel space letterboxed into the window.
    SDL_RenderSetLogicalSize(sdl.get(), screen.width, screen.height);
    {
        Renderer renderer(sdl.get(), host.roots().pictures, findFont(false), findFont(true));
        std::string firstLate;
        Renderer::Counts late;
        for (long f = 0; step(f); ++f) {
            renderer.draw(host.world());
            const Renderer::Counts& c = renderer.lastFrame();
            if (renderer.sceneFrames() <= Renderer::SceneSettleFrames) continue;
            if ((c.rasterisations || c.textureCreations || (screen.glyphs && (c.textTextures || c.glyphs))) &&
                firstLate.empty())
                firstLate = "frame " + std::to_string(renderer.sceneFrames()) + " of scene " +
                            std::to_string(host.world().currentScene());
            late += c;
        }
        EXPECT_EQ(late.rasterisations, 0) << "first at " << firstLate;
        EXPECT_EQ(late.textureCreations, 0) << "first at " << firstLate;
        if (screen.glyphs) {
            EXPECT_EQ(late.textTextures, 0) << "first at " << firstLate;
            EXPECT_EQ(late.glyphs, 0) << "first at " << firstLate;
        }
        EXPECT_EQ(renderer.pendingPictures(), 0u);
        EXPECT_EQ(renderer.pendingGlyphs(), 0u);  // what was readied is done, on every screen
        EXPECT_EQ(renderer.lastError(), "");
    }
}

HostOptions onScreen(const Screen& s) {
    HostOptions o;
    o.seed = 9;
    o.width = s.width;
    o.height = s.height;
    return o;
}

class SteadyFramesOnScreens : public testing::TestWithParam<Screen> {};

TEST_P(SteadyFramesOnScreens, AGameRoundDrawsOnlyPicturesItsSceneReadied) {
    GameHost host(onScreen(GetParam()));
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt("TutorialCheck", 1);  // an ordinary round, not the guided one
    ASSERT_TRUE(host.loadScene("game"));
    Autoplay player;
    expectSteadyFrames(
        host,
        [&](long f) {
            if (f > 0) player.afterFrame(host, 0);
            if (f >= 60 * (GetParam().roundSeconds + 5) || player.gameSeconds() >= GetParam().roundSeconds)
                return false;
            player.beforeFrame(host);
            // A score that counts up every frame: the score label shows a new text each frame.
            roundState().Score = roundState().Score + 7;
            host.frame();
            return true;
        },
        GetParam());
    EXPECT_GT(roundState().Score, 7 * 60 * (GetParam().roundSeconds - 10));
    const GameObject* score = host.world().find("ScoreText");
    ASSERT_NE(score, nullptr);
    ASSERT_TRUE(score->label);
    EXPECT_EQ(score->label->text, std::to_string(roundState().Score));
}

// With the colour marks on, their pictures are readied with the scene's.
TEST(SteadyFrames, AGameRoundWithColourMarksDrawsOnlyPicturesItsSceneReadied) {
    GameHost host(onScreen(Small));
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt("TutorialCheck", 1);
    host.prefs().setInt("ColourMarks", 1);
    ASSERT_TRUE(host.loadScene("game"));
    Autoplay player;
    expectSteadyFrames(
        host,
        [&](long f) {
            if (f > 0) player.afterFrame(host, 0);
            if (f >= 60 * 35 || player.gameSeconds() >= 30) return false;
            player.beforeFrame(host);
            host.frame();
            return true;
        },
        Small);
}

// The title's pages, panels and purchases, each press a second apart: what
// they show and spawn was readied with the title. On a small screen only: on
// larger ones a page's pictures are made as it opens (a hidden object's
// pictures are readied small).
TEST(SteadyFrames, TheTitlesPagesDrawOnlyPicturesTheTitleReadied) {
    GameHost host(onScreen(Small));
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt("TutorialCheck", 1);
    host.prefs().setInt("ExplodeUnlocked", 1);
    ASSERT_TRUE(host.loadScene("title"));
    const std::vector<std::string> presses{
        "SpaceShipsBtn", "FirstShieldBuyBtn", "ShieldUI Close", "ExplodeUseBtn", "ShipBackBtn",   "PowerupBtn",
        "BombUIBuyBtn",  "BombUIClose",       "BackBtnItems",   "AboutBtn",      "AboutCloseBtn",
    };
    const int titleScene = host.world().currentScene();
    constexpr long Gap = 60;
    expectSteadyFrames(
        host,
        [&](long f) {
            const long at = f / Gap - 1;  // the first press after the title's first second
            if (at >= static_cast<long>(presses.size())) return false;
            if (at >= 0 && f % Gap == 0) {
                const std::string& name = presses[static_cast<size_t>(at)];
                GameObject* o = host.world().find(name);
                EXPECT_NE(o, nullptr) << "no " << name << " to press";
                if (o) {
                    float x, y;
                    host.world().worldToScreen(o->position(), x, y);
                    host.world().pointerDown(x, y);
                    host.frame();
                    host.world().pointerUp(x, y);
                }
            }
            host.frame();
            EXPECT_EQ(host.world().currentScene(), titleScene);
            return true;
        },
        Small);
}

// The title's own show in its first seconds (the ship bumps the start button,
// which breaks): on the large screen the broken button is drawn wider than a
// hidden object's pictures are readied at.
TEST_P(SteadyFramesOnScreens, TheTitlesOpeningDrawsOnlyPicturesTheTitleReadied) {
    GameHost host(onScreen(GetParam()));
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt("TutorialCheck", 1);
    ASSERT_TRUE(host.loadScene("title"));
    expectSteadyFrames(
        host,
        [&](long f) {
            if (f >= 60 * 3) return false;
            host.frame();
            return true;
        },
        GetParam());
    GameObject* broken = host.world().find("Start Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_NE(broken->localScale.x, 0) << "the start button broke in these seconds";
}

INSTANTIATE_TEST_SUITE_P(Screens, SteadyFramesOnScreens, testing::Values(Small, LargePhone),
                         [](const testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.windowWidth) + "x" + std::to_string(i.param.windowHeight);
                         });

}  // namespace
