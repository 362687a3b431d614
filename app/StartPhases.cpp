#include "app/StartPhases.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef __linux__
#include <time.h>
#include <unistd.h>
#endif

namespace {

std::string number(double x) {
    if (!std::isfinite(x)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", x);
    return buf;
}

#ifdef __linux__
double seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9; }

// The time this process has waited for a processor so far: the second field
// of /proc/self/schedstat, in ns (0 where the kernel keeps no such count).
double secondsWaitedToRun() {
    std::ifstream in("/proc/self/schedstat");
    unsigned long long ran = 0, waited = 0;
    if (!(in >> ran >> waited)) return 0;
    return static_cast<double>(waited) / 1e9;
}

// How long ago this process was created, or nothing where the kernel does not say.
std::optional<double> secondsSinceCreation() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    const auto ticks = startTicksFromStat(line);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    timespec boot{}, cpu{};
    // The kernel counts the start time on the boot clock (which goes on through a suspend).
    if (!ticks || perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) != 0)
        return std::nullopt;
    const double tick = 1.0 / static_cast<double>(perSecond);
    const double sinceTickStart = seconds(boot) - static_cast<double>(*ticks) * tick;
    if (sinceTickStart < 0 || sinceTickStart > 3600) return std::nullopt;  // not this process's start
    return secondsSinceProcessStart(sinceTickStart, tick, seconds(cpu) + secondsWaitedToRun());
}
#else
std::optional<double> secondsSinceCreation() { return std::nullopt; }
#endif

}  // namespace

std::optional<long long> startTicksFromStat(std::string_view line) {
    // "pid (comm) state ppid ...": the fields after the command's last ')' are
    // plain numbers and letters; the start time is the 20th of them.
    const size_t close = line.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::istringstream rest{std::string(line.substr(close + 1))};
    std::string field;
    for (int i = 0; i < 20; ++i)
        if (!(rest >> field)) return std::nullopt;
    long long ticks = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
        ticks = ticks * 10 + (c - '0');
    }
    return field.empty() ? std::nullopt : std::optional<long long>(ticks);
}

double secondsSinceProcessStart(double sinceTickStart, double tick, double busySeconds) {
    const double earliest = sinceTickStart - tick;  // the start lies within this tick
    if (busySeconds < earliest) return sinceTickStart - tick / 2;
    return std::min(busySeconds, sinceTickStart);
}

StartPhases& StartPhases::process() {
    static StartPhases record(Clock::now());
    return record;
}

void StartPhases::beginProcess() {
    static bool begun = false;
    if (begun) return;
    begun = true;
    const Clock::time_point main = Clock::now();
    StartPhases& p = process();
    p.origin_ = main;
    if (auto since = secondsSinceCreation()) {
        p.origin_ = main - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*since));
        p.fromCreation_ = true;
    }
    p.markAt("main", main);
}

void StartPhases::mark(std::string_view phase) { markAt(phase, Clock::now()); }

void StartPhases::markAt(std::string_view phase, Clock::time_point when) {
    std::string key = "to_" + std::string(phase) + "_ms";
    for (const auto& [name, ms] : phases_)
        if (name == key) return;
    phases_.emplace_back(std::move(key), std::chrono::duration<double, std::milli>(when - origin_).count());
}

std::string startPhasesJson(const std::vector<std::pair<std::string, double>>& phases) {
    std::string out = "{";
    for (const auto& [name, ms] : phases) {
        if (out.size() > 1) out += ",";
        out += "\"";
        for (char c : name) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += "\":" + number(ms);
    }
    return out + "}";
}

const char* startOrigin(const StartPhases& p) { return p.fromProcessCreation() ? "process creation" : "entry to main"; }

std::string startReportJson(const StartPhases& p) {
    return "{\"start_phases_ms\":" + startPhasesJson(p.phases()) + ",\"start_origin\":\"" + startOrigin(p) + "\"}";
}
