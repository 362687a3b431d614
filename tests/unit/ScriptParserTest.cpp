#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrintedName.h"
#include "app/ScriptRunner.h"

namespace fs = std::filesystem;

namespace {

// Size and seed must come before the first scene; everything else that
// drives the game must come after one.
bool goesBeforeScene(const std::string& line) { return line.rfind("size", 0) == 0 || line.rfind("seed", 0) == 0; }

// Parses the line in a minimal script and returns the script's text and the
// line number the line got.
std::pair<std::string, int> inScript(const std::string& line) {
    if (goesBeforeScene(line)) return {line + "\nscene game\n", 1};
    return {"scene game\n" + line + "\n", 2};
}

// The arguments are expected as text, with quotes removed and escapes resolved. They keep the
// spelling of the script: "2.0" stays "2.0", although the parser checks that it is a number.
struct ValidCase {
    std::string line;
    std::string verb;
    std::vector<std::string> args;
};

void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.line; }

class ValidLine : public ::testing::TestWithParam<ValidCase> {};

// Looks the command up by its line number, as the wrapping scene line gives a command too and
// comes before or after the tested one.
TEST_P(ValidLine, GivesVerbAndArguments) {
    const ValidCase& c = GetParam();
    auto [script, lineNumber] = inScript(c.line);
    ParseResult r = parseScript(script);
    ASSERT_TRUE(r.ok()) << "line " << r.errorLine << ": " << r.error;
    // Points into r.commands, so it is good only while r is alive and unchanged.
    const ScriptCommand* found = nullptr;
    for (const ScriptCommand& cmd : r.commands)
        if (cmd.line == lineNumber) found = &cmd;
    // Has to be an ASSERT: it leaves the test before a null pointer is used below.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->verb, c.verb);
    EXPECT_EQ(found->args, c.args);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptParser, ValidLine,
    ::testing::Values(
        ValidCase{"size 1080x2280", "size", {"1080x2280"}}, ValidCase{"seed 7", "seed", {"7"}},
        ValidCase{"focus lost", "focus", {"lost"}}, ValidCase{"focus gained", "focus", {"gained"}},
        ValidCase{"expect clock == 2.55", "expect", {"clock", "==", "2.55"}},
        ValidCase{"expect sound paused", "expect", {"sound", "paused"}}, ValidCase{"clock 10:05", "clock", {"10:05"}},
        ValidCase{"clock 9:30", "clock", {"9:30"}},
        ValidCase{"clock 2026-12-24 00:10", "clock", {"2026-12-24", "00:10"}},
        ValidCase{"clock 2028-02-29 23:59", "clock", {"2028-02-29", "23:59"}},
        ValidCase{"call @ItemsShop XPress", "call", {"@ItemsShop", "XPress"}},
        ValidCase{"expect localpos \"Title Holder\" 1.72 1.33 -1",
                  "expect",
                  {"localpos", "Title Holder", "1.72", "1.33", "-1"}},
        ValidCase{"expect localpos H 50 0 1 0.01", "expect", {"localpos", "H", "50", "0", "1", "0.01"}},
        ValidCase{"expect picture ShipImage camotumbodude", "expect", {"picture", "ShipImage", "camotumbodude"}},
        ValidCase{"expect opened starts \"sms:\"", "expect", {"opened", "starts", "sms:"}},
        ValidCase{"expect opened contains Download", "expect", {"opened", "contains", "Download"}},
        ValidCase{"pref TumboCoins 3000", "pref", {"TumboCoins", "3000"}},
        ValidCase{"pref Heart 6", "pref", {"Heart", "6"}},  // a real key takes a whole number
        ValidCase{"pref SomethingNew 2.5", "pref", {"SomethingNew", "2.5"}},
        ValidCase{"scene title", "scene", {"title"}}, ValidCase{"scene 1", "scene", {"1"}},
        ValidCase{"scene 0", "scene", {"0"}}, ValidCase{"scene 2147483647", "scene", {"2147483647"}},
        ValidCase{"end", "end", {}}, ValidCase{"set isPaused 1", "set", {"isPaused", "1"}},
        ValidCase{"set SpawnSpeed 3", "set", {"SpawnSpeed", "3"}},
        ValidCase{"tapat 3.4e38 -3.4e38", "tapat", {"3.4e38", "-3.4e38"}}, ValidCase{"wait 2.5", "wait", {"2.5"}},
        ValidCase{"wait 0", "wait", {"0"}}, ValidCase{"frames 3", "frames", {"3"}},
        ValidCase{"tap \"PurplePlanet(Clone)\"", "tap", {"PurplePlanet(Clone)"}},
        ValidCase{"tapat 0.5 -1.0", "tapat", {"0.5", "-1.0"}},
        ValidCase{"press \"Outer Bomb\"", "press", {"Outer Bomb"}}, ValidCase{"release", "release", {}},
        ValidCase{"drag Touch 2.0 4.6 0.3", "drag", {"Touch", "2.0", "4.6", "0.3"}},
        ValidCase{"call @round Operation", "call", {"@round", "Operation"}},
        ValidCase{"spawn PurplePlanet 0.5 -1", "spawn", {"PurplePlanet", "0.5", "-1"}},
        ValidCase{"queue int 1 50 3", "queue", {"int", "1", "50", "3"}},
        ValidCase{"queue real 0.5 -1.0", "queue", {"real", "0.5", "-1.0"}},
        ValidCase{"set multiplyer 19", "set", {"multiplyer", "19"}},
        ValidCase{"set to 1 2 3", "set", {"to", "1", "2", "3"}},
        ValidCase{"set ScreenSizeGame.aspect 0.5", "set", {"ScreenSizeGame.aspect", "0.5"}},
        ValidCase{"expect pref TumboCoins == 2500", "expect", {"pref", "TumboCoins", "==", "2500"}},
        ValidCase{"expect state Heart <= 4", "expect", {"state", "Heart", "<=", "4"}},
        ValidCase{"expect state isPaused != 1", "expect", {"state", "isPaused", "!=", "1"}},
        ValidCase{"expect exists \"ShopHearts(Clone)\"", "expect", {"exists", "ShopHearts(Clone)"}},
        ValidCase{"expect missing Alien", "expect", {"missing", "Alien"}},
        ValidCase{"expect shown Pause", "expect", {"shown", "Pause"}},
        ValidCase{"expect hidden Pause", "expect", {"hidden", "Pause"}},
        ValidCase{"expect count \"PurplePlanet(Clone)\" >= 3", "expect", {"count", "PurplePlanet(Clone)", ">=", "3"}},
        ValidCase{"expect text ScoreText == \"5\"", "expect", {"text", "ScoreText", "==", "5"}},
        ValidCase{"expect text ScoreText != \"\"", "expect", {"text", "ScoreText", "!=", ""}},
        ValidCase{"expect text Msg == \"say \\\"hi\\\" \\\\o/\"", "expect", {"text", "Msg", "==", "say \"hi\" \\o/"}},
        ValidCase{
            "expect scale missioncompleteTxt 0.4 0.4 1", "expect", {"scale", "missioncompleteTxt", "0.4", "0.4", "1"}},
        ValidCase{"expect scale Pipe 1 1 1 0.05", "expect", {"scale", "Pipe", "1", "1", "1", "0.05"}},
        ValidCase{"expect pos \"Touch\" -2.8 5.58", "expect", {"pos", "Touch", "-2.8", "5.58"}},
        ValidCase{"expect pos Touch -2.8 5.58 0.01", "expect", {"pos", "Touch", "-2.8", "5.58", "0.01"}},
        ValidCase{
            "expect color \"Outer Bomb\" 255 255 255 75", "expect", {"color", "Outer Bomb", "255", "255", "255", "75"}},
        ValidCase{"expect timescale < 0.7", "expect", {"timescale", "<", "0.7"}},
        ValidCase{"expect opened \"sms:?body=Get #Tumbo now\"", "expect", {"opened", "sms:?body=Get #Tumbo now"}},
        ValidCase{"dump", "dump", {}}, ValidCase{"screenshot /tmp/pause.png", "screenshot", {"/tmp/pause.png"}},
        // Spacing, tabs, comments and Windows line ends.
        ValidCase{"  frames \t 3   # three frames", "frames", {"3"}},
        ValidCase{"wait 1#no space before the comment", "wait", {"1"}}, ValidCase{"frames 2\r", "frames", {"2"}}),
    PrintedName());

TEST(ScriptParser, KeepsLineNumbersAndTextWithoutComments) {
    // The six lines are a comment, seed, an empty line, scene, a line of spaces, and wait. Only
    // three give commands, but all six are counted, so the commands carry the numbers 2, 4 and 6
    // that an editor would show.
    ParseResult r = parseScript("# setup\nseed 7\n\nscene game   # the round\n   \nwait 2.5\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].line, 2);
    EXPECT_EQ(r.commands[1].line, 4);
    // The spaces before the comment are cut off along with it.
    EXPECT_EQ(r.commands[1].text, "scene game");
    EXPECT_EQ(r.commands[2].line, 6);
    EXPECT_EQ(r.commands[2].text, "wait 2.5");
}

// A script need not have a scene, as long as no line asks for one.
TEST(ScriptParser, EmptyScriptIsValid) {
    ParseResult r = parseScript("# nothing to do\n\n");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.commands.empty());
}

// The line must be written just as the error should quote it, as the test compares the two in
// full. Of the message only a part is given, so its wording can grow around that part.
struct InvalidCase {
    std::string line;
    std::string errorMentions;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.line; }

class InvalidLine : public ::testing::TestWithParam<InvalidCase> {};

// The error must name the line as inScript() placed it.
TEST_P(InvalidLine, IsAnErrorNamingTheLine) {
    const InvalidCase& c = GetParam();
    auto [script, lineNumber] = inScript(c.line);
    ParseResult r = parseScript(script);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, lineNumber);
    EXPECT_EQ(r.errorText, c.line);
    EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << r.error;
    // In most rows a good scene line came first, yet no command may be left: a script with an
    // error gives none at all, so a caller cannot run half of it.
    EXPECT_TRUE(r.commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ScriptParser, InvalidLine,
    ::testing::Values(
        // Unknown verbs and checks
        InvalidCase{"jump 3", "unknown command \"jump\""}, InvalidCase{"Wait 1", "unknown command"},
        InvalidCase{"focus", "usage: focus"}, InvalidCase{"focus away", "\"away\" is not lost or gained"},
        InvalidCase{"expect sound loud", "\"loud\" is not on or paused"},
        InvalidCase{"expect clock 2", "usage: expect clock"},
        InvalidCase{"expect banana X", "unknown check \"banana\""},
        // Missing or extra arguments
        InvalidCase{"wait", "usage: wait"}, InvalidCase{"tap", "usage: tap"}, InvalidCase{"tap A B", "usage: tap"},
        InvalidCase{"tapat 0.5", "usage: tapat"}, InvalidCase{"drag Touch 1 2", "usage: drag"},
        InvalidCase{"call Pause", "usage: call"}, InvalidCase{"queue int", "usage: queue"},
        InvalidCase{"release now", "usage: release"}, InvalidCase{"dump all", "usage: dump"},
        InvalidCase{"set to 1 2", "three"}, InvalidCase{"expect", "usage: expect"},
        InvalidCase{"expect pref TumboCoins ==", "usage: expect pref"},
        InvalidCase{"expect color X 255 255 255", "usage: expect color"},
        InvalidCase{"expect pos X 1", "usage: expect pos"}, InvalidCase{"expect pos X 1 2 3 4", "usage: expect pos"},
        InvalidCase{"expect timescale 0.7", "usage: expect timescale"},
        InvalidCase{"expect exists", "usage: expect exists"},
        // Bad numbers
        InvalidCase{"wait soon", "\"soon\" is not a number"}, InvalidCase{"wait -1", "negative"},
        InvalidCase{"wait nan", "not a number"}, InvalidCase{"wait 1e999", "not a number"},
        InvalidCase{"wait 1.5s", "not a number"}, InvalidCase{"frames 2.5", "not an integer"},
        InvalidCase{"frames 99999999999", "not an integer"},
        // More than a day of game time
        InvalidCase{"wait 1e9", "at most 86400 seconds (a day of game time)"},
        InvalidCase{"wait 86400.5", "at most 86400 seconds"},
        InvalidCase{"frames 2147483647", "at most 5184000 frames (a day of game time)"},
        InvalidCase{"drag Touch 1 2 1e9", "at most 86400 seconds"}, InvalidCase{"tapat 0.5 up", "not a number"},
        InvalidCase{"spawn PurplePlanet x 1", "not a number"}, InvalidCase{"queue int 1 2.5", "not an integer"},
        InvalidCase{"queue float 1", "not int or real"}, InvalidCase{"set multiplyer many", "not a number"},
        InvalidCase{"size 1080", "screen size"}, InvalidCase{"size 0x2280", "screen size"},
        InvalidCase{"seed -1", "seed"}, InvalidCase{"seed 4294967296", "seed"}, InvalidCase{"clock 25:00", "time"},
        InvalidCase{"clock 10:5", "time"}, InvalidCase{"clock noon", "time"},
        InvalidCase{"clock 2026-02-30 10:00", "date"}, InvalidCase{"clock 2027-02-29 10:00", "date"},
        InvalidCase{"clock 24-12-2026 10:00", "date"}, InvalidCase{"clock 2026-12-24", "time"},
        InvalidCase{"clock 2026-12-24 10:00 x", "usage: clock"},
        InvalidCase{"expect localpos H 1 2", "usage: expect localpos"}, InvalidCase{"expect localpos H 1 2 z", "\"z\""},
        InvalidCase{"expect picture H", "usage: expect picture"},
        InvalidCase{"expect opened begins \"sms:\"", "\"begins\" is not starts or contains"},
        InvalidCase{"pref TumboCoins 2.5", "holds an integer"}, InvalidCase{"pref TumboCoins lots", "not a number"},
        InvalidCase{"expect count X == 2.5", "not an integer"}, InvalidCase{"expect scale X 1 one 1", "not a number"},
        InvalidCase{"expect color X 256 0 0 0", "0..255"}, InvalidCase{"expect pos X 1 2 -0.1", "negative"},
        // Bad operators
        InvalidCase{"expect state Heart =< 4", "\"=<\" is not an operator"},
        InvalidCase{"expect count X = 3", "not an operator"},
        InvalidCase{"expect pref TumboCoins 2500 ==", "not an operator"},
        InvalidCase{"expect timescale ~ 1", "not an operator"},
        InvalidCase{"expect text ScoreText < \"5\"", "not == or !="},
        // Quotes
        InvalidCase{"tap \"PurplePlanet(Clone)", "unterminated quote"},
        InvalidCase{"expect text ScoreText == \"5 # not a comment", "unterminated quote"},
        InvalidCase{"tap ab\"c\"", "quote"}, InvalidCase{"tap \"a\"b", "quote"},
        // Scene indexes: whole numbers within an int, never a name's prefix
        InvalidCase{"scene 2147483648", "\"2147483648\" is not a scene name or index"},
        InvalidCase{"scene 99999999999999999999999", "is not a scene name or index"},
        InvalidCase{"scene 1abc", "\"1abc\" is not a scene name or index"},
        InvalidCase{"scene -1", "is not a scene name or index"},
        InvalidCase{"scene +1", "is not a scene name or index"},
        InvalidCase{"scene 1.0", "is not a scene name or index"}, InvalidCase{"scene", "usage: scene"},
        // Numbers the game keeps as floats stay within a float
        InvalidCase{"tapat 1e39 0", "\"1e39\" is too large"}, InvalidCase{"tapat 0 -1e39", "\"-1e39\" is too large"},
        InvalidCase{"spawn PurplePlanet 0 1e300", "too large"}, InvalidCase{"pointer down 1e39 0", "too large"},
        InvalidCase{"drag Touch 1e39 0 0.5", "too large"}, InvalidCase{"queue real 0.5 1e39", "too large"},
        InvalidCase{"pref Heart 1e39", "too large"}, InvalidCase{"pref SomethingNew 1e39.5", "not a number"},
        InvalidCase{"set SpawnSpeed 1e39", "too large"}, InvalidCase{"set to 1 1e39 3", "too large"},
        // ...and values that cannot be the field's
        InvalidCase{"set multiplyer 2.5", "multiplyer holds an integer, not \"2.5\""},
        InvalidCase{"set multiplyer 2147483648", "holds an integer"},
        InvalidCase{"set isPaused 2", "isPaused is a flag: give 0 or 1"},
        InvalidCase{"set multiplyer 1 2 3", "holds one number, not three"},
        InvalidCase{"set to 1", "is a vector: give three numbers"},
        InvalidCase{"queue int 2147483648", "not an integer"}, InvalidCase{"queue int 1abc", "not an integer"},
        InvalidCase{"frames 1abc", "not an integer"}, InvalidCase{"frames 0x10", "not an integer"},
        // One sign at most: these once passed the check and stopped the run at the conversion
        InvalidCase{"frames +-5", "\"+-5\" is not an integer"}, InvalidCase{"queue int 1 +-5", "not an integer"},
        InvalidCase{"expect count X == +-5", "not an integer"}, InvalidCase{"seed +-5", "seed"},
        InvalidCase{"size +-5x1920", "screen size"}, InvalidCase{"frames +", "not an integer"},
        InvalidCase{"wait 0x10", "not a number"}, InvalidCase{"seed 1abc", "seed"},
        InvalidCase{"size 1080x1920x2", "screen size"}, InvalidCase{"size 99999999999x1920", "screen size"},
        InvalidCase{"expect count X == 2147483648", "not an integer"},
        InvalidCase{"expect color X 255 255 255 1e999", "not a number"},
        InvalidCase{"pref TumboCoins 2147483648", "holds an integer"},
        InvalidCase{"pref TumboCoins -2147483649", "holds an integer"},
        // The marks of a recording take no arguments
        InvalidCase{"recording now", "usage: recording"}, InvalidCase{"end here", "usage: end"}),
    PrintedName());

TEST(ScriptParser, SceneDrivingLinesNeedASceneFirst) {
    for (const char* line : {"wait 1", "tap Pause", "expect state Heart == 6", "dump", "call @round Pause"}) {
        ParseResult r = parseScript(std::string("seed 3\n") + line + "\nscene game\n");
        ASSERT_FALSE(r.ok()) << line;
        EXPECT_EQ(r.errorLine, 2) << line;
        EXPECT_NE(r.error.find("needs a scene"), std::string::npos) << r.error;
    }
}

TEST(ScriptParser, SizeAndSeedOnlyBeforeTheFirstScene) {
    for (const char* line : {"size 1080x1920", "seed 2"}) {
        ParseResult r = parseScript(std::string("scene title\n") + line + "\n");
        ASSERT_FALSE(r.ok()) << line;
        EXPECT_EQ(r.errorLine, 2);
        EXPECT_NE(r.error.find("before the first scene"), std::string::npos) << r.error;
    }
}

// clock, pref, queue and set appear both before the first scene and between two scenes. Each of
// the ten lines must give one command, so none may be dropped or merged with an earlier one of its
// kind.
TEST(ScriptParser, SetupLinesMayAlsoFollowAScene) {
    ParseResult r = parseScript(
        "clock 10:05\npref TumboCoins 10\nqueue int 1\nset multiplyer 2\nscene title\n"
        "clock 23:59\npref TumboCoins 20\nqueue real 0.5\nset multiplyer 3\nscene game\n");
    ASSERT_TRUE(r.ok()) << "line " << r.errorLine << ": " << r.error;
    EXPECT_EQ(r.commands.size(), 10u);
}

// The limits themselves are allowed: 86400 passes here, while 86400.5 is refused in the table
// above. The script is only parsed, so no day of frames is run.
TEST(ScriptParser, ADayOfGameTimeIsAllowed) {
    ParseResult r = parseScript("scene game\nwait 86400\nframes 5184000\n");
    EXPECT_TRUE(r.ok()) << r.error;
}

// A huge line is refused, and the message shows only its start.
TEST(ScriptParser, HugeLineIsCutInTheError) {
    // 10 << 20 is 10485760 characters. One word is bare digits and the other is quoted, so that
    // both ways of reading a word meet the length.
    for (std::string word : {std::string(10 << 20, '9'), std::string("\"") + std::string(10 << 20, 'x') + "\""}) {
        ParseResult r = parseScript("scene game\nwait " + word + "\n");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.errorLine, 2);
        // Both the quoted line and the message are bounded, since either one copied whole would
        // put megabytes into the output.
        EXPECT_LT(r.errorText.size(), 200u);
        EXPECT_LT(r.error.size(), 200u) << r.error.substr(0, 200);
        // The cut keeps the front of the line, so the command can still be recognised.
        EXPECT_EQ(r.errorText.rfind("wait ", 0), 0u) << r.errorText;
        EXPECT_NE(r.error.find("characters"), std::string::npos) << r.error;
    }
}

// A far shorter word than the one above, but still too long to repeat: both texts must stay under
// 200 characters here too.
TEST(ScriptParser, LongWordIsCutInTheError) {
    ParseResult r = parseScript("scene game\nwait " + std::string(3000, 'x') + "\n");
    ASSERT_FALSE(r.ok());
    EXPECT_LT(r.errorText.size(), 200u);
    EXPECT_LT(r.error.size(), 200u) << r.error;
}

// A key the game never keeps reads 0 for ever: checking it is a misspelt key
// unless the script stores it itself, before the check.
TEST(ScriptParser, ExpectPrefNeedsASavedKeyOrOneTheScriptSets) {
    struct Case {
        const char* script;
        int badLine;  // 0: valid
    };
    for (const Case& c : {
             Case{"scene game\nexpect pref TumboCoins == 0\n", 0},
             Case{"scene game\nexpect pref TumboCoin == 0\n", 2},
             Case{"scene game\nexpect pref timerdone == 0\n", 2},
             Case{"scene game\nexpect pref \"Tumbo Coins\" >= 0\n", 2},
             Case{"pref SomethingNew 2.5\nscene game\nexpect pref SomethingNew == 2.5\n", 0},
             Case{"scene game\npref SomethingNew 1\nexpect pref SomethingNew == 1\n", 0},
             Case{"scene game\nexpect pref SomethingNew == 0\npref SomethingNew 1\n", 2},
             Case{"scene game\npref SomethingOld 1\nexpect pref SomethingNew == 0\n", 3},
         }) {
        ParseResult r = parseScript(c.script);
        if (c.badLine == 0) {
            EXPECT_TRUE(r.ok()) << c.script << "line " << r.errorLine << ": " << r.error;
            // The checks below expect an error, so a valid script has to skip them.
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.script;
        EXPECT_EQ(r.errorLine, c.badLine) << c.script;
        EXPECT_NE(r.error.find("not a saved key"), std::string::npos) << r.error;
    }
}

// A recording is marked by its first command and closed by its last.
TEST(ScriptParser, RecordingMarksComeFirstAndLast) {
    struct Case {
        const char* script;
        int badLine;  // 0: valid
        const char* error;
    };
    for (const Case& c : {
             Case{"recording\n# comment\nscene game\nexpect state multiplyer == 1\nend\n", 0, ""},
             Case{"# a comment first\nrecording\nscene game\nend\n# and one after\n\n", 0, ""},
             Case{"scene game\nexpect state multiplyer == 1\nend\n", 0, ""},
             Case{"scene game\nrecording\nend\n", 2, "must be the first command"},
             Case{"recording\nrecording\nscene game\nend\n", 2, "must be the first command"},
             Case{"recording\nscene game\nend\nframes 1\n", 4, "nothing may follow the closing end line"},
             Case{"scene game\nend\nend\n", 3, "nothing may follow"},
         }) {
        ParseResult r = parseScript(c.script);
        if (c.badLine == 0) {
            EXPECT_TRUE(r.ok()) << c.script << "line " << r.errorLine << ": " << r.error;
            continue;
        }
        ASSERT_FALSE(r.ok()) << c.script;
        EXPECT_EQ(r.errorLine, c.badLine) << c.script;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
    ParseResult r = parseScript("recording\nscene game\nexpect state multiplyer == 1\nexpect pref Bombs == 0\nend\n");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.recording);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.checks, 2);
    r = parseScript("scene game\nwait 1\n");
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.recording);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(r.checks, 0);
}

// A recording whose writing stopped mid-line says so when that line is no command.
TEST(ScriptParser, RecordingCutInTheMiddleOfALineSaysSo) {
    ParseResult r = parseScript("recording\nscene game\nframes 2\npointer down 0.5");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, 4);
    EXPECT_NE(r.error.find("the recording was cut short in the middle of this line"), std::string::npos) << r.error;
    // A hand-written script is no recording: its error is only the error.
    r = parseScript("scene game\npointer down 0.5");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.find("cut short"), std::string::npos) << r.error;
}

TEST(ScriptParser, StopsAtTheFirstBadLine) {
    ParseResult r = parseScript("scene game\nwait x\njump\n");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.errorLine, 2);
}

// runScript on scripts that never reach the game: no data needed.
class ScriptRunFileTest : public ::testing::Test {
protected:
    // The process id and test name keep the folders of tests run at the same time apart. These are
    // plain tests, whose names have no slash, so the name can go into the path unchanged.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("tumbo-script-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The file name is fixed, so a second call in the same test would replace the first script.
    // The stream is closed when its statement ends, so the text is complete by the time the
    // returned path is used.
    std::string write(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    fs::path dir;
};

TEST_F(ScriptRunFileTest, ParseErrorExitsTwoBeforeRunningAnything) {
    std::string path = write("scene game\nexpect pref TumboCoins == 0\nwait 1\nbogus 3   # typo\n");
    std::ostringstream out;
    EXPECT_EQ(runScript(path, ScriptOptions{}, out), 2);
    // The report quotes the line with its comment, unlike a command's text, from which the comment
    // is cut.
    EXPECT_NE(out.str().find(path + ":4: bogus 3   # typo: unknown command \"bogus\""), std::string::npos) << out.str();
    // Nothing ran: no check was counted.
    EXPECT_EQ(out.str().find("passed"), std::string::npos) << out.str();
}

// A folder exists at the path, so it needs a message of its own instead of one about a file that
// is not there.
TEST_F(ScriptRunFileTest, FolderGivenAsScriptExitsTwo) {
    std::ostringstream out;
    EXPECT_EQ(runScript(dir.string(), ScriptOptions{}, out), 2);
    EXPECT_NE(out.str().find(dir.string() + ": cannot read the script: it is a folder"), std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("passed"), std::string::npos) << out.str();
}

// The key is checked while parsing, so this is a refused script with exit code 2, not a failed
// check with exit code 1.
TEST_F(ScriptRunFileTest, MisspeltPrefKeyExitsTwoNamingTheLine) {
    std::string path = write("scene game\nexpect pref TimerDon == 0\n");
    std::ostringstream out;
    EXPECT_EQ(runScript(path, ScriptOptions{}, out), 2);
    EXPECT_NE(out.str().find(path + ":2: expect pref TimerDon == 0: "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"TimerDon\" is not a saved key"), std::string::npos) << out.str();
}

// Scripts fail on wrong operation names in the game, but one the script itself
// names is its own failed line, not a stop of the whole run.
TEST_F(ScriptRunFileTest, CallOfAnOperationTheObjectLacksFailsThatLine) {
    std::string path = write("scene game\ncall @round NoSuchOp\nexpect state multiplyer == 1\n");
    std::ostringstream out;
    EXPECT_EQ(runScript(path, ScriptOptions{}, out), 1);
    EXPECT_NE(out.str().find(path + ":2: call @round NoSuchOp: no operation NoSuchOp on @round"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 passed"), std::string::npos) << out.str();
}

// A scene index that is not one is the script's error, named by its line,
// before anything runs: never an exception, never another scene.
TEST_F(ScriptRunFileTest, BadSceneIndexExitsTwoNamingTheLine) {
    for (const char* index : {"2147483648", "1abc", "99999999999999999999"}) {
        std::string path = write(std::string("scene ") + index + "\nexpect state multiplyer == 1\n");
        std::ostringstream out;
        int rc = -1;
        EXPECT_NO_THROW(rc = runScript(path, ScriptOptions{}, out)) << index;
        EXPECT_EQ(rc, 2) << index << "\n" << out.str();
        EXPECT_NE(out.str().find(path + ":1: scene " + index + ": \"" + index + "\" is not a scene name or index"),
                  std::string::npos)
            << out.str();
    }
}

TEST_F(ScriptRunFileTest, UnreadableScriptExitsTwo) {
    std::ostringstream out;
    // The folder is there, but no file of this name was written, so opening it has to fail.
    std::string path = (dir / "absent.txt").string();
    EXPECT_EQ(runScript(path, ScriptOptions{}, out), 2);
    EXPECT_NE(out.str().find(path), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("cannot read"), std::string::npos) << out.str();
}

}  // namespace
