#pragma once
// How far the start of the process had come at each of its steps, timed on the
// steady clock from the earliest moment the program can know: the process's
// creation as the kernel records it (Linux), else the entry to main.
//
// Every phase is cumulative: "to_window_ms" is the time from the process's
// start to the window being open. The phases are kept in the order they ran.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class StartPhases {
public:
    using Clock = std::chrono::steady_clock;

    // The record of this process. Its origin is found on first use, so main
    // calls beginProcess() first thing.
    static StartPhases& process();
    // Finds when the process started and marks "to_main_ms". Once; later calls do nothing.
    static void beginProcess();

    explicit StartPhases(Clock::time_point origin) : origin_(origin) {}

    // The time from the origin to now, under the key "to_<phase>_ms". A phase
    // marked again keeps its first time (the start happens once).
    void mark(std::string_view phase);
    void markAt(std::string_view phase, Clock::time_point when);

    const std::vector<std::pair<std::string, double>>& phases() const { return phases_; }
    Clock::time_point origin() const { return origin_; }
    // Whether the origin is the process's creation (true) or the entry to main.
    bool fromProcessCreation() const { return fromCreation_; }

private:
    Clock::time_point origin_;
    bool fromCreation_ = false;
    std::vector<std::pair<std::string, double>> phases_;
};

// {"to_main_ms":1.2,...}: the phases as one JSON object, keys escaped.
std::string startPhasesJson(const std::vector<std::pair<std::string, double>>& phases);
// What the origin of the phases is: "process creation" or "entry to main".
const char* startOrigin(const StartPhases& p);
// {"start_phases_ms":{...},"start_origin":"..."}: the window's start report.
std::string startReportJson(const StartPhases& p);

// The start time field (22nd, clock ticks since boot) of a /proc/PID/stat line;
// the command name in parentheses may hold spaces and parentheses of its own.
std::optional<long long> startTicksFromStat(std::string_view statLine);

// How long ago the process started, in seconds, from what can be read now:
// `sinceTickStart`, the time since the start as the kernel records it (cut down
// to whole clock ticks, so at most `tick` seconds too long), and `busySeconds`,
// the time the process has run or waited for a processor (never more than the
// time since its start). Before main a process mostly runs or waits its turn,
// so that is the sharper figure when it falls within the one tick the kernel's
// start leaves open; below it (the process also slept, reading from disk), the
// middle of that tick.
double secondsSinceProcessStart(double sinceTickStart, double tick, double busySeconds);
