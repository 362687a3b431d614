// Where the arrows take the menu focus: from a control, in a direction, to
// the nearest control there, judged by the rectangles on the screen. The
// layouts are the title page's, a shop page's rows with their info buttons
// and the pause menu's, in pixels of a 1080x1920 screen.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FocusChoice.h"

namespace {

using D = FocusDirection;

struct Layout {
    std::vector<std::string> names;
    std::vector<ScreenRect> rects;
};

Layout layout(std::initializer_list<std::pair<const char*, ScreenRect>> controls) {
    Layout l;
    for (const auto& [n, r] : controls) {
        l.names.push_back(n);
        l.rects.push_back(r);
    }
    return l;
}

const Layout Title = layout({
    {"Daily", {760, 40, 240, 100}},
    {"Start", {270, 950, 540, 180}},
    {"Ships", {70, 1340, 440, 160}},
    {"PowerUps", {570, 1340, 440, 160}},
    {"Skins", {70, 1560, 440, 160}},
    {"About", {570, 1560, 440, 160}},
    {"Erase", {330, 1780, 420, 90}},
});

// Each row is a wide button with its info button inside it, on the right.
const Layout ShopRows = layout({
    {"BombRow", {120, 390, 840, 170}},
    {"BombInfo", {820, 420, 110, 110}},
    {"SlowRow", {120, 590, 840, 170}},
    {"SlowInfo", {820, 620, 110, 110}},
});

const Layout Pause = layout({
    {"Resume", {285, 680, 510, 160}},
    {"Restart", {310, 900, 460, 140}},
    {"Sound", {350, 1290, 160, 160}},
    {"Music", {570, 1290, 160, 160}},
});

// A column whose middle control comes last in creation order.
const Layout Column = layout({
    {"Top", {0, 0, 100, 100}},
    {"Bottom", {0, 300, 100, 100}},
    {"Middle", {0, 150, 100, 100}},
});

// Below "Here": one far off in its band, one near but off to the side (more
// to the side than ahead when seen going right).
const Layout Aside = layout({
    {"Here", {0, 0, 100, 100}},
    {"FarBelow", {20, 1000, 100, 100}},
    {"NearAside", {150, 200, 100, 100}},
});

struct Case {
    const Layout* layout;
    const char* from;
    D direction;
    const char* to;  // "" for staying put
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    static const std::map<D, const char*> names{
        {D::Up, "up"}, {D::Down, "down"}, {D::Left, "left"}, {D::Right, "right"}};
    return os << c.from << " " << names.at(c.direction) << " -> " << (*c.to ? c.to : "(stays)");
}

class FocusChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(FocusChoiceTest, MovesToTheNearestControlThatWay) {
    const Case& c = GetParam();
    const Layout& l = *c.layout;
    std::vector<ScreenRect> others;
    std::vector<std::string> otherNames;
    ScreenRect from;
    for (size_t i = 0; i < l.names.size(); ++i) {
        if (l.names[i] == c.from) {
            from = l.rects[i];
            continue;
        }
        others.push_back(l.rects[i]);
        otherNames.push_back(l.names[i]);
    }
    const auto got = nearestInDirection(from, c.direction, others);
    EXPECT_EQ(got ? otherNames[*got] : "", c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FocusChoiceTest,
    ::testing::Values(
        // Two buttons side by side below a wide one: the first of equals, the left one.
        Case{&Title, "Start", D::Down, "Ships"}, Case{&Title, "Start", D::Up, "Daily"},
        Case{&Title, "Daily", D::Down, "Start"}, Case{&Title, "Ships", D::Up, "Start"},
        Case{&Title, "PowerUps", D::Up, "Start"}, Case{&Title, "Ships", D::Right, "PowerUps"},
        Case{&Title, "PowerUps", D::Left, "Ships"}, Case{&Title, "Ships", D::Down, "Skins"},
        Case{&Title, "About", D::Down, "Erase"}, Case{&Title, "Erase", D::Up, "Skins"},
        // Edges: nothing that way, or only far off to the side.
        Case{&Title, "Ships", D::Left, ""}, Case{&Title, "Erase", D::Down, ""}, Case{&Title, "Daily", D::Up, ""},
        Case{&Title, "Daily", D::Left, ""}, Case{&Title, "Start", D::Right, ""},
        // A row and the info button inside it.
        Case{&ShopRows, "BombRow", D::Right, "BombInfo"}, Case{&ShopRows, "BombInfo", D::Left, "BombRow"},
        Case{&ShopRows, "BombRow", D::Down, "SlowRow"}, Case{&ShopRows, "BombInfo", D::Down, "SlowInfo"},
        Case{&ShopRows, "SlowInfo", D::Up, "BombInfo"}, Case{&ShopRows, "SlowRow", D::Up, "BombRow"},
        Case{&ShopRows, "BombInfo", D::Up, ""},
        // The pause menu: Left from Resume does not jump down to the sound switch.
        Case{&Pause, "Resume", D::Left, ""}, Case{&Pause, "Resume", D::Down, "Restart"},
        Case{&Pause, "Restart", D::Down, "Sound"}, Case{&Pause, "Sound", D::Right, "Music"},
        Case{&Pause, "Music", D::Left, "Sound"}, Case{&Pause, "Music", D::Up, "Restart"},
        // The nearer control, whatever the order; the band first, however far.
        Case{&Column, "Top", D::Down, "Middle"}, Case{&Column, "Bottom", D::Up, "Middle"},
        Case{&Column, "Middle", D::Down, "Bottom"}, Case{&Aside, "Here", D::Down, "FarBelow"},
        Case{&Aside, "Here", D::Right, ""}, Case{&Aside, "FarBelow", D::Up, "Here"},
        Case{&Aside, "NearAside", D::Left, ""}));

TEST(FocusChoiceNearest, TheControlWhoseCentreIsNearest) {
    EXPECT_FALSE(nearestTo({0, 0, 10, 10}, {}));
    // From the screen's centre on the title page: the start button.
    EXPECT_EQ(Title.names[*nearestTo({540, 960, 0, 0}, Title.rects)], "Start");
    // From where the power-ups button was: the info button, whose centre is nearer than its row's.
    EXPECT_EQ(ShopRows.names[*nearestTo({570, 1340, 440, 160}, ShopRows.rects)], "SlowInfo");
    // Of two at the same distance, the first.
    EXPECT_EQ(Title.names[*nearestTo({540, 1420, 0, 0}, Title.rects)], "Ships");
}

}  // namespace
