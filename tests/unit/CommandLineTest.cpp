// The command line: a wrong value is refused with a message naming the option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintedName.h"
#include "app/CommandLine.h"

namespace {

// Takes the words by value because the parser gets pointers into them; they live until the call
// returns.
std::optional<CommandLine> parse(std::vector<std::string> words, std::string& error) {
    // Fills the program name's place at argv[0], so the given words start at index 1. It has to
    // come before the pointers are taken, since the insertion moves the strings.
    words.insert(words.begin(), "tumbo");
    std::vector<char*> argv;
    // No null pointer is added at the end, so the count is the only limit the parser has.
    for (auto& w : words) argv.push_back(w.data());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

struct BadSeconds {
    const char* value;
};
void PrintTo(const BadSeconds& c, std::ostream* os) { *os << (*c.value ? c.value : "empty"); }

class CommandLineBadSeconds : public ::testing::TestWithParam<BadSeconds> {};

TEST_P(CommandLineBadSeconds, IsRefused) {
    std::string error;
    // The other words are a valid combination, as the accepted "2.5" below shows, so the refusal
    // can only come from the value.
    auto cl = parse({"--headless", "--autoplay", "--seconds", GetParam().value}, error);
    EXPECT_FALSE(cl);
    // The value is expected back in quotes, which keeps even the empty one visible, as --seconds:
    // "".
    EXPECT_NE(error.find(std::string("--seconds: \"") + GetParam().value + "\""), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineBadSeconds,
                         ::testing::Values(BadSeconds{"nan"}, BadSeconds{"-nan"}, BadSeconds{"inf"}, BadSeconds{"-1"},
                                           BadSeconds{"1e300"}, BadSeconds{"2s"}, BadSeconds{""}),
                         PrintedName());

TEST(CommandLine, SecondsTakesAFiniteNumber) {
    std::string error;
    auto cl = parse({"--headless", "--autoplay", "--seconds", "2.5"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->secondsGiven);
    EXPECT_DOUBLE_EQ(cl->seconds, 2.5);
}

TEST(CommandLine, RectsGoWithAScreenshotOrAScript) {
    std::string error;
    auto cl = parse({"--screenshot", "out.png", "--rects", "out.json"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->rects, "out.json");
    cl = parse({"--headless", "--script", "pages.tumbo", "--rects", "reports"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->rects, "reports");
    EXPECT_FALSE(parse({"--headless", "--autoplay", "--rects", "out.json"}, error));
    EXPECT_NE(error.find("--rects goes with --screenshot"), std::string::npos) << error;
    EXPECT_FALSE(parse({"--screenshot", "out.png", "--rects"}, error));
    EXPECT_NE(error.find("--rects needs"), std::string::npos) << error;
}

// --language stands for the system's language in any mode.
TEST(CommandLine, LanguageNamesTheSystemsLanguage) {
    std::string error;
    auto cl = parse({"--headless", "--script", "t.tumbo", "--language", "pt-BR"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->language, "pt-BR");
    cl = parse({"--language", "de"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->language, "de");
    EXPECT_EQ(parse({"--headless", "--autoplay"}, error)->language, "");
    EXPECT_FALSE(parse({"--language"}, error));
    EXPECT_NE(error.find("--language needs a language tag like de or pt-BR"), std::string::npos) << error;
    EXPECT_FALSE(parse({"--language", ""}, error));
    EXPECT_NE(error.find("--language needs a language tag"), std::string::npos) << error;
}

// --record writes play: in a window with or without the autoplay, and the headless autoplay.
TEST(CommandLine, RecordGoesWithPlay) {
    std::string error;
    for (std::vector<std::string> ok :
         {std::vector<std::string>{"--record", "run.tumbo"},
          std::vector<std::string>{"--autoplay", "--seconds", "5", "--record", "run.tumbo"},
          std::vector<std::string>{"--headless", "--autoplay", "--record", "run.tumbo"}}) {
        auto cl = parse(ok, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_EQ(cl->record, "run.tumbo");
    }
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--headless", "--script", "a.tumbo", "--record", "run.tumbo"},
          std::vector<std::string>{"--screenshot", "a.png", "--record", "run.tumbo"},
          std::vector<std::string>{"--bench", "--record", "run.tumbo"}}) {
        EXPECT_FALSE(parse(bad, error));
        EXPECT_NE(error.find("--record writes play"), std::string::npos) << error;
    }
    EXPECT_FALSE(parse({"--record"}, error));
    EXPECT_NE(error.find("--record needs"), std::string::npos) << error;
    EXPECT_FALSE(parse({"--record", ""}, error));
    EXPECT_NE(error.find("--record needs a file path"), std::string::npos) << error;
}

TEST(CommandLine, JsonGoesWithBench) {
    std::string error;
    auto cl = parse({"--bench", "--json"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->mode, CommandLine::Mode::Bench);
    EXPECT_TRUE(cl->json);
    // The same mode without the option shows that the flag comes from --json and is not implied by
    // --bench.
    auto plain = parse({"--bench"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->json);
    EXPECT_FALSE(parse({"--headless", "--autoplay", "--json"}, error));
    EXPECT_NE(error.find("--json goes with --bench"), std::string::npos) << error;
}

// --start-report times the start of a window, with or without the autoplay.
TEST(CommandLine, StartReportGoesWithAWindow) {
    std::string error;
    // The option alone is enough: with no word choosing a mode, the command line still counts as
    // play in a window.
    for (std::vector<std::string> ok :
         {std::vector<std::string>{"--start-report"}, std::vector<std::string>{"--autoplay", "--start-report"}}) {
        auto cl = parse(ok, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_TRUE(cl->startReport);
    }
    for (std::vector<std::string> bad : {std::vector<std::string>{"--headless", "--autoplay", "--start-report"},
                                         std::vector<std::string>{"--bench", "--start-report"},
                                         std::vector<std::string>{"--screenshot", "a.png", "--start-report"}}) {
        EXPECT_FALSE(parse(bad, error));
        EXPECT_NE(error.find("--start-report times the start of a window"), std::string::npos) << error;
    }
}

// --hold stops a window at a game time; anything headless, another mode or a
// recording is refused, and so is a time that is not a number of seconds.
TEST(CommandLine, HoldGoesWithAWindow) {
    std::string error;
    auto cl = parse({"--hold", "3", "--seed", "7"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->mode, CommandLine::Mode::Window);
    EXPECT_TRUE(cl->holdGiven);
    EXPECT_DOUBLE_EQ(cl->hold, 3.0);
    for (std::vector<std::string> bad : {std::vector<std::string>{"--headless", "--autoplay", "--hold", "1"},
                                         std::vector<std::string>{"--autoplay", "--hold", "1"},
                                         std::vector<std::string>{"--screenshot", "a.png", "--hold", "1"},
                                         std::vector<std::string>{"--record", "run.tumbo", "--hold", "1"}}) {
        EXPECT_FALSE(parse(bad, error));
        EXPECT_NE(error.find("--hold stops a window at a game time"), std::string::npos) << error;
    }
    for (const char* value : {"-1", "nan", "3s", "3601"}) {
        EXPECT_FALSE(parse({"--hold", value}, error)) << value;
        EXPECT_NE(error.find(std::string("--hold: \"") + value + "\""), std::string::npos) << error;
    }
}

// --unpaced goes with a window, the autoplay's and a recorded one's too;
// headless, a held window or another mode is refused.
TEST(CommandLine, UnpacedGoesWithAWindow) {
    std::string error;
    auto cl = parse({"--autoplay", "--unpaced", "--record", "run.tumbo"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->mode, CommandLine::Mode::Autoplay);
    EXPECT_TRUE(cl->unpaced);
    EXPECT_FALSE(parse({"--autoplay"}, error)->unpaced);
    for (std::vector<std::string> bad : {std::vector<std::string>{"--headless", "--autoplay", "--unpaced"},
                                         std::vector<std::string>{"--hold", "1", "--unpaced"},
                                         std::vector<std::string>{"--screenshot", "a.png", "--unpaced"},
                                         std::vector<std::string>{"--bench", "--unpaced"}}) {
        EXPECT_FALSE(parse(bad, error));
        EXPECT_NE(error.find("--unpaced runs a window's steps without waiting"), std::string::npos) << error;
    }
}

}  // namespace

// --daily takes an optional date (days since 1970-01-01 inside) and goes with play only.
TEST(CommandLine, DailyTakesItsDay) {
    std::string error;
    auto cl = parse({"--daily", "2027-01-04", "--record", "run.tumbo"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->daily);
    EXPECT_EQ(cl->dailyDay, 20822);
    cl = parse({"--headless", "--autoplay", "--daily"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->daily);
    EXPECT_GT(cl->dailyDay, 20821);
    EXPECT_FALSE(parse({"--daily", "2027-02-30"}, error));
    EXPECT_NE(error.find("\"2027-02-30\" is not a date"), std::string::npos) << error;
    for (std::vector<std::string> bad : {std::vector<std::string>{"--daily", "--seed", "3"},
                                         std::vector<std::string>{"--daily", "--headless", "--script", "a.tumbo"},
                                         std::vector<std::string>{"--daily", "--screenshot", "a.png"}}) {
        EXPECT_FALSE(parse(bad, error));
        EXPECT_NE(error.find("--daily plays the day's round"), std::string::npos) << error;
    }
}
