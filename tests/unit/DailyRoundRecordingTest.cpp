#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"

namespace {

// Plays `script` headless and gives the game as it ended to `atEnd`.
int play(const std::string& script, const std::function<void(GameHost&)>& atEnd, std::string& report) {
    ParseResult parsed = parseScript(script);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    ScriptOptions options;
    options.checkPictures = false;
    options.atEnd = atEnd;
    std::ostringstream out;
    const int status = runParsedScript(parsed, "test.tumbo", options, out);
    report = out.str();
    return status;
}

// The daily round that the title's control starts, after a normal round: the
// game records it as `--daily --record` would, and its replay from nothing
// but the recording reaches the same score.
TEST(DailyRoundRecording, TheRoundFromTheTitleReplaysToItsScore) {
    const std::string player =
        "clock 2027-01-04 12:00\n"
        "pref TutorialCheck 1\n"
        "scene game\n"
        "wait 3\n"
        "tapat 0 0\n"
        "scene title\n"
        "wait 2\n"
        "tap DailyBtn\n"
        "wait 3\n"
        "tapat -1 2\n"
        "tapat 1.5 -1\n"
        "wait 2\n"
        "tap \"PurplePlanet(Clone)\"\n"
        "wait 1\n"
        "tap \"PurplePlanet(Clone)\"\n"
        "expect state Score > 0\n"
        "focus lost\n"
        "wait 1\n"
        "focus gained\n"
        "wait 0.35\n"
        "tap PausePlay\n"
        "wait 400\n"
        "expect exists \"GameOverTxt(Clone)\"\n";
    std::string recording, report;
    int best = -1;
    EXPECT_EQ(play(
                  player,
                  [&](GameHost& host) {
                      recording = host.dailyRecording();
                      best = host.playerStore().getInt("DailyBest", -1);
                  },
                  report),
              0)
        << report;
    ASSERT_NE(recording.find("recording\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("daily 2027-01-04 data "), std::string::npos) << recording;
    EXPECT_NE(recording.find("focus lost"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("pref "), std::string::npos) << recording;
    EXPECT_NE(recording.find("expect state Score == " + std::to_string(best) + "\n"), std::string::npos) << recording;
    EXPECT_TRUE(recording.ends_with("\nend\n")) << recording;

    EXPECT_EQ(play(recording, nullptr, report), 0) << report << recording;
}

}  // namespace
