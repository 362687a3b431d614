// The app is away while its window is hidden, minimised or unfocused, or while
// it is in the background, or its page covers it, and back only when none of these holds; while away
// the host runs no frames and the sound is silent.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/AppPresence.h"
#include "app/GameHost.h"

namespace {

using P = PresenceChange;

struct PresenceCase {
    const char* name;
    std::vector<PresenceChange> changes;
    bool away;
    int turns;  // how many of the changes turned the app away or back
};

void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

class AppPresenceTest : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(AppPresenceTest, AwayWhileAnyReasonHolds) {
    const PresenceCase& c = GetParam();
    AppPresence presence;
    int turns = 0;
    for (PresenceChange change : c.changes) turns += presence.note(change) ? 1 : 0;
    EXPECT_EQ(presence.away(), c.away);
    EXPECT_EQ(turns, c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppPresenceTest,
    ::testing::Values(
        PresenceCase{"NewWindowIsPresent", {}, false, 0}, PresenceCase{"Unfocused", {P::FocusLost}, true, 1},
        PresenceCase{"FocusBack", {P::FocusLost, P::FocusGained}, false, 2},
        PresenceCase{"Minimised", {P::Minimised}, true, 1},
        PresenceCase{"MinimisedThenUnfocused", {P::Minimised, P::FocusLost}, true, 1},
        // Restored but not yet focused: still away until the focus comes.
        PresenceCase{"RestoredWithoutFocus", {P::Minimised, P::FocusLost, P::Restored}, true, 1},
        PresenceCase{"RestoredAndFocused", {P::Minimised, P::FocusLost, P::Restored, P::FocusGained}, false, 2},
        PresenceCase{"Hidden", {P::Hidden}, true, 1}, PresenceCase{"ShownAgain", {P::Hidden, P::Shown}, false, 2},
        PresenceCase{"Background", {P::Background}, true, 1},
        PresenceCase{"ForegroundAgain", {P::Background, P::Foreground}, false, 2},
        PresenceCase{"RepeatedFocusLoss", {P::FocusLost, P::FocusLost}, true, 1},
        // A phone held sideways: the page's card covers the game.
        PresenceCase{"CoveredByThePage", {P::Covered}, true, 1},
        PresenceCase{"UncoveredWhileHidden", {P::Covered, P::Hidden, P::Uncovered}, true, 1},
        PresenceCase{"Uncovered", {P::Covered, P::Uncovered}, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameHostAway, NoFramesAndNoSoundWhileAway) {
    GameHost host{HostOptions{}};
    ASSERT_TRUE(host.load().empty());
    ASSERT_TRUE(host.loadScene("title"));
    host.frame();
    long frames = host.world().frameCount();
    double clock = host.world().time();

    host.setAway(true);
    EXPECT_TRUE(host.mixer().paused());
    for (int i = 0; i < 30; ++i) host.frame();
    EXPECT_EQ(host.world().frameCount(), frames);
    EXPECT_EQ(host.world().time(), clock);

    host.setAway(false);
    EXPECT_FALSE(host.mixer().paused());
    host.frame();
    EXPECT_EQ(host.world().frameCount(), frames + 1);
    EXPECT_GT(host.world().time(), clock);
}

}  // namespace
