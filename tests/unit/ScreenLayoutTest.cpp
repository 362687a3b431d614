// Where the pictures and labels of the key pages sit, as the screenshot's
// --rects list reports them, at both screen shapes: the settings gear keeps
// clear of everything on the title page and of the pause menu's buttons, and
// labels at every text size stay on the screen, inside the button they sit on
// and apart from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "platform/Screenshot.h"
#include "tests/unit/TempFolder.h"

namespace {

struct Rect {
    std::string kind, name, what;
    float x, y, w, h;
    bool meets(const Rect& o, float inset = 1) const {
        return x + inset < o.x + o.w && o.x + inset < x + w && y + inset < o.y + o.h && o.y + inset < y + h;
    }
};

struct Shape {
    int w, h;
};
const Shape Shapes[] = {{1080, 1920}, {1080, 2280}};

class Page {
public:
    Page(Shape s, int textSize) : host_(options(s)) {
        EXPECT_TRUE(host_.load().empty());
        host_.prefs().setInt("TutorialCheck", 1);
        host_.prefs().setInt("TumboCoins", 250);
        host_.prefs().setInt("TextSize", textSize);
    }
    GameHost& host() { return host_; }
    void pref(const std::string& key, int value) { host_.prefs().setInt(key, value); }
    void scene(const std::string& name, double seconds) {
        ASSERT_TRUE(host_.loadScene(name));
        run(seconds);
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) host_.frame();
    }
    void call(const std::string& object, const std::string& op, const std::string& type = "") {
        GameObject* o = host_.world().find(object);
        ASSERT_NE(o, nullptr) << object;
        ASSERT_TRUE(host_.world().invoke(o, op, type)) << op;
        run(0.5);
    }
    // What the screen shows now, in drawing order.
    std::vector<Rect> rects() {
        TempFolder folder("layout");
        const auto png = folder.path() / "shot.png", list = folder.path() / "rects.json";
        EXPECT_EQ(saveScreenshot(host_.world(), host_.roots().pictures, png, list), "");
        std::ifstream in(list);
        const nlohmann::json j = nlohmann::json::parse(in);
        const Rect screen{"", "", "", 0, 0, j["width"], j["height"]};
        std::vector<Rect> out;
        for (const auto& i : j["items"]) {
            if (i["kind"] == "particles") continue;
            const auto& r = i["rect"];
            Rect item{i["kind"], i["name"], i["what"], r[0], r[1], r[2], r[3]};
            // Pages moved off the screen are drawn there too.
            if (item.meets(screen, 0)) out.push_back(item);
        }
        return out;
    }
    const Rect* find(const std::vector<Rect>& rs, const std::string& name, const std::string& kind = "picture") {
        for (const Rect& r : rs)
            if (r.name == name && r.kind == kind) return &r;
        return nullptr;
    }

private:
    GameHost host_;
    static HostOptions options(Shape s) {
        HostOptions o;
        o.width = s.w;
        o.height = s.h;
        return o;
    }
};

class ScreenLayout : public ::testing::TestWithParam<Shape> {};

// The gear's picture and its touch area, in screen pixels.
std::vector<Rect> gear(Page& p, const std::vector<Rect>& rs, const std::string& name) {
    std::vector<Rect> out;
    if (const Rect* r = p.find(rs, name)) out.push_back(*r);
    GameObject* o = p.host().world().find(name);
    EXPECT_NE(o, nullptr) << name;
    if (auto area = o ? o->worldTrigger() : std::nullopt) {
        float x0, y0, x1, y1;
        p.host().world().worldToScreen({area->center.x - area->halfW, area->center.y + area->halfH, 0}, x0, y0);
        p.host().world().worldToScreen({area->center.x + area->halfW, area->center.y - area->halfH, 0}, x1, y1);
        out.push_back({"area", name, "", x0, y0, x1 - x0, y1 - y0});
    }
    EXPECT_EQ(out.size(), 2u) << name;
    return out;
}

TEST_P(ScreenLayout, TheTitleGearKeepsClearOfEveryTitleObject) {
    Page p(GetParam(), 0);
    p.scene("title", 3);
    const std::vector<Rect> rs = p.rects();
    ASSERT_NE(p.find(rs, "DailyBtn"), nullptr);
    const float screenArea = static_cast<float>(GetParam().w) * static_cast<float>(GetParam().h);
    int others = 0;
    for (const Rect& g : gear(p, rs, "SettingsBtn"))
        for (const Rect& r : rs) {
            if (r.name.rfind("SettingsBtn", 0) == 0) continue;
            // The backdrop lies under everything.
            if (r.w * r.h > screenArea / 4) continue;
            ++others;
            EXPECT_FALSE(g.meets(r)) << "the gear's " << g.kind << " meets " << r.name << " (" << r.what << ")";
        }
    EXPECT_GT(others, 20);
}

TEST_P(ScreenLayout, ThePauseMenuGearKeepsClearOfItsButtons) {
    Page p(GetParam(), 0);
    p.scene("game", 3);
    p.call("RoundController", "PausePress", "Appear");
    const std::vector<Rect> rs = p.rects();
    const char* buttons[] = {"PausePlay",      "PausePlayLabel",  "PauseRestart", "PauseRestartLabel", "PauseMenu",
                             "PauseMenuLabel", "SoundOn",         "SoundOff",     "MusicOn",           "MusicOff",
                             "PauseAboutBtn",  "PauseAboutLabel", "PauseTxt"};
    int seen = 0;
    for (const Rect& g : gear(p, rs, "PauseSettingsBtn"))
        for (const Rect& r : rs)
            for (const char* b : buttons)
                if (r.name == b) {
                    ++seen;
                    EXPECT_FALSE(g.meets(r)) << "the gear's " << g.kind << " meets " << r.name;
                }
    EXPECT_GE(seen, 2 * 9);
}

// Every page a player reaches, each set up from the one before it.
struct Visit {
    const char* page;
    std::function<void(Page&)> open;
};

std::vector<Visit> visits() {
    auto titlePage = [](const char* op) {
        return [op](Page& p) {
            p.scene("title", 3);
            p.call("TitleMenu", op, "SpaceShipPress");
            p.run(1.5);
        };
    };
    return {
        {"title", [](Page& p) { p.scene("title", 3); }},
        {"ships", titlePage("Spaceship")},
        {"items", titlePage("Powerup")},
        {"skins", titlePage("Skins")},
        {"trails",
         [](Page& p) {
             p.scene("title", 3);
             p.call("TitleMenu", "Skins", "SpaceShipPress");
             p.run(1.5);
             p.call("TitleMenu", "Trails", "SpaceShipPress");
             p.run(1.5);
         }},
        {"title settings",
         [](Page& p) {
             p.scene("title", 3);
             p.call("SettingsUI", "OpenSettings");
         }},
        {"about",
         [](Page& p) {
             p.scene("title", 3);
             p.call("AboutBtn", "AboutBtn");
         }},
        {"round", [](Page& p) { p.scene("game", 3); }},
        {"pause",
         [](Page& p) {
             p.scene("game", 3);
             p.call("RoundController", "PausePress", "Appear");
         }},
        {"pause settings",
         [](Page& p) {
             p.scene("game", 3);
             p.call("RoundController", "PausePress", "Appear");
             p.call("SettingsUI", "OpenSettings");
         }},
        {"mission complete",
         [](Page& p) {
             p.scene("game", 3);
             p.call("RoundController", "SkipMission", "Appear");
             p.run(1.5);
         }},
        {"game over",
         [](Page& p) {
             p.scene("game", 3);
             p.call("RoundController", "EndTimerDone", "Appear");
             p.run(1.5);
         }},
    };
}

// A label's box less the font's line spacing above and below its letters.
Rect ink(const Rect& r) {
    Rect i = r;
    i.y += r.h * 0.15f;
    i.h -= r.h * 0.3f;
    return i;
}

// Hidden under a panel drawn after it (a shade lets it show).
bool covered(const std::vector<Rect>& rs, const Rect& r) {
    bool after = false;
    for (const Rect& p : rs) {
        if (&p == &r) after = true;
        if (!after || p.kind != "picture" || p.what == "Dim") continue;
        if (p.x <= r.x && p.y <= r.y && p.x + p.w >= r.x + r.w && p.y + p.h >= r.y + r.h) return true;
    }
    return false;
}

// The picture a label sits on: its nearest holder with a picture (two levels up at most).
const GameObject* holderOf(const GameObject& o) {
    const GameObject* h = o.parent();
    for (int up = 0; h && !h->sprite && up < 2; ++up) h = h->parent();
    return h && h->sprite ? h : nullptr;
}

void expectLabelsFit(Shape shape, const std::vector<Visit>& pages) {
    for (int size : {1, 2})
        for (const Visit& v : pages) {
            // Labels that already meet at the normal size are the data's own layout (a
            // caption on its counter); a larger size must not make new meetings.
            std::vector<std::pair<std::string, std::string>> before;
            {
                Page normal(shape, 0);
                v.open(normal);
                const std::vector<Rect> rs = normal.rects();
                for (const Rect& a : rs)
                    for (const Rect& b : rs)
                        if (a.kind == "text" && &a != &b && ink(a).meets(ink(b))) before.emplace_back(a.name, b.name);
            }
            Page p(shape, size);
            v.open(p);
            const std::vector<Rect> rs = p.rects();
            const std::string where = std::string(v.page) + " at text size " + std::to_string(size);
            for (const Rect& a : rs) {
                if (a.kind != "text" || covered(rs, a)) continue;
                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= shape.w && a.y + a.h <= shape.h)
                    << where << ": \"" << a.what << "\" (" << a.name << ") leaves the screen";
                const GameObject* o = p.host().world().find(a.name);
                const GameObject* h = o ? holderOf(*o) : nullptr;
                if (const Rect* pic = h ? p.find(rs, h->name) : nullptr) {
                    EXPECT_TRUE(a.x >= pic->x - 1 && a.x + a.w <= pic->x + pic->w + 1)
                        << where << ": \"" << a.what << "\" is wider than its " << h->name << " (" << a.x << " to "
                        << a.x + a.w << " on " << pic->x << " to " << pic->x + pic->w << ")";
                }
                // Another label, or a picture (an icon beside it) it did not reach before.
                for (const Rect& b : rs) {
                    if (&b == &a || (b.kind == "text" && &b < &a) || covered(rs, b) || !ink(a).meets(ink(b))) continue;
                    if (b.kind == "picture" && b.x <= a.x && b.y <= a.y && b.x + b.w >= a.x + a.w &&
                        b.y + b.h >= a.y + a.h)
                        continue;  // the picture it sits on
                    const bool already =
                        std::find(before.begin(), before.end(), std::pair{a.name, b.name}) != before.end();
                    EXPECT_TRUE(already) << where << ": \"" << a.what << "\" meets " << b.kind << " \"" << b.what
                                         << "\" (" << b.name << ")";
                }
            }
        }
}

TEST_P(ScreenLayout, LabelsFitAtEveryTextSize) { expectLabelsFit(GetParam(), visits()); }

// The left-hand top bar is the right-hand one mirrored: nothing in it meets
// anything the right-hand layout keeps apart, in play, with a mission set
// drawn and with the pause menu open.
TEST_P(ScreenLayout, TheLeftHandedTopBarMeetsNothingNew) {
    auto meetings = [&](int left, bool paused) {
        Page p(GetParam(), 0);
        p.pref("LeftHand", left);
        p.scene("game", 3);
        if (paused) p.call("RoundController", "PausePress", "Appear");
        std::set<std::pair<std::string, std::string>> out;
        const std::vector<Rect> rs = p.rects();
        const float screenArea = static_cast<float>(GetParam().w) * static_cast<float>(GetParam().h);
        for (const Rect& a : rs)
            for (const Rect& b : rs)
                if (&a < &b && a.w * a.h < screenArea / 8 && b.w * b.h < screenArea / 8 &&
                    (a.kind == "text" ? ink(a) : a).meets(b.kind == "text" ? ink(b) : b))
                    out.emplace(std::min(a.name, b.name), std::max(a.name, b.name));
        return out;
    };
    for (bool paused : {false, true}) {
        const auto right = meetings(0, paused), left = meetings(1, paused);
        EXPECT_GT(left.size(), 0u);
        for (const auto& [a, b] : left)
            EXPECT_TRUE(right.count({a, b}))
                << (paused ? "paused: " : "") << a << " meets " << b << " on the left hand";
    }
}

// The larger sizes do grow a small label where it has the room: a settings
// row's name is 1.15 and 1.3 times as tall.
TEST_P(ScreenLayout, SmallLabelsGrowByTheTextSize) {
    float normal = 0;
    for (auto [size, ratio] : {std::pair{0, 1.0f}, {1, 1.15f}, {2, 1.3f}}) {
        Page p(GetParam(), size);
        p.scene("title", 3);
        p.call("SettingsUI", "OpenSettings");
        const std::vector<Rect> rs = p.rects();
        const Rect* name = p.find(rs, "SettingTextSizeName", "text");
        ASSERT_NE(name, nullptr);
        if (size == 0) normal = name->h;
        EXPECT_NEAR(name->h / normal, ratio, 0.03) << "text size " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(Shapes),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace
