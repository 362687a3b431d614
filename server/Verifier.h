#pragma once
// Checks a submitted daily run by playing it again: the game's own engine and
// data, headless. A recording is accepted only when it holds inputs only, ends
// with its closing line, names this build's data files and the current or the
// previous UTC day, and its replay reaches the score its closing checks state.
// Each refusal says why.
//
// A replay's world is its thread's current one, so replays on threads of their
// own could run side by side; the server runs each verification in a child
// process of its own (VerifyChild.h), which also bounds its memory and time.
#include <string>

struct VerifyLimits {
    std::size_t mostBytes = 512 * 1024;  // the recording's size
    double mostGameSeconds = 3 * 3600;   // game time the replay may play
    double mostWallSeconds = 30;         // real time the replay may take
};

struct Verdict {
    bool accepted = false;
    std::string reason;  // why it was refused ("" when accepted)
    std::string day;     // YYYY-MM-DD of the run, when the recording names one
    int score = 0;       // the score the replay reached
    double gameSeconds = 0;
    bool finished = false;  // the replay reached the game-over screen
};

// `today` is the UTC day number the server counts from (daily::todayUtc()).
Verdict verifyDailyRun(const std::string& recording, int today, const VerifyLimits& limits,
                       const std::string& argv0 = "");

// The verdict as JSON and back (the child process's answer).
std::string verdictJson(const Verdict& v);
bool parseVerdict(const std::string& json, Verdict& v);
