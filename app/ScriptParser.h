#pragma once
// Scenario scripts: a line-by-line language that drives one run of the game
// (screen size, seed, clock, saved keys, scenes, frames, touches, operations)
// and checks its state with `expect` lines. The whole script is parsed before
// anything runs, so a broken script never half-runs.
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
    bool daily = false;  // a `daily` line plays the day's round
    int checks = 0;      // `expect` lines
    // On failure: the line number, its text and what is wrong with it.
    int errorLine = 0;
    std::string errorText;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult parseScript(const std::string& text);
