#pragma once
// Runs a parsed scenario script against the real game, headless, and reports
// its failed lines and a summary.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/ScriptParser.h"

class GameHost;

struct ScriptOptions {
    std::string prefsPath;  // empty: the store lives in memory only
    int width = 1080, height = 1920;
    unsigned seed = 1;
    std::string argv0;  // used to find the game's data
    // The most frames the run may play (0: no limit). A command that would go
    // past it stops the run, which then fails: the fuzz target plays any
    // input for a bounded time.
    long frameLimit = 0;
    // Asked before every frame with the frames run so far: "" to go on, else
    // why the run stops there (it then fails, as at the frame limit).
    std::function<std::string(long)> keepGoing;
    // Whether loading the game reads every picture file (a run that draws nothing need not).
    bool checkPictures = true;
    // The system's languages the game sees (none: English).
    std::vector<std::string> systemLocales;
    // Each `screenshot NAME.png` also writes where each picture and label sits on it
    // into this folder, as NAME.json.
    std::string rects;
    // Given the game as the script left it, before it goes.
    std::function<void(GameHost&)> atEnd;
};

// Runs the script file, reporting failures and a summary to `out`.
// Returns 0 when every check passed, 1 when any check or command failed, when
// the script checks nothing or when a recording lacks its closing line, 2 when
// the script cannot be read or parsed or the game data fails to load.
int runScript(const std::string& path, const ScriptOptions& options, std::ostream& out);
// The same for a script already parsed (parseScript's result, which must be
// ok()); `name` stands for its file in the messages.
int runParsedScript(const ParseResult& script, const std::string& name, const ScriptOptions& options,
                    std::ostream& out);
