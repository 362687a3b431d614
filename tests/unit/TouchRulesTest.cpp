// Where the floating power button settles, and where its menu opens.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "round/HandSide.h"
#include "scoring/Touch.h"

namespace {

struct EdgeCase {
    Vec3 release, settles;
};

TEST(TouchRules, ReleasedButtonSettlesAgainstTheNearestEdge) {
    World w;  // the round's hand side lives in it
    w.makeCurrent();
    const EdgeCase cases[] = {
        {{-1.9f, 4.6f, -5}, {-1.9f, 5.58f, -5}},    // top band, between -2 and 2: straight up
        {{-2.5f, 4.6f, -5}, {-2.8f, 5.58f, -5}},    // top band, left of -2: top left corner
        {{2.5f, 4.5f, -5}, {2.8f, 5.58f, -5}},      // the band starts at 4.5
        {{-2.0f, 4.6f, -5}, {-2.8f, 4.6f, -5}},     // exactly -2 in the band: the side rule
        {{2.0f, 4.6f, -5}, {2.8f, 4.6f, -5}},       // exactly 2 likewise
        {{0, 0, -5}, {-2.8f, 0, -5}},               // the middle: x 0 goes left
        {{0.01f, 0.2f, -5}, {2.8f, 0.2f, -5}},      // just right of the middle goes right
        {{0.01f, -4.5f, -5}, {0.01f, -5.58f, -5}},  // bottom band
        {{-3.0f, -5.0f, -5}, {-2.8f, -5.58f, -5}},  // bottom left corner
        {{1.0f, 4.49f, -5}, {2.8f, 4.49f, -5}},     // just below the top band
    };
    for (const auto& c : cases) {
        Vec3 got = Touch::edgeTarget(c.release);
        EXPECT_FLOAT_EQ(got.x, c.settles.x) << "released at " << c.release.x << ", " << c.release.y;
        EXPECT_FLOAT_EQ(got.y, c.settles.y) << "released at " << c.release.x << ", " << c.release.y;
        EXPECT_FLOAT_EQ(got.z, c.settles.z) << "keeps its depth";
    }
}

// The left-hand layout mirrors every rule, the middle's too.
TEST(TouchRules, LeftHandedButtonSettlesByTheMirroredRules) {
    const EdgeCase cases[] = {
        {{1.9f, 4.6f, -5}, {1.9f, 5.58f, -5}},    // top band, between -2 and 2: straight up
        {{2.5f, 4.6f, -5}, {2.8f, 5.58f, -5}},    // top band, right of 2: top right corner
        {{2.0f, 4.6f, -5}, {2.8f, 4.6f, -5}},     // exactly 2 in the band: the side rule
        {{-2.0f, 4.6f, -5}, {-2.8f, 4.6f, -5}},   // exactly -2 likewise
        {{0, 0, -5}, {2.8f, 0, -5}},              // the middle: x 0 goes right, away from the rest
        {{-0.01f, 0.2f, -5}, {-2.8f, 0.2f, -5}},  // just left of the middle goes left
        {{3.0f, -5.0f, -5}, {2.8f, -5.58f, -5}},  // bottom right corner
    };
    World w;
    w.makeCurrent();
    HandSide::start(true);
    for (const auto& c : cases) {
        Vec3 got = Touch::edgeTarget(c.release);
        EXPECT_FLOAT_EQ(got.x, c.settles.x) << "released at " << c.release.x << ", " << c.release.y;
        EXPECT_FLOAT_EQ(got.y, c.settles.y) << "released at " << c.release.x << ", " << c.release.y;
    }
}

TEST(TouchRules, MenuOpensAtTheButtonsHeightWithinItsRange) {
    const std::pair<float, float> cases[] = {
        {3.0f, 1.68f}, {1.68f, 1.68f}, {0.5f, 0.5f}, {-3.36f, -3.36f}, {-4.0f, -3.36f}};
    for (auto [height, menu] : cases) EXPECT_FLOAT_EQ(Touch::menuHeight(height), menu) << "button at " << height;
}

}  // namespace
