// The pictures beside the warnings sit clear of everything the round puts on
// the screen, at both screen shapes: the bars and their counters, planets at
// the corners of the field they come in, rescue runs at their lowest and
// steepest, and the floating power button on either side. Each picture is
// checked against every picture and label drawn (turned ones as turned).
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "common/DataNames.h"
#include "common/SavedKeys.h"
#include "platform/FontFinder.h"
#include "platform/Renderer.h"
#include "platform/SdlHandles.h"

namespace {

using Item = Renderer::ScreenItem;

struct Point {
    float x, y;
};

// The corners of an item's rectangle, turned about its centre as drawn.
std::array<Point, 4> corners(const Item& it) {
    const float cx = it.x + it.w / 2, cy = it.y + it.h / 2;
    // Counter-clockwise on screen, with y down.
    const float a = -it.rotation * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    std::array<Point, 4> out;
    const Point local[4] = {{-it.w / 2, -it.h / 2}, {it.w / 2, -it.h / 2}, {it.w / 2, it.h / 2}, {-it.w / 2, it.h / 2}};
    for (int i = 0; i < 4; ++i) out[i] = {cx + local[i].x * c - local[i].y * s, cy + local[i].x * s + local[i].y * c};
    return out;
}

// Whether two turned rectangles share any area (separating axes).
bool overlap(const Item& a, const Item& b) {
    const auto pa = corners(a), pb = corners(b);
    for (const auto* poly : {&pa, &pb})
        for (int i = 0; i < 4; ++i) {
            const Point e{(*poly)[(i + 1) % 4].x - (*poly)[i].x, (*poly)[(i + 1) % 4].y - (*poly)[i].y};
            const Point axis{-e.y, e.x};
            float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
            for (const Point& p : pa)
                minA = std::min(minA, p.x * axis.x + p.y * axis.y), maxA = std::max(maxA, p.x * axis.x + p.y * axis.y);
            for (const Point& p : pb)
                minB = std::min(minB, p.x * axis.x + p.y * axis.y), maxB = std::max(maxB, p.x * axis.x + p.y * axis.y);
            if (maxA <= minB || maxB <= minA) return false;
        }
    return true;
}

// What lies under everything and so under the pictures too: the backdrop,
// the side borders and the alien's see-through force field.
bool isBackdrop(const Item& it) {
    return it.kind == Item::Kind::Particles || it.what == "Background1" || it.what == "SideBorder" ||
           it.what == "ForceField";
}

class SoundCuesPlace : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SoundCuesPlace, ClearOfEverythingTheRoundShows) {
    const auto [width, height] = GetParam();
    HostOptions o;
    o.width = width;
    o.height = height;
    GameHost host(o);
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt(std::string(keys::TutorialCheck.name), 1);
    host.prefs().setInt(std::string(keys::SoundCuesSeen.name), 1);
    ASSERT_TRUE(host.loadScene("game"));
    for (int f = 0; f < 150; ++f) host.frame();
    World& w = host.world();

    // Planets of every size at the corners of the field they come in.
    for (const char* planet : {"PurplePlanet", "BigPlanet1", "GoldPlanet", "Alien", "RarePlanet", "ComboPlanet"})
        for (float x : {-1.7f, 1.7f})
            for (float y : {-3.75f, 2.8f}) ASSERT_NE(w.instantiate(planet, {x, y, -1}), nullptr) << planet;
    // Runs at the lowest and the highest start, at the steepest angles each may take.
    struct Run {
        float y, turn;
    };
    for (Run r : {Run{-3.78f, 1}, Run{-3.78f, 20}, Run{-3.78f, -199}, Run{-3.78f, -179}, Run{-1, 0}, Run{-1, 34},
                  Run{-1, -179}, Run{-1, -146}, Run{2, 34}, Run{2, -146}}) {
        GameObject* run = w.instantiate(tmpl::Trail);
        ASSERT_NE(run, nullptr);
        run->localPosition = {0.16f, r.y, 0};
        run->localRotation += r.turn;
    }
    for (const ObjectName* cue : {&obj::CueRun, &obj::CueStorm, &obj::CueLifeLost}) w.find(*cue)->show({1, 1, 1});

    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(surface, nullptr);
    RendererHandle sdl(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    Renderer renderer(sdl.get(), host.roots().pictures, findFont(false), findFont(true));
    renderer.draw(w);
    std::vector<Item> cues, others;
    for (const Item& it : renderer.screenItems(w)) {
        const bool cue = it.name == obj::CueRun || it.name == obj::CueStorm || it.name == obj::CueLifeLost;
        if (cue)
            cues.push_back(it);
        else if (!isBackdrop(it))
            others.push_back(it);
        // The floating button rests on either side (the left hand's mirror too).
        if (it.name == obj::Touch) {
            Item mirrored = it;
            mirrored.name += " (mirrored)";
            mirrored.x = width - it.x - it.w;
            others.push_back(mirrored);
        }
    }
    ASSERT_EQ(cues.size(), 3u);
    for (size_t i = 0; i < cues.size(); ++i) {
        const Item& c = cues[i];
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.w <= width && c.y + c.h <= height) << c.name << " off the screen";
        // Big enough to be seen at a glance: at least 8 % of the screen's width.
        EXPECT_GE(c.w, 0.08f * width) << c.name;
        for (size_t j = i + 1; j < cues.size(); ++j)
            EXPECT_FALSE(overlap(c, cues[j])) << c.name << " on " << cues[j].name;
        for (const Item& it : others)
            EXPECT_FALSE(overlap(c, it)) << c.name << " overlaps " << it.name << " (" << it.what << ") at " << it.x
                                         << "," << it.y << " " << it.w << "x" << it.h << " turned " << it.rotation;
    }
}

INSTANTIATE_TEST_SUITE_P(BothShapes, SoundCuesPlace, ::testing::Values(std::pair{1080, 1920}, std::pair{1080, 2280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
