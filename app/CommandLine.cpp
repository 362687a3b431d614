#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

#include "app/DailyRun.h"

namespace {
// strtod leaves `end` at the first character it could not use. "2.5" ends on the terminator and
// passes, "2.5s" stops at the s and fails, and an empty text fails because `end` never moved from
// `s`. Forms such as "1e3", "inf" and "nan" pass here, so the caller must check the range itself.
bool parseDouble(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}
// from_chars takes no leading space or sign for an unsigned type, so "-5" is refused instead of
// wrapping to a huge seed. A number too large for the type comes back as an error code and is
// refused too.
bool parseUnsigned(const char* s, unsigned& out) {
    auto r = std::from_chars(s, s + std::strlen(s), out);
    return r.ec == std::errc() && *r.ptr == '\0';
}
// Splits at the first x: "1080x1920" gives 1080 and 1920. The width must end exactly at that x and
// the height at the end of the text, so "1080 x1920" and "1080x1920x2" both fail. `w` and `h` may
// already be overwritten when this returns false.
bool parseSize(const char* s, int& w, int& h) {
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    auto a = std::from_chars(s, x, w);
    auto b = std::from_chars(x + 1, x + 1 + std::strlen(x + 1), h);
    // from_chars reads a minus sign into an int, so the lower bound is also what refuses negative
    // sizes. The error text for --size repeats these bounds and has to change with them.
    return a.ec == std::errc() && a.ptr == x && b.ec == std::errc() && *b.ptr == '\0' && w >= 100 && h >= 100 &&
           w <= 8192 && h <= 8192;
}
}  // namespace

const char* usageText() {
    return "usage:\n"
           "  tumbo                                   play in a window\n"
           "  tumbo --size WxH                        screen shape in pixels (default 1080x1920)\n"
           "  tumbo --prefs PATH                      use this preferences file\n"
           "  tumbo --seed N                          random seed\n"
           "  tumbo --headless --script FILE          run a scenario script; exit 0 passed, 1 failed, 2 bad script\n"
           "  tumbo [--headless] --autoplay [--seconds S] [--seed N] [--report]\n"
           "                                          the game plays itself (S seconds of game time headless);\n"
           "                                          --report prints a JSON summary; --soak also fails\n"
           "                                          (exit 1) when play stalls, objects keep piling up or\n"
           "                                          the game names an operation its target lacks\n"
           "  tumbo --screenshot OUT.png [--seconds S] [--scene title|game]\n"
           "                                          play S seconds headless and save the frame as PNG\n"
           "  tumbo --screenshot OUT.png --rects R.json ...\n"
           "                                          also write where each picture and label sits on it\n"
           "  tumbo --headless --script F --rects DIR     the same for each of the script's screenshots\n"
           "                                          (screenshot NAME.png writes DIR/NAME.json)\n"
           "  tumbo --language TAG ...                the system's language as the game sees it (de, pt-BR...),\n"
           "                                          shown while the saved \"Language\" is 0 (headless: en)\n"
           "  tumbo [--autoplay] --record FILE        play in a window and write the play as a scenario\n"
           "                                          script that --headless --script replays and checks\n"
           "  tumbo --headless --autoplay --record FILE ...  the same for a headless autoplay\n"
           "  tumbo --server URL ...                  the score server for shared daily runs (\"\" for none;\n"
           "                                          unset, data/sharing.json names it)\n"
           "  tumbo --daily [YYYY-MM-DD] ...          the day's round (today's UTC date unless given), the\n"
           "                                          same for every player; with --record its recording\n"
           "                                          holds inputs only and ends at the game-over screen\n"
           "  tumbo --bench [--json] [--seconds S]    frame-cost report (logic and drawing) on a busy round,\n"
           "                                          S seconds of it (20); --json prints it as one JSON object\n"
           "  tumbo --start-report ...                with a window: once the first frame is presented, print\n"
           "                                          the start's phases to stderr as one JSON object\n"
           "  tumbo --hold S ...                      with a window: run S seconds of game time at once, as\n"
           "                                          --screenshot does, then hold that frame\n"
           "  tumbo --unpaced ...                     with a window: game time as fast as the machine allows,\n"
           "                                          the most steps a pass may run (5) before each frame drawn\n"
           "  tumbo --help                            this text\n";
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, std::string& error) {
    CommandLine c;
    bool script = false, autoplay = false, shot = false, bench = false, help = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--size") {
            const char* v = value("a size like 1080x1920");
            if (!v) return std::nullopt;
            if (!parseSize(v, c.width, c.height)) {
                error = std::string("--size: \"") + v + "\" is not a size like 1080x1920 (100 to 8192 pixels a side)";
                return std::nullopt;
            }
        } else if (a == "--prefs") {
            const char* v = value("a file path");
            if (!v) return std::nullopt;
            c.prefsPath = v;
            c.prefsGiven = true;
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return std::nullopt;
            if (!parseUnsigned(v, c.seed)) {
                error = std::string("--seed: \"") + v + "\" is not a whole number";
                return std::nullopt;
            }
            c.seedGiven = true;
        } else if (a == "--script") {
            const char* v = value("a script file");
            if (!v) return std::nullopt;
            c.script = v;
            script = true;
        } else if (a == "--daily") {
            c.daily = true;
            c.dailyDay = daily::todayUtc();
            // The date is optional: a next word that starts like one is it.
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') {
                const std::string d = argv[++i];
                if (!daily::parseDay(d, c.dailyDay)) {
                    error = "--daily: \"" + d + "\" is not a date like 2027-01-04";
                    return std::nullopt;
                }
            }
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--report") {
            c.report = true;
        } else if (a == "--soak") {
            c.soak = true;
        } else if (a == "--bench") {
            bench = true;
        } else if (a == "--json") {
            c.json = true;
        } else if (a == "--start-report") {
            c.startReport = true;
        } else if (a == "--screenshot") {
            const char* v = value("an output PNG path");
            if (!v) return std::nullopt;
            c.screenshot = v;
            shot = true;
        } else if (a == "--rects") {
            const char* v = value("an output JSON path");
            if (!v) return std::nullopt;
            c.rects = v;
        } else if (a == "--language") {
            const char* v = value("a language tag like de or pt-BR");
            if (!v) return std::nullopt;
            c.language = v;
            if (c.language.empty()) {
                error = "--language needs a language tag like de or pt-BR";
                return std::nullopt;
            }
        } else if (a == "--record") {
            const char* v = value("a file to write the script to");
            if (!v) return std::nullopt;
            c.record = v;
            if (c.record.empty()) {
                error = "--record needs a file path";
                return std::nullopt;
            }
        } else if (a == "--server") {
            const char* v = value("the score server's address (http://host:port, or \"\" for none)");
            if (!v) return std::nullopt;
            c.server = v;
        } else if (a == "--seconds") {
            const char* v = value("a number of seconds");
            if (!v) return std::nullopt;
            // NaN fails every comparison: only a finite number in range passes.
            if (!parseDouble(v, c.seconds) || !(c.seconds >= 0 && c.seconds <= 1e6)) {
                error = std::string("--seconds: \"") + v + "\" is not a number of seconds from 0 to 1000000";
                return std::nullopt;
            }
            c.secondsGiven = true;
        } else if (a == "--hold") {
            const char* v = value("a number of seconds");
            if (!v) return std::nullopt;
            if (!parseDouble(v, c.hold) || !(c.hold >= 0 && c.hold <= 3600)) {
                error = std::string("--hold: \"") + v + "\" is not a number of seconds from 0 to 3600";
                return std::nullopt;
            }
            c.holdGiven = true;
        } else if (a == "--unpaced") {
            c.unpaced = true;
        } else if (a == "--scene") {
            const char* v = value("title or game");
            if (!v) return std::nullopt;
            c.scene = v;
            if (c.scene != "title" && c.scene != "game") {
                error = "--scene: \"" + c.scene + "\" is not title or game";
                return std::nullopt;
            }
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    int modes = script + autoplay + shot + bench;
    if (help) {
        c.mode = CommandLine::Mode::Help;
        return c;
    }
    if (modes > 1) {
        error = "choose one of --script, --autoplay, --screenshot and --bench";
        return std::nullopt;
    }
    if ((c.report || c.soak) && !autoplay) {
        error = std::string(c.report ? "--report" : "--soak") + " goes with --autoplay";
        return std::nullopt;
    }
    if (c.json && !bench) {
        error = "--json goes with --bench";
        return std::nullopt;
    }
    if (c.startReport && (c.headless || modes > (autoplay ? 1 : 0))) {
        error = "--start-report times the start of a window: tumbo --start-report or tumbo --autoplay --start-report";
        return std::nullopt;
    }
    if (!c.rects.empty() && !shot && !script) {
        error = "--rects goes with --screenshot or --script";
        return std::nullopt;
    }
    if (c.holdGiven && (c.headless || modes > 0 || !c.record.empty())) {
        error = "--hold stops a window at a game time: tumbo --hold S";
        return std::nullopt;
    }
    if (c.unpaced && (c.headless || c.holdGiven || modes > (autoplay ? 1 : 0))) {
        error = "--unpaced runs a window's steps without waiting: tumbo --unpaced or tumbo --autoplay --unpaced";
        return std::nullopt;
    }
    if (script && !c.headless) {
        error = "--script runs headless: add --headless";
        return std::nullopt;
    }
    if (!c.record.empty() && (modes > (autoplay ? 1 : 0) || (c.headless && !autoplay))) {
        error = "--record writes play: tumbo --record FILE or tumbo [--headless] --autoplay --record FILE";
        return std::nullopt;
    }
    if (c.daily && (script || shot || bench || c.seedGiven || c.holdGiven)) {
        error = "--daily plays the day's round on its own seed: in a window or with --autoplay, without --seed";
        return std::nullopt;
    }
    if (script)
        c.mode = CommandLine::Mode::Script;
    else if (autoplay)
        c.mode = CommandLine::Mode::Autoplay;
    else if (bench)
        c.mode = CommandLine::Mode::Bench;
    else if (shot)
        c.mode = CommandLine::Mode::Screenshot;
    else if (c.headless) {
        error = "--headless needs --script or --autoplay";
        return std::nullopt;
    }
    return c;
}
