#pragma once
// The command line: what to run and with which settings.
#include <optional>
#include <string>

struct CommandLine {
    enum class Mode { Window, Script, Autoplay, Screenshot, Bench, Help } mode = Mode::Window;
    bool headless = false;
    int width = 1080, height = 1920;
    std::string prefsPath;  // empty: the user's data folder (window) or memory only (headless)
    bool prefsGiven = false;
    unsigned seed = 1;
    bool seedGiven = false;
    std::string script;
    std::string screenshot;
    // Where each picture and label sits on the shot (JSON): the file, with
    // --screenshot; with --script, the folder each screenshot's goes into.
    std::string rects;
    // --language TAG: the system's language as the game sees it ("de", "pt-BR"),
    // which it shows while the saved "Language" is 0. Empty: the system's own
    // in a window, English headless.
    std::string language;
    double seconds = 0;
    bool secondsGiven = false;
    std::string scene = "game";
    bool report = false;
    bool soak = false;
    std::string record;  // play written as a scenario script to this file
    // --daily [YYYY-MM-DD]: the day's round (today's UTC date unless given).
    bool daily = false;
    int dailyDay = 0;
    // --server URL: the score server the daily run's scores go to when the
    // player shares them ("" for none); unset, the data names it.
    std::optional<std::string> server;
    bool json = false;         // with --bench: the report as one JSON object
    bool startReport = false;  // window: the start's phases on stderr after the first present
    // Window: run this many seconds of game time at once, as --screenshot does,
    // then hold that frame (its picture compared with the screenshot's).
    double hold = 0;
    bool holdGiven = false;
    // Window: every pass runs the most steps a pass may and nothing waits, so
    // game time runs as fast as the machine allows (a recorded autoplay in tests).
    bool unpaced = false;
};

// Parses argv; on a wrong argument returns nullopt and sets `error`.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error);
const char* usageText();
