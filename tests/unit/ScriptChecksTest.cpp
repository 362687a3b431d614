// The scenario runner's own checks, run on tiny scripts against the real game:
// every kind of `expect` holds when it should, and a false one fails the run
// (exit 1) naming its line. The whole suite leans on these checks; a runner that
// stopped checking would leave every scenario green.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"

namespace fs = std::filesystem;

namespace {

// What a run gives back to its caller: the exit code for the verdict, and the printed text in
// which the tests look for reports and totals.
struct Outcome {
    int exitCode;
    std::string output;
};

// Runs script text through runScript as a real file in a folder of the test's own. run() also
// remembers the path it used, because reportOf() builds its expected text from it; so reportOf()
// is of use only after run(), and speaks of the latest one.
class ScriptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test has a slash in its name, as in "HoldsWhenTrue/PrefInt". Left in, it
        // would split the folder name into two path levels, so it becomes "HoldsWhenTrue_PrefInt".
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("tumbo-checks-" + std::to_string(::getpid()) + "-" + name);
        // Process ids come round again, so a folder left by an earlier run may have this very
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Outcome run(const std::string& text, const std::string& file = "script.tumbo") {
        path = (dir / file).string();
        // Binary mode writes the line ends as given. The stream is a temporary and closes here,
        // before the runner opens the file.
        std::ofstream(path, std::ios::binary) << text;
        std::ostringstream out;
        int rc = runScript(path, ScriptOptions{}, out);
        return {rc, out.str()};
    }
    // How the runner names a failed line: "path:N: line text: ".
    std::string reportOf(int line, const std::string& text) const {
        return path + ":" + std::to_string(line) + ": " + text + ": ";
    }
    static int lineCount(const std::string& text) {
        // Adds 1 for a newline and 0 for other characters. Text whose last line has no newline
        // would count one short, which is why a setup has to end with one.
        int n = 0;
        for (char c : text) n += c == '\n';
        return n;
    }
    fs::path dir;
    std::string path;
};

// One kind of check: lines that bring the game into a known state, then a check
// that holds there and one that does not, with what the failure reports.
struct CheckCase {
    const char* name;
    std::string setup;  // ends with a newline
    std::string holds;
    std::string fails;
    // Compared as the beginning of the message, directly after the line's text, so a longer
    // message still matches.
    std::string actual;  // part of the failure message
};

// GoogleTest prints a parameter with this operator when a test fails; the case's name is enough to
// find it in the table.
std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

class EveryCheck : public ScriptFiles, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EveryCheck, HoldsWhenTrue) {
    const CheckCase& c = GetParam();
    // The setup holds no expect line, so the total must be exactly one passed check. A runner that
    // skipped the check would still exit 0, but would not print this total.
    Outcome r = run(c.setup + c.holds + "\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("1 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_P(EveryCheck, FailsWhenFalseNamingItsLine) {
    const CheckCase& c = GetParam();
    Outcome r = run(c.setup + c.fails + "\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(reportOf(lineCount(c.setup) + 1, c.fails) + c.actual), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0 passed, 1 failed"), std::string::npos) << r.output;
}

const std::string Game = "scene game\n";

// Values sit close to the tolerance on both sides. Heart at 4.5 equals 4.50005 (off by 0.00005)
// but not 4.5002 (off by 0.0002). Scale without a stated tolerance is looser: 1.0009 passes for 1,
// while 0.52 fails for 0.518614, off by about 0.0014. Colour channels accept 254 for 255 and
// refuse 252. The name of a case becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ScriptRunner, EveryCheck,
    ::testing::Values(
        // saved keys: integer, real (within 1e-4), a key the game has not written
        CheckCase{"PrefInt", Game + "pref TumboCoins 250\n", "expect pref TumboCoins == 250",
                  "expect pref TumboCoins == 251", "actual 250"},
        CheckCase{"PrefReal", Game + "pref Heart 4.5\n", "expect pref Heart == 4.50005", "expect pref Heart == 4.5002",
                  "actual 4.5"},
        CheckCase{"PrefNotSet", Game, "expect pref Bombs == 0", "expect pref Bombs == 1", "actual 0 (not set)"},
        // class-wide state: integer, real, flag, another class's field
        CheckCase{"StateInt", Game + "set multiplyer 7\n", "expect state multiplyer == 7",
                  "expect state multiplyer == 8", "actual 7"},
        CheckCase{"StateReal", Game + "set SpawnSpeed 0.25\n", "expect state SpawnSpeed == 0.25",
                  "expect state SpawnSpeed == 0.2502", "actual 0.25"},
        CheckCase{"StateFlag", Game + "set forcefieldCheck 1\n", "expect state forcefieldCheck == 1",
                  "expect state forcefieldCheck == 0", "actual 1"},
        CheckCase{"StateOfAnotherClass", Game + "set ScreenSizeGame.aspect 2.5\n",
                  "expect state ScreenSizeGame.aspect == 2.5", "expect state ScreenSizeGame.aspect == 2", "actual 2.5"},
        CheckCase{"StateUnknown", Game, "expect state multiplyer == 1", "expect state NoSuchField == 1",
                  "no shared field \"NoSuchField\""},
        // presence
        CheckCase{"Exists", Game, "expect exists ScoreText", "expect exists NoSuchThing", "actual: not there"},
        CheckCase{"Missing", Game, "expect missing NoSuchThing", "expect missing ScoreText",
                  "actual: there and active"},
        CheckCase{"Shown", Game, "expect shown ScoreText", "expect shown LvlTxt", "actual: active with scale x 0"},
        CheckCase{"ShownButAbsent", Game, "expect shown ScoreText", "expect shown NoSuchThing", "actual: not there"},
        CheckCase{"Hidden", Game, "expect hidden LvlTxt", "expect hidden ScoreText", "actual: shown"},
        CheckCase{"HiddenButAbsent", Game, "expect hidden LvlTxt", "expect hidden NoSuchThing", "actual: not there"},
        CheckCase{"Count", Game + "spawn PurplePlanet 0 0\nspawn PurplePlanet 1 1\n",
                  "expect count \"PurplePlanet(Clone)\" == 2", "expect count \"PurplePlanet(Clone)\" == 3", "actual 2"},
        // texts
        CheckCase{"TextEqual", Game, "expect text HiScoreTxt == \"Best: 0\"", "expect text HiScoreTxt == \"Best: 1\"",
                  "actual \"Best: 0\""},
        CheckCase{"TextNotEqual", Game, "expect text HiScoreTxt != \"Best: 1\"",
                  "expect text HiScoreTxt != \"Best: 0\"", "actual \"Best: 0\""},
        CheckCase{"TextOfNoObject", Game, "expect text HiScoreTxt == \"Best: 0\"", "expect text NoSuchThing == \"\"",
                  "no object \"NoSuchThing\""},
        CheckCase{"TextOfNoLabel", Game, "expect text HiScoreTxt == \"Best: 0\"", "expect text Touch == \"\"",
                  "Touch has no text"},
        // scale: each axis, and the tolerance
        CheckCase{"ScaleX", Game, "expect scale Pausebtn 0.5186143 0.483871 1", "expect scale Pausebtn 0.52 0.483871 1",
                  "actual (0.518614, 0.483871, 1)"},
        CheckCase{"ScaleY", Game, "expect scale Pausebtn 0.5186143 0.4835 1", "expect scale Pausebtn 0.5186143 0.482 1",
                  "actual (0.518614, 0.483871, 1)"},
        CheckCase{"ScaleZ", Game, "expect scale Pausebtn 0.5186143 0.483871 1.0009",
                  "expect scale Pausebtn 0.5186143 0.483871 0", "actual (0.518614, 0.483871, 1)"},
        CheckCase{"ScaleTolerance", Game, "expect scale Pausebtn 0.52 0.48 1 0.01",
                  "expect scale Pausebtn 0.52 0.48 1 0.001", "actual (0.518614, 0.483871, 1)"},
        // world position: each axis, and the tolerance
        CheckCase{"PosX", Game, "expect pos Touch 2.8 -4.2", "expect pos Touch 2.81 -4.2", "actual (2.8, -4.2)"},
        CheckCase{"PosY", Game, "expect pos Touch 2.8 -4.2", "expect pos Touch 2.8 4.2", "actual (2.8, -4.2)"},
        CheckCase{"PosTolerance", Game, "expect pos Touch 2.85 -4.15 0.06", "expect pos Touch 2.85 -4.15 0.04",
                  "actual (2.8, -4.2)"},
        // local position: each axis, and the tolerance
        CheckCase{"LocalPosX", Game, "expect localpos Touch 2.8 -4.2 -5", "expect localpos Touch 2.9 -4.2 -5",
                  "actual (2.8, -4.2, -5)"},
        CheckCase{"LocalPosY", Game, "expect localpos Touch 2.8 -4.2 -5", "expect localpos Touch 2.8 -4.25 -5",
                  "actual (2.8, -4.2, -5)"},
        CheckCase{"LocalPosZ", Game, "expect localpos Touch 2.8 -4.2 -5", "expect localpos Touch 2.8 -4.2 -1",
                  "actual (2.8, -4.2, -5)"},
        CheckCase{"LocalPosTolerance", Game, "expect localpos Touch 2.85 -4.2 -5 0.06",
                  "expect localpos Touch 2.85 -4.2 -5 0.04", "actual (2.8, -4.2, -5)"},
        // the picture shown
        CheckCase{"Picture", Game, "expect picture Pausebtn PauseButton", "expect picture Pausebtn PowerButton",
                  "actual \"PauseButton\""},
        CheckCase{"PictureOfNoPicture", Game, "expect picture Pausebtn PauseButton",
                  "expect picture ScoreText PauseButton", "ScoreText has no picture"},
        // picture colour, each channel within 1
        CheckCase{"ColorRed", Game + "call @round fade\n", "expect color Touch 254 255 255 51",
                  "expect color Touch 252 255 255 51", "actual 255 255 255 51"},
        CheckCase{"ColorGreen", Game + "call @round fade\n", "expect color Touch 255 254 255 52",
                  "expect color Touch 255 252 255 51", "actual 255 255 255 51"},
        CheckCase{"ColorBlue", Game + "call @round fade\n", "expect color Touch 255 255 254 50",
                  "expect color Touch 255 255 252 51", "actual 255 255 255 51"},
        CheckCase{"ColorAlpha", Game + "call @round fade\n", "expect color Touch 255 255 255 51",
                  "expect color Touch 255 255 255 255", "actual 255 255 255 51"},
        // fill amount of a picture (the continue offer's countdown)
        CheckCase{"Fill", Game + "call @round GameOver\n", "expect fill Countdown == 1", "expect fill Countdown < 1",
                  "actual 1"},
        CheckCase{"FillOfNoPicture", Game, "expect fill Pausebtn == 1", "expect fill ScoreText == 1",
                  "ScoreText has no picture"},
        // game time and its scale
        CheckCase{"Timescale", Game, "expect timescale == 1", "expect timescale == 0.7", "actual 1"},
        CheckCase{"TimescaleZero", Game + "call @round PausePress\n", "expect timescale == 0", "expect timescale > 0",
                  "actual 0"},
        CheckCase{"Clock", Game + "frames 6\n", "expect clock == 0.1", "expect clock == 0.12", "actual 0.1"},
        // addresses opened
        CheckCase{"Opened", Game + "call AboutUI MyWeb\n", "expect opened \"https://example.com/tumbo/developer\"",
                  "expect opened \"https://example.com/tumbo\"", "actual \"https://example.com/tumbo/developer\""},
        CheckCase{"OpenedStarts", Game + "call AboutUI MyWeb\n", "expect opened starts \"https://example.com/\"",
                  "expect opened starts \"example.com\"", "actual \"https://example.com/tumbo/developer\""},
        CheckCase{"OpenedContains", Game + "call AboutUI MyWeb\n", "expect opened contains \"tumbo/dev\"",
                  "expect opened contains \"tumbo/music\"", "actual \"https://example.com/tumbo/developer\""},
        CheckCase{"OpenedNothing", Game, "expect sound on", "expect opened \"https://example.com/tumbo/developer\"",
                  "actual: no address opened"},
        // the sound output
        CheckCase{"SoundOn", Game, "expect sound on", "expect sound paused", "actual on"},
        CheckCase{"SoundPaused", Game + "focus lost\n", "expect sound paused", "expect sound on", "actual paused"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The six operators on integers and on reals (which compare within 1e-4): each
// line that is false is reported by its number, and only those.
TEST_F(ScriptFiles, EveryOperatorHoldsExactlyWhenTrue) {
    // One generated check, with the verdict the runner should reach on it.
    struct Line {
        std::string check;
        bool holds;
    };
    std::vector<Line> lines;
    // multiplyer is 5; SpawnSpeed is 0.5, and 0.50005 counts as equal to it.
    for (const char* field : {"multiplyer", "SpawnSpeed"}) {
        // The real values lie 0.0002 away from 0.5 for below and above, outside the tolerance, and
        // 0.00005 away for same, inside it. Integers need no such care: 4, 5 and 6.
        bool real = std::string(field) == "SpawnSpeed";
        std::string below = real ? "0.4998" : "4", same = real ? "0.50005" : "5", above = real ? "0.5002" : "6";
        // A row of the truth table. The field stands on the left of the operator, so "<" holds
        // when the value compared with is above: "expect state multiplyer < 6" is true for 5.
        struct Op {
            const char* op;
            bool whenBelow, whenSame, whenAbove;  // the value compared with is below, equal to, above the actual
        };
        // The middle column also fixes what the tolerance means for ordering. 0.5 is less than
        // 0.50005 as plain numbers, but the two count as equal, so "<" must fail there and "<="
        // and ">=" must hold.
        for (Op o : {Op{"==", false, true, false}, Op{"!=", true, false, true}, Op{"<", false, false, true},
                     Op{"<=", false, true, true}, Op{">", true, false, false}, Op{">=", true, true, false}}) {
            std::string prefix = std::string("expect state ") + field + " " + o.op + " ";
            lines.push_back({prefix + below, o.whenBelow});
            lines.push_back({prefix + same, o.whenSame});
            lines.push_back({prefix + above, o.whenAbove});
        }
    }
    std::string script = "scene game\nset multiplyer 5\nset SpawnSpeed 0.5\n";
    const int first = 4;
    int failing = 0;
    for (const Line& l : lines) {
        script += l.check + "\n";
        // A check that must not hold adds 1. Two fields, six operators and three values give 36
        // checks; "==", "<" and ">" fail twice per field and the other three once, so 18 are
        // expected to fail.
        failing += !l.holds;
    }
    Outcome r = run(script);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The search includes the line number, so a report of one check cannot stand in for
        // another.
        bool reported = r.output.find(reportOf(first + static_cast<int>(i), lines[i].check)) != std::string::npos;
        // Compares both ways: a false check left out and a true check reported are equally errors.
        EXPECT_EQ(reported, !lines[i].holds) << lines[i].check << "\n" << r.output;
    }
    EXPECT_NE(r.output.find(std::to_string(lines.size() - failing) + " passed, " + std::to_string(failing) + " failed"),
              std::string::npos)
        << r.output;
}

// A failure does not stop the run: later lines still run and are checked.
TEST_F(ScriptFiles, RunGoesOnAfterAFailureAndReportsEach) {
    Outcome r =
        run("scene game\n"
            "expect state multiplyer == 2\n"
            "set multiplyer 2\n"
            "expect state multiplyer == 2\n"
            "expect text ScoreText == \"1\"\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(reportOf(2, "expect state multiplyer == 2") + "actual 1"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(reportOf(4, "expect state multiplyer == 2")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(reportOf(5, "expect text ScoreText == \"1\"") + "actual \"0\""), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("1 passed, 2 failed"), std::string::npos) << r.output;
}

// Commands that name what is not there fail the run too, naming their line.
TEST_F(ScriptFiles, CommandOnSomethingAbsentFailsNamingItsLine) {
    struct Case {
        std::string line, message;
    };
    // These lines are well formed, so they get through the parser and fail only when carried out.
    // The message depends on what is absent: an object, an operation on an object that is there, a
    // class no active object carries, a template, a field or a scene.
    for (const Case& c :
         {Case{"tap NoSuchThing", "no object \"NoSuchThing\""}, Case{"press NoSuchThing", "no object \"NoSuchThing\""},
          Case{"drag NoSuchThing 0 0 0.1", "no object \"NoSuchThing\""},
          Case{"call NoSuchThing fade", "no object \"NoSuchThing\""},
          Case{"call @round NoSuchOperation", "no operation NoSuchOperation on @round"},
          Case{"call @NoSuchClass fade", "no active object carries NoSuchClass"},
          Case{"spawn NoSuchTemplate 0 0", "no template \"NoSuchTemplate\""},
          Case{"set NoSuchField 1", "no shared field \"NoSuchField\""},
          Case{"scene nowhere", "no scene \"nowhere\""}}) {
        Outcome r = run("scene game\n" + c.line + "\nexpect state multiplyer == 1\n");
        EXPECT_EQ(r.exitCode, 1) << c.line << "\n" << r.output;
        EXPECT_NE(r.output.find(reportOf(2, c.line) + c.message), std::string::npos) << r.output;
        // Failed commands have a total of their own, apart from passed and failed checks.
        EXPECT_NE(r.output.find("1 command failed"), std::string::npos) << r.output;
    }
}

// A script passes only on checks that ran: a recording must reach its closing
// line, and a script without checks checks nothing.
TEST_F(ScriptFiles, ScriptThatChecksNothingOrIsCutShortFails) {
    struct Case {
        const char* name;
        std::string text;
        int exitCode;
        std::string message;  // "" for none
        const char* summary;
    };
    const std::string cutShort =
        ": the recording has no closing end line: it was cut short, and the state its run ended in is not checked";
    const std::string noChecks = ": the script has no expect lines: it checks nothing";
    for (const Case& c : {
             Case{"whole recording", "recording\nscene game\nframes 2\nexpect state multiplyer == 1\nend\n", 0, "",
                  "1 passed, 0 failed"},
             Case{"recording cut among its checks", "recording\nscene game\nframes 2\nexpect state multiplyer == 1\n",
                  1, cutShort, "1 passed, 1 failed"},
             Case{"recording cut before its checks", "recording\nscene game\nframes 2\n", 1, cutShort,
                  "0 passed, 1 failed"},
             Case{"recording cut in its last line", "recording\nscene game\nframes 2\nframes 1", 1, cutShort,
                  "0 passed, 1 failed"},
             Case{"only its mark", "recording\n", 1, cutShort, "0 passed, 1 failed"},
             Case{"script without checks", "scene game\nframes 2\n", 1, noChecks, "0 passed, 1 failed"},
             Case{"empty script", "", 1, noChecks, "0 passed, 1 failed"},
             Case{"comments only", "# nothing yet\n\n", 1, noChecks, "0 passed, 1 failed"},
             Case{"closed recording without checks", "recording\nscene game\nend\n", 1, noChecks, "0 passed, 1 failed"},
             Case{"script with checks and an end line", "scene game\nexpect state multiplyer == 1\nend\n", 0, "",
                  "1 passed, 0 failed"},
         }) {
        Outcome r = run(c.text);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.output;
        const bool reported =
            r.output.find(path + (c.message.empty() ? std::string(": ") : c.message)) != std::string::npos;
        EXPECT_EQ(reported, !c.message.empty()) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.summary), std::string::npos) << c.name << "\n" << r.output;
    }
}

TEST_F(ScriptFiles, ScriptWhoseChecksAllHoldExitsZero) {
    // The total counts the two expect lines; scene and frames add nothing to it.
    Outcome r = run("scene game\nframes 2\nexpect state multiplyer == 1\nexpect exists ScoreText\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("2 passed, 0 failed"), std::string::npos) << r.output;
}

// A run given a frame limit (as the fuzz target's are) stops at the line that
// would play past it and fails naming the limit; the lines after it do not run.
TEST_F(ScriptFiles, ARunStopsAtItsFrameLimit) {
    const ParseResult parsed =
        parseScript("scene title\nframes 30\nexpect clock == 0.5\nwait 100\nexpect clock == 100.5\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptOptions options;
    options.frameLimit = 60;
    std::ostringstream out;
    EXPECT_EQ(runParsedScript(parsed, "limited.tumbo", options, out), 1) << out.str();
    EXPECT_NE(out.str().find("limited.tumbo:4: wait 100: stopped at the limit of 60 frames"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("1 passed, 0 failed"), std::string::npos) << "the last check never ran\n" << out.str();
}

}  // namespace
