// The score server's check of a daily run: a real recorded run is accepted
// with the score the player saw, and every way of changing it is refused with
// its reason.
#include <gtest/gtest.h>

#include <sstream>

#include "app/DailyRun.h"
#include "app/GameHost.h"
#include "app/Recorder.h"
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "server/Verifier.h"
#include "tests/unit/DailyRecordings.h"

using daily_recordings::firstPressMoved;
using daily_recordings::replaced;

namespace {

constexpr int Day = 20822;  // 2027-01-04

// A daily run the autoplay played for 30 s, recorded as a player's would be.
const std::string& recordedRun() {
    static const std::string text = daily_recordings::record(Day, 30);
    return text;
}

std::string claimedScore(const std::string& run) { return std::to_string(daily_recordings::claimedScore(run)); }

Verdict check(const std::string& text, VerifyLimits limits = {}) { return verifyDailyRun(text, Day, limits); }

}  // namespace

TEST(Verifier, ARecordedDailyRunIsAcceptedWithItsScore) {
    const std::string& run = recordedRun();
    ASSERT_NE(run.find("daily 2027-01-04 data "), std::string::npos) << run.substr(0, 300);
    Verdict v = check(run);
    EXPECT_TRUE(v.accepted) << v.reason;
    EXPECT_EQ(std::to_string(v.score), claimedScore(run));
    EXPECT_GT(v.score, 0);
    EXPECT_EQ(v.day, "2027-01-04");
    EXPECT_NEAR(v.gameSeconds, 30, 0.1);
    // Played offline before midnight, sent after it: still the day's run.
    EXPECT_TRUE(verifyDailyRun(run, Day + 1, {}).accepted);
}

TEST(Verifier, ChangedRunsAreRefusedWithTheReason) {
    const std::string& run = recordedRun();
    const std::string score = claimedScore(run);
    const std::string hash = run.substr(run.find(" data ") + 6, 64);
    const std::string otherHash(64, 'a');
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"score line edited", replaced(run, "Score == " + score, "Score == " + std::to_string(std::stoi(score) + 1)),
         "the replay reaches a score of"},
        {"one press moved", firstPressMoved(run), "the replay reaches a score of"},
        {"yesterday's seed", replaced(run, "daily 2027-01-04", "daily 2027-01-03"), "the replay reaches a score of"},
        {"another day", replaced(run, "daily 2027-01-04", "daily 2027-01-01"),
         "it is the daily run of 2027-01-01, not of today (2027-01-04) or yesterday"},
        {"another build's data", replaced(run, hash, otherHash), "it was played with another build's data files"},
        {"a field set", replaced(run, "scene game\n", "scene game\nset Score 90000\n"), "\"set\" is not an input"},
        {"a planet spawned", replaced(run, "scene game\n", "scene game\nspawn GoldPlanet 0 0\n"),
         "\"spawn\" is not an input"},
        {"an operation called", replaced(run, "scene game\n", "scene game\ncall @round AddScore\n"),
         "\"call\" is not an input"},
        {"a saved key", replaced(run, "scene game\n", "pref TumboCoins 5000\nscene game\n"),
         "\"pref\" is not an input"},
        {"queued draws", replaced(run, "scene game\n", "queue int 1 1 1\nscene game\n"), "\"queue\" is not an input"},
        {"a tap by name", replaced(run, "scene game\n", "scene game\ntap Pausebtn\n"), "\"tap\" is not an input"},
        {"a seed", replaced(run, "size ", "seed 3\nsize "), "the recording does not read"},
        {"a video finished", replaced(run, "scene game\n", "scene game\nad finish finished\n"),
         "\"ad\" is not an input"},
        {"another check", replaced(run, "expect clock", "expect state Heart == 6\nexpect clock"),
         "closing checks state only the clock and the score"},
        {"a line after the end", run + "frames 60\n", "nothing may follow the closing end line"},
        {"cut short", run.substr(0, run.rfind("end")), "it has no closing end line"},
        {"no score claimed", replaced(run, "expect state Score == " + score + "\n", ""), "state no score"},
        {"not a daily run", replaced(run, "daily 2027-01-04 data " + hash + "\n", ""), "it has no daily line"},
        {"not a recording", run.substr(run.find('\n') + 1), "it is not a recording"},
        {"garbage", "\x01\x02 not a script at all \"", "the recording does not read"},
    };
    for (const auto& c : cases) {
        Verdict v = check(c.text);
        EXPECT_FALSE(v.accepted) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
}

TEST(Verifier, RunsAreBoundedInSizeAndTime) {
    const std::string& run = recordedRun();
    VerifyLimits small;
    small.mostBytes = 1000;
    EXPECT_NE(check(run, small).reason.find("bytes; at most 1000 are taken"), std::string::npos);
    VerifyLimits shortGame;
    shortGame.mostGameSeconds = 10;
    EXPECT_NE(check(run, shortGame).reason.find("it plays more than 10 s of game time"), std::string::npos);
    VerifyLimits noTime;
    noTime.mostWallSeconds = 0;
    EXPECT_NE(check(run, noTime).reason.find("the replay took more than 0 s"), std::string::npos);
}

TEST(Verifier, VerdictsTravelAsJson) {
    Verdict v;
    v.accepted = true;
    v.day = "2027-01-04";
    v.score = 693;
    v.gameSeconds = 60.5;
    v.finished = true;
    Verdict back;
    ASSERT_TRUE(parseVerdict(verdictJson(v), back));
    EXPECT_TRUE(back.accepted);
    EXPECT_EQ(back.score, 693);
    EXPECT_EQ(back.day, "2027-01-04");
    EXPECT_TRUE(back.finished);
    EXPECT_FALSE(parseVerdict("{\"accepted\": 1}", back));
    EXPECT_FALSE(parseVerdict("not json", back));
}

// A daily round played with the player's assist speed and left hand: its
// recording names both, its replay obeys them (the clock runs at 80 % and the
// pause button sits on the left), and the server refuses it for the speed.
TEST(Verifier, AnAssistedDailyRunNamesItsSpeedAndIsRefused) {
    const auto path =
        std::filesystem::temp_directory_path() / ("tumbo-assisted-" + std::to_string(::getpid()) + ".tumbo");
    {
        GameHost host(HostOptions{});
        ASSERT_TRUE(host.load().empty());
        Prefs player;
        player.setInt("GameSpeed", 1);
        player.setInt("LeftHand", 1);
        daily::begin(host, host.prefs(), Day, &player);
        Recorder recorder;
        ASSERT_EQ(recorder.open(path.string()), "");
        recorder.setDaily(Day, dataHash(host.roots()));
        recorder.begin(host, daily::seedFor(Day), "game");
        ASSERT_TRUE(host.loadScene("game"));
        for (int i = 0; i < 600; ++i) {
            host.frame();
            recorder.stepped();
        }
        ASSERT_EQ(recorder.finish(host), "");
    }
    const std::string run = test_files::readBytes(path);
    std::filesystem::remove(path);
    EXPECT_NE(run.find("\nspeed 80\nhand left\n"), std::string::npos) << run.substr(0, 400);
    EXPECT_NE(run.find("expect clock == 8\n"), std::string::npos) << "600 frames at 80 % are 8 s";

    std::ostringstream out;
    ScriptOptions o;
    o.checkPictures = false;
    std::string withPause = replaced(run, "# the state the run ended in\n",
                                     "expect localpos Pausebtn -2.75 6 -5\nexpect text AssistTxt == \"Speed 80 %\"\n");
    EXPECT_EQ(runParsedScript(parseScript(withPause), "assisted", o, out), 0) << out.str();

    const Verdict v = check(run);
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.reason,
              "it was played at an assist speed (80 % of the game clock); assisted rounds do not enter the daily "
              "leaderboard");
}
