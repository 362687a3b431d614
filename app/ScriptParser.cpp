#include "app/ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "app/KeyInput.h"
#include "app/ScriptChecks.h"
#include "app/ScriptFields.h"
#include "app/ScriptWords.h"
#include "common/SavedKeys.h"

using namespace script;

namespace {

// Limits of what a script may ask for. Longer runs are typing errors that
// would keep the suite busy for hours.
constexpr double MaxWaitSeconds = 86400;       // a day of game time
constexpr long long MaxFrames = 86400LL * 60;  // a day of game time at 60 frames a second
constexpr size_t MaxLineLength = 4096;

// Splits a line into words; a double-quoted word may hold spaces and `#`
// (\" and \\ inside quotes stand for " and \). `#` outside quotes starts a
// comment. `end` receives where the command text ends (before the comment).
std::string tokenize(const std::string& line, std::vector<std::string>& words, size_t& end) {
    size_t i = 0, n = line.size();
    end = n;
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            end = i;
            return "";
        } else if (c == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < n) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) d = line[i++];
                w += d;
            }
            if (!closed) return "unterminated quote";
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                return "a quoted word must be followed by a space";
            words.push_back(std::move(w));
        } else {
            std::string w;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                if (line[i] == '"') return "a quote in the middle of a word";
                w += line[i++];
            }
            words.push_back(std::move(w));
        }
    }
    return "";
}

std::string checkSize(const Args& a) {
    size_t x = a[0].find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(a[0].substr(0, x), w) || !parseInt(a[0].substr(x + 1), h) || w <= 0 ||
        h <= 0 || w > 100000 || h > 100000)
        return inQuotes(a[0]) + " is not a screen size like 1080x2280";
    return "";
}

std::string checkSeed(const Args& a) {
    long long v;
    if (!parseInt(a[0], v) || v < 0 || v > 0xFFFFFFFFLL) return inQuotes(a[0]) + " is not a seed (0 to 4294967295)";
    return "";
}

std::string checkClock(const Args& a) {
    int h, m, d;
    if (a.size() == 2 && !parseDate(a[0], d)) return inQuotes(a[0]) + " is not a date like 2026-12-24";
    return parseClock(a.back(), h, m) ? "" : inQuotes(a.back()) + " is not a time like 10:05";
}

// daily YYYY-MM-DD [data HASH]: the day's round; the hash names the data files it was played with.
std::string checkDaily(const Args& a) {
    int day = 0;
    if (!parseDate(a[0], day)) return inQuotes(a[0]) + " is not a date like 2027-01-04";
    if (a.size() == 1) return "";
    if (a.size() != 3 || a[1] != "data") return "usage: daily YYYY-MM-DD [data HASH]";
    const bool hex = a[2].size() == 64 && a[2].find_first_not_of("0123456789abcdef") == std::string::npos;
    return hex ? "" : inQuotes(a[2]) + " is not a data hash (64 hex digits)";
}

std::string checkPref(const Args& a) {
    if (keyIsText(a[0])) return "";
    if (std::string e = numberError(a[1]); !e.empty()) return e;
    if (!keyIsInt(a[0], a[1])) return floatError(a[1]);
    if (!isInt(a[1])) return a[0] + " holds an integer, not " + inQuotes(a[1]);
    return "";
}

// A scene by name or by index. Anything that starts like a number is an index,
// all digits and within an int: "1abc" is no scene 1.
std::string checkScene(const Args& a) {
    const std::string& s = a[0];
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (!digit(s[0]) && s[0] != '+' && s[0] != '-') return "";
    long long index = 0;
    if (!std::all_of(s.begin(), s.end(), digit) || !parseInt(s, index) || index > std::numeric_limits<int>::max())
        return inQuotes(s) + " is not a scene name or index (0 to 2147483647)";
    return "";
}

std::string checkSeconds(const std::string& a) {
    if (std::string e = checkNonNegative(a, false); !e.empty()) return e;
    if (real(a) > MaxWaitSeconds) return inQuotes(a) + " is too long: at most 86400 seconds (a day of game time)";
    return "";
}

std::string checkFrames(const std::string& a) {
    if (std::string e = checkNonNegative(a, true); !e.empty()) return e;
    long long n = 0;
    parseInt(a, n);
    if (n > MaxFrames)
        return inQuotes(a) + " is too many: at most " + std::to_string(MaxFrames) + " frames (a day of game time)";
    return "";
}

std::string checkQueue(const Args& a) {
    if (a[0] != "int" && a[0] != "real") return inQuotes(a[0]) + " is not int or real";
    return a[0] == "int" ? firstNumberError(a, 1, true) : firstFloatError(a, 1);
}

// The value must suit the field; a field that is not there is reported when the
// line runs, as any name the game lacks.
std::string checkSet(const Args& a) {
    if (a.size() != 2 && a.size() != 4) return "set takes a value, or three for a vector";
    if (std::string e = firstNumberError(a, 1); !e.empty()) return e;
    return fieldValueError(a);
}

struct VerbRule {
    size_t minArgs, maxArgs;
    const char* usage;
    std::function<std::string(const Args&)> check;
    bool setup;  // may come before the first scene
};

constexpr size_t Many = 1000000;

const std::map<std::string, VerbRule>& verbRules() {
    static const std::map<std::string, VerbRule> rules = {
        {"recording", {0, 0, "recording", nullptr, true}},
        // A score server that is there but never answers (no network), or one
        // that takes every run and ranks it third of a full board: what the
        // daily run's sharing shows.
        {"scores",
         {1, 1, "scores offline|answering",
          [](const Args& a) {
              return a[0] == "offline" || a[0] == "answering" ? "" : inQuotes(a[0]) + " is not offline or answering";
          },
          true}},
        // A desktop's keyboard: text typed, and the keys that end or mend it.
        {"type", {1, 1, "type \"TEXT\"", nullptr, false}},
        {"end", {0, 0, "end", nullptr, true}},
        {"size", {1, 1, "size WIDTHxHEIGHT", checkSize, true}},
        {"seed", {1, 1, "seed N", checkSeed, true}},
        {"daily", {1, 3, "daily YYYY-MM-DD [data HASH]", checkDaily, true}},
        {"clock", {1, 2, "clock [YYYY-MM-DD] HH:MM", checkClock, true}},
        {"speed",
         {1, 1, "speed 100|80|60",
          [](const Args& a) {
              int c = 0;
              return parseSpeed(a[0], c) ? "" : inQuotes(a[0]) + " is not a game speed (100, 80 or 60)";
          },
          true}},
        {"hand",
         {1, 1, "hand right|left",
          [](const Args& a) {
              return a[0] == "right" || a[0] == "left" ? "" : inQuotes(a[0]) + " is not right or left";
          },
          true}},
        {"pref", {2, 2, "pref KEY VALUE", checkPref, true}},
        {"scene", {1, 1, "scene NAME|INDEX", checkScene, true}},
        {"queue", {2, Many, "queue int|real VALUE...", checkQueue, true}},
        {"set", {2, 4, "set FIELD VALUE", checkSet, true}},
        {"wait", {1, 1, "wait SECONDS", [](const Args& a) { return checkSeconds(a[0]); }, false}},
        {"frames", {1, 1, "frames N", [](const Args& a) { return checkFrames(a[0]); }, false}},
        {"tap", {1, 1, "tap NAME", nullptr, false}},
        {"tapat", {2, 2, "tapat X Y", [](const Args& a) { return firstFloatError(a, 0); }, false}},
        {"press", {1, 1, "press NAME", nullptr, false}},
        {"release", {0, 0, "release", nullptr, false}},
        {"drag",
         {4, 4, "drag NAME X Y SECONDS",
          [](const Args& a) {
              if (std::string e = firstFloatError(Args(a.begin(), a.begin() + 3), 1); !e.empty()) return e;
              return checkSeconds(a[3]);
          },
          false}},
        {"call", {2, 2, "call NAME|@round|@CLASS OPERATION", nullptr, false}},
        {"spawn", {3, 3, "spawn TEMPLATE X Y", [](const Args& a) { return firstFloatError(a, 1); }, false}},
        {"expect", {1, Many, "expect KIND ...", expectLineError, false}},
        {"dump", {0, 0, "dump", nullptr, false}},
        {"screenshot", {1, 2, "screenshot FILE [RECTS]", nullptr, false}},
        {"pointer",
         {3, 3, "pointer down|move|up X Y",
          [](const Args& a) {
              if (a[0] != "down" && a[0] != "move" && a[0] != "up") return inQuotes(a[0]) + " is not down, move or up";
              return firstFloatError(a, 1);
          },
          false}},
        {"answer",
         {2, 2, "answer url|clipboard 0|1",
          [](const Args& a) {
              if (a[0] != "url" && a[0] != "clipboard") return inQuotes(a[0]) + " is not url or clipboard";
              return a[1] == "0" || a[1] == "1" ? "" : inQuotes(a[1]) + " is not 0 or 1";
          },
          true}},
        {"ad",
         {2, 2, "ad ready 0|1|auto / ad finish finished|skipped|failed",
          [](const Args& a) {
              if (a[0] == "ready")
                  return a[1] == "0" || a[1] == "1" || a[1] == "auto" ? "" : inQuotes(a[1]) + " is not 0, 1 or auto";
              if (a[0] == "finish")
                  return a[1] == "finished" || a[1] == "skipped" || a[1] == "failed"
                             ? ""
                             : inQuotes(a[1]) + " is not finished, skipped or failed";
              return inQuotes(a[0]) + " is not ready or finish";
          },
          true}},
        {"key",
         {1, 1, "key up|down|left|right|enter|space|escape|backspace",
          [](const Args& a) { return keyNamed(a[0]) ? "" : inQuotes(a[0]) + " is not a key the menus answer"; },
          false}},
        {"pad",
         {1, 1, "pad up|down|left|right|a|b",
          [](const Args& a) {
              return padButtonNamed(a[0]) ? "" : inQuotes(a[0]) + " is not a gamepad button the menus answer";
          },
          false}},
        {"focus",
         {1, 1, "focus lost|gained",
          [](const Args& a) {
              return a[0] == "lost" || a[0] == "gained" ? "" : inQuotes(a[0]) + " is not lost or gained";
          },
          false}},
    };
    return rules;
}

std::string checkCommand(const ScriptCommand& c, bool sceneSeen) {
    auto& rules = verbRules();
    auto it = rules.find(c.verb);
    if (it == rules.end()) return "unknown command " + inQuotes(c.verb);
    const VerbRule& r = it->second;
    if (c.args.size() < r.minArgs || c.args.size() > r.maxArgs) return std::string("usage: ") + r.usage;
    if (r.check)
        if (std::string e = r.check(c.args); !e.empty()) return e;
    if (!sceneSeen && !r.setup) return c.verb + " needs a scene line before it";
    if (sceneSeen &&
        (c.verb == "size" || c.verb == "seed" || c.verb == "daily" || c.verb == "speed" || c.verb == "hand"))
        return c.verb + " must come before the first scene";
    return "";
}

// A key the game never keeps reads 0 for ever, so `expect pref` on it would hold
// or fail whatever the game does: it is a misspelt key unless the script stored
// it itself on an earlier line.
std::string checkPrefKeyKnown(const ScriptCommand& c, const std::set<std::string>& keysSet) {
    if (c.verb != "expect" || c.args[0] != "pref") return "";
    const std::string& key = c.args[1];
    if (findSavedKey(key) || keysSet.count(key)) return "";
    return inQuotes(key) + " is not a saved key and no earlier pref line stores it";
}

}  // namespace

ParseResult parseScript(const std::string& text) {
    ParseResult result;
    std::istringstream in(text);
    std::string line;
    bool sceneSeen = false, seedSeen = false;
    std::set<std::string> keysSet;  // keys the script stores with `pref` lines so far
    for (int number = 1; std::getline(in, line); ++number) {
        ScriptCommand c;
        c.line = number;
        std::vector<std::string> words;
        size_t end = 0;
        std::string error;
        if (line.size() > MaxLineLength)
            error = "the line is " + std::to_string(line.size()) + " characters long (at most " +
                    std::to_string(MaxLineLength) + ")";
        else
            error = tokenize(line, words, end);
        c.text = trim(line.substr(0, end));
        if (error.empty() && words.empty()) continue;
        if (error.empty()) {
            c.verb = words[0];
            c.args.assign(words.begin() + 1, words.end());
            error = checkCommand(c, sceneSeen);
            if (error.empty()) error = checkPrefKeyKnown(c, keysSet);
            if (error.empty() && c.verb == "recording" && !result.commands.empty())
                error = "recording marks a file as a recording: it must be the first command";
            if (error.empty() && result.ended) error = "nothing may follow the closing end line";
            if (error.empty() && c.verb == "seed" && result.daily)
                error = "a daily run plays the day's seed: it takes no seed line";
            if (error.empty() && c.verb == "daily" && (seedSeen || result.daily))
                error = result.daily ? "a script plays one daily run"
                                     : "a daily run plays the day's seed: it follows no seed line";
        }
        if (!error.empty()) {
            // A recording's last line without its line end is where the writing stopped.
            if (result.recording && in.eof() && !text.empty() && text.back() != '\n')
                error += " (the recording was cut short in the middle of this line)";
            result.commands.clear();
            result.errorLine = number;
            // A message shows the start of a long line, and of a long word in it.
            result.errorText = cut(trim(line.substr(0, std::min(line.size(), MaxLineLength))), 80);
            result.error = cut(error, 160);
            return result;
        }
        if (c.verb == "recording") result.recording = true;
        if (c.verb == "end") result.ended = true;
        if (c.verb == "seed") seedSeen = true;
        if (c.verb == "daily") result.daily = true;
        if (c.verb == "expect") ++result.checks;
        if (c.verb == "scene") sceneSeen = true;
        if (c.verb == "pref") keysSet.insert(c.args[0]);
        result.commands.push_back(std::move(c));
    }
    return result;
}
