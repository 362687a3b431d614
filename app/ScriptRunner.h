#pragma once
// Scenario scripts: a line-by-line language that drives one run of the game
// (screen size, seed, clock, saved keys, scenes, frames, touches, operations)
// and checks its state with `expect` lines. The whole script is parsed before
// anything runs, so a broken script never half-runs.
#include <iosfwd>
#include <string>
#include <vector>

// One parsed line: its number (from 1), its text without the comment, the
// verb and its arguments (double-quoted words arrive without their quotes).
struct ScriptCommand {
    int line = 0;
    std::string text;
    std::string verb;
    std::vector<std::string> args;
};

struct ParseResult {
    std::vector<ScriptCommand> commands;
    // A recording starts with a `recording` line and ends with an `end` line;
    // one without its end was cut short.
    bool recording = false;
    bool ended = false;
    int checks = 0;  // `expect` lines
    // On failure: the line number, its text and what is wrong with it.
    int errorLine = 0;
    std::string errorText;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult parseScript(const std::string& text);

struct ScriptOptions {
    std::string prefsPath;  // empty: the store lives in memory only
    int width = 1080, height = 1920;
    unsigned seed = 1;
    std::string argv0;  // used to find the game's data
    // The most frames the run may play (0: no limit). A command that would go
    // past it stops the run, which then fails: the fuzz target plays any
    // input for a bounded time.
    long frameLimit = 0;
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
