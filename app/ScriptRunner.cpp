#include "app/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <type_traits>
#include <variant>

#include "app/GameHost.h"
#include "platform/Renderer.h"
#include "platform/Services.h"
#include "platform/StaticFields.h"
#include "platform/WrongOperation.h"
#include "round/SavedKeys.h"

namespace {

// ---------------------------------------------------------------- words and numbers

// An integer with at most one sign. Past a plus, from_chars would read "+-5"
// as -5, which the lines' own conversions (stoll) then refuse by throwing.
bool parseInt(const std::string& s, long long& v) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+' && ++b != e && *b == '-') return false;
    auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e;
}

// A decimal number: an optional sign, digits with an optional point, an
// optional exponent. Checked by hand and converted with strtod, which every
// C++ library we build with has for doubles (not all have from_chars).
bool parseReal(const std::string& s, double& v) {
    std::size_t i = 0, n = s.size();
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - start;
    };
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < n && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    v = std::strtod(s.c_str(), nullptr);
    return std::isfinite(v);
}

// An integer that fits the game's int.
bool isInt(const std::string& s) {
    long long v;
    return parseInt(s, v) && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool isReal(const std::string& s) {
    double v;
    return parseReal(s, v);
}

double real(const std::string& s) {
    double v = 0;
    parseReal(s, v);
    return v;
}

bool isOperator(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Limits of what a script may ask for. Longer runs are typing errors that
// would keep the suite busy for hours.
constexpr double MaxWaitSeconds = 86400;       // a day of game time
constexpr long long MaxFrames = 86400LL * 60;  // a day of game time at 60 frames a second
constexpr size_t MaxLineLength = 4096;

// A text for a message, cut to `most` characters.
std::string cut(const std::string& s, size_t most) { return s.size() <= most ? s : s.substr(0, most - 3) + "..."; }

// Integers print without a decimal point, reals with up to six significant digits.
std::string fmt(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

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

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// ---------------------------------------------------------------- per-verb checks

using Args = std::vector<std::string>;

// "" when the argument is a number (an integer if `integer`), else what is wrong.
std::string numberError(const std::string& a, bool integer = false) {
    if (integer ? isInt(a) : isReal(a)) return "";
    return inQuotes(a) + (integer ? " is not an integer" : " is not a number");
}

std::string firstNumberError(const Args& a, size_t from, bool integer = false) {
    for (size_t i = from; i < a.size(); ++i)
        if (std::string e = numberError(a[i], integer); !e.empty()) return e;
    return "";
}

// A number the game keeps as a float (a place, a saved real, a draw, a field):
// one past a float's range would arrive as infinity.
std::string floatError(const std::string& a) {
    if (std::string e = numberError(a); !e.empty()) return e;
    if (std::fabs(real(a)) > std::numeric_limits<float>::max()) return inQuotes(a) + " is too large for the game";
    return "";
}

std::string firstFloatError(const Args& a, size_t from) {
    for (size_t i = from; i < a.size(); ++i)
        if (std::string e = floatError(a[i]); !e.empty()) return e;
    return "";
}

// A class-wide field by its name; "Appear.x" also names Appear's own field "x".
const StaticFieldPtr* findStatic(StaticFields& fields, const std::string& name) {
    if (const StaticFieldPtr* p = fields.find(name)) return p;
    const std::string own = "Appear.";
    if (name.rfind(own, 0) == 0) return fields.find(name.substr(own.size()));
    return nullptr;
}

std::string operatorError(const std::string& op) {
    return isOperator(op) ? "" : inQuotes(op) + " is not an operator (== != < <= > >=)";
}

bool keyIsInt(const std::string& key, const std::string& value) {
    if (const SavedKey* k = findSavedKey(key)) return k->type == KeyType::Int;
    return value.find('.') == std::string::npos;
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

// "YYYY-MM-DD" to a day number.
bool parseDate(const std::string& s, int& day) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    int y = std::stoi(s.substr(0, 4)), mo = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1]) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return false;
    day = dayNumber(y, mo, d);
    return true;
}

bool parseClock(const std::string& s, int& h, int& m) {
    size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || s.size() - colon - 1 != 2) return false;
    long long hh, mm;
    if (!parseInt(s.substr(0, colon), hh) || !parseInt(s.substr(colon + 1), mm)) return false;
    if (s[0] == '+' || s[colon + 1] == '+' || hh < 0 || hh > 23 || mm < 0 || mm > 59) return false;
    h = static_cast<int>(hh);
    m = static_cast<int>(mm);
    return true;
}

std::string checkClock(const Args& a) {
    int h, m, d;
    if (a.size() == 2 && !parseDate(a[0], d)) return inQuotes(a[0]) + " is not a date like 2026-12-24";
    return parseClock(a.back(), h, m) ? "" : inQuotes(a.back()) + " is not a time like 10:05";
}

std::string checkPref(const Args& a) {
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

std::string checkNonNegative(const std::string& a, bool integer) {
    if (std::string e = numberError(a, integer); !e.empty()) return e;
    if (real(a) < 0) return inQuotes(a) + " is negative";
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
    // A script is checked before any world runs it: a set of its own gives the fields' types.
    StaticFields types;
    const StaticFieldPtr* f = findStatic(types, a[0]);
    if (!f) return "";
    const bool three = a.size() == 4;
    return std::visit(
        [&](auto* p) -> std::string {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Vec3>) {
                return three ? firstFloatError(a, 1) : a[0] + " is a vector: give three numbers";
            } else {
                if (three) return a[0] + " holds one number, not three";
                if constexpr (std::is_same_v<T, float>)
                    return floatError(a[1]);
                else if constexpr (std::is_same_v<T, int>)
                    return isInt(a[1]) ? "" : a[0] + " holds an integer, not " + inQuotes(a[1]);
                else
                    return a[1] == "0" || a[1] == "1" ? "" : a[0] + " is a flag: give 0 or 1";
            }
        },
        *f);
}

struct ExpectRule {
    size_t minArgs, maxArgs;  // counted after the kind
    const char* usage;
    std::function<std::string(const Args&)> check;  // args after the kind
};

const std::map<std::string, ExpectRule>& expectRules() {
    static const std::map<std::string, ExpectRule> rules = {
        {"pref",
         {3, 3, "expect pref KEY OP VALUE",
          [](const Args& a) {
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"state",
         {3, 3, "expect state NAME OP VALUE",
          [](const Args& a) {
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"exists", {1, 1, "expect exists NAME", nullptr}},
        {"missing", {1, 1, "expect missing NAME", nullptr}},
        {"shown", {1, 1, "expect shown NAME", nullptr}},
        {"hidden", {1, 1, "expect hidden NAME", nullptr}},
        {"count",
         {3, 3, "expect count NAME OP N",
          [](const Args& a) {
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return checkNonNegative(a[2], true);
          }}},
        {"text",
         {3, 3, "expect text NAME == \"TEXT\"",
          [](const Args& a) {
              if (a[1] != "==" && a[1] != "!=") return inQuotes(a[1]) + " is not == or != (texts)";
              return std::string();
          }}},
        {"scale",
         {4, 5, "expect scale NAME X Y Z [TOLERANCE]",
          [](const Args& a) {
              if (std::string e = firstNumberError(a, 1); !e.empty()) return e;
              return a.size() == 5 ? checkNonNegative(a[4], false) : "";
          }}},
        {"localpos",
         {4, 5, "expect localpos NAME X Y Z [TOLERANCE]",
          [](const Args& a) {
              if (std::string e = firstNumberError(a, 1); !e.empty()) return e;
              return a.size() == 5 ? checkNonNegative(a[4], false) : "";
          }}},
        {"picture", {2, 2, "expect picture NAME PICTURE", nullptr}},
        {"pos",
         {3, 4, "expect pos NAME X Y [TOLERANCE]",
          [](const Args& a) {
              if (std::string e = firstNumberError(a, 1); !e.empty()) return e;
              return a.size() == 4 ? checkNonNegative(a[3], false) : "";
          }}},
        {"color",
         {5, 5, "expect color NAME R G B A",
          [](const Args& a) {
              for (size_t i = 1; i < a.size(); ++i) {
                  if (std::string e = numberError(a[i]); !e.empty()) return e;
                  if (real(a[i]) < 0 || real(a[i]) > 255) return inQuotes(a[i]) + " is not within 0..255";
              }
              return std::string();
          }}},
        {"fill",
         {3, 3, "expect fill NAME OP VALUE",
          [](const Args& a) {
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"timescale",
         {2, 2, "expect timescale OP VALUE",
          [](const Args& a) {
              if (std::string e = operatorError(a[0]); !e.empty()) return e;
              return numberError(a[1]);
          }}},
        {"opened",
         {1, 2, "expect opened [starts|contains] \"URL\"",
          [](const Args& a) {
              if (a.size() == 2 && a[0] != "starts" && a[0] != "contains")
                  return inQuotes(a[0]) + " is not starts or contains";
              return std::string();
          }}},
        {"clock",
         {2, 2, "expect clock OP SECONDS",
          [](const Args& a) {
              if (std::string e = operatorError(a[0]); !e.empty()) return e;
              return numberError(a[1]);
          }}},
        {"ad",
         {3, 3, "expect ad shows OP N",
          [](const Args& a) {
              if (a[0] != "shows") return inQuotes(a[0]) + " is not shows";
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"sound",
         {1, 1, "expect sound on|paused",
          [](const Args& a) {
              return a[0] == "on" || a[0] == "paused" ? "" : inQuotes(a[0]) + " is not on or paused";
          }}},
    };
    return rules;
}

std::string checkExpect(const Args& a) {
    auto& rules = expectRules();
    auto it = rules.find(a[0]);
    if (it == rules.end()) return "unknown check " + inQuotes(a[0]);
    Args rest(a.begin() + 1, a.end());
    const ExpectRule& r = it->second;
    if (rest.size() < r.minArgs || rest.size() > r.maxArgs) return std::string("usage: ") + r.usage;
    return r.check ? r.check(rest) : "";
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
        {"end", {0, 0, "end", nullptr, true}},
        {"size", {1, 1, "size WIDTHxHEIGHT", checkSize, true}},
        {"seed", {1, 1, "seed N", checkSeed, true}},
        {"clock", {1, 2, "clock [YYYY-MM-DD] HH:MM", checkClock, true}},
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
        {"expect", {1, Many, "expect KIND ...", checkExpect, false}},
        {"dump", {0, 0, "dump", nullptr, false}},
        {"screenshot", {1, 1, "screenshot FILE", nullptr, false}},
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
    if (sceneSeen && (c.verb == "size" || c.verb == "seed")) return c.verb + " must come before the first scene";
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
    bool sceneSeen = false;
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
        if (c.verb == "expect") ++result.checks;
        if (c.verb == "scene") sceneSeen = true;
        if (c.verb == "pref") keysSet.insert(c.args[0]);
        result.commands.push_back(std::move(c));
    }
    return result;
}

namespace {

// ---------------------------------------------------------------- running

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr double RealTolerance = 1e-4;
constexpr double PlaceTolerance = 1e-3;

bool compare(double actual, const std::string& op, double expected, bool reals) {
    double tol = reals ? RealTolerance : 0;
    bool eq = std::abs(actual - expected) <= tol;
    if (op == "==") return eq;
    if (op == "!=") return !eq;
    if (op == "<") return actual < expected && !eq;
    if (op == "<=") return actual < expected || eq;
    if (op == ">") return actual > expected && !eq;
    return actual > expected || eq;  // ">="
}

nlohmann::json jsonNumber(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return static_cast<long long>(v);
    return std::stod(fmt(v));
}

nlohmann::json jsonVec(Vec3 v) { return {jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)}; }

std::string vecText(Vec3 v) { return "(" + fmt(v.x) + ", " + fmt(v.y) + ", " + fmt(v.z) + ")"; }

class ScriptRun {
public:
    ScriptRun(std::string path, const ScriptOptions& o, std::ostream& out) : path_(std::move(path)), out_(out) {
        hostOptions_.prefsPath = o.prefsPath;
        hostOptions_.width = o.width;
        hostOptions_.height = o.height;
        hostOptions_.seed = o.seed;
        hostOptions_.argv0 = o.argv0;
        hostOptions_.savesOnFrameTime = true;
        frameLimit_ = o.frameLimit;
    }

    int run(const ParseResult& script) {
        for (const ScriptCommand& c : script.commands) {
            if (c.verb == "recording" || c.verb == "end") continue;  // marks of the file, nothing to run
            if (c.verb == "expect") {
                std::string failure = expect(c);
                if (failure.empty()) {
                    ++passed_;
                } else {
                    ++failed_;
                    report(c, failure);
                }
                continue;
            }
            std::string error = execute(c);
            if (aborted_) return 2;
            if (!error.empty()) {
                ++commandErrors_;
                report(c, error);
            }
            if (outOfFrames_) {
                ++commandErrors_;
                report(c, "stopped at the limit of " + std::to_string(frameLimit_) + " frames");
                break;
            }
        }
        if (host_) host_->prefs().flush();
        // A script that passes must have checked something: a recording cut
        // short, or a script without checks, would otherwise pass on nothing.
        if (script.recording && !script.ended) {
            ++failed_;
            out_ << path_
                 << ": the recording has no closing end line: it was cut short, and the state its run "
                    "ended in is not checked\n";
        } else if (script.checks == 0) {
            ++failed_;
            out_ << path_ << ": the script has no expect lines: it checks nothing\n";
        }
        out_ << passed_ << " passed, " << failed_ << " failed\n";
        if (commandErrors_) out_ << commandErrors_ << (commandErrors_ == 1 ? " command" : " commands") << " failed\n";
        return failed_ || commandErrors_ ? 1 : 0;
    }

private:
    void report(const ScriptCommand& c, const std::string& what) {
        out_ << path_ << ":" << c.line << ": " << c.text << ": " << what << "\n";
    }

    World& world() { return host_->world(); }

    // ---- setup and scenes

    bool startHost() {
        host_ = std::make_unique<GameHost>(hostOptions_);
        auto errors = host_->load();
        if (!errors.empty()) {
            for (const std::string& e : errors) out_ << e << "\n";
            out_ << path_ << ": the game data failed to load\n";
            aborted_ = true;
            return false;
        }
        if (!host_->prefsMessage().empty()) out_ << host_->prefsMessage() << "\n";
        // A script decides what the video service's "is ready" answers: yes unless it says otherwise.
        host_->video().readyAnswer = true;
        if (clock_) host_->fixedClock()->set(clock_->first, clock_->second);
        if (clockDay_) host_->fixedClock()->setDay(*clockDay_);
        // Store writes, queued draws and fields set before the host existed, in order.
        for (const ScriptCommand* c : pending_)
            if (std::string e = execute(*c); !e.empty()) {
                ++commandErrors_;
                report(*c, e);
            }
        pending_.clear();
        return true;
    }

    std::string scene(const std::string& name) {
        if (!host_ && !startHost()) return "";
        if (!host_->loadScene(name)) return "no scene " + inQuotes(name);
        return "";
    }

    std::string pref(const Args& a) {
        Prefs& p = host_->prefs();
        if (keyIsInt(a[0], a[1]))
            p.setInt(a[0], static_cast<int>(std::stoll(a[1])));
        else
            p.setFloat(a[0], static_cast<float>(real(a[1])));
        return "";
    }

    std::string queue(const Args& a) {
        for (size_t i = 1; i < a.size(); ++i) {
            if (a[0] == "int")
                world().random().queueInt(static_cast<int>(std::stoll(a[i])));
            else
                world().random().queueReal(static_cast<float>(real(a[i])));
        }
        return "";
    }

    std::string set(const Args& a) {
        const StaticFieldPtr* f = findStatic(world().staticFields(), a[0]);
        if (!f) return "no shared field " + inQuotes(a[0]);
        return std::visit(
            [&](auto* p) -> std::string {
                using T = std::remove_pointer_t<decltype(p)>;
                // The parser matched the value to the field (checkSet).
                if constexpr (std::is_same_v<T, Vec3>)
                    *p = Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])),
                              static_cast<float>(real(a[3])));
                else if constexpr (std::is_same_v<T, float>)
                    *p = static_cast<float>(real(a[1]));
                else if constexpr (std::is_same_v<T, int>)
                    *p = static_cast<int>(std::stoll(a[1]));
                else
                    *p = a[1] == "1";
                return "";
            },
            *f);
    }

    // ---- frames and the pointer

    void frames(long n) {
        for (long i = 0; i < n; ++i) {
            if (frameLimit_ > 0 && framesRun_ >= frameLimit_) {
                outOfFrames_ = true;
                return;
            }
            host_->frame(FrameSeconds);
            ++framesRun_;
        }
    }

    // Where a touch on the object lands: its trigger centre when the trigger is
    // moved off the object, else its position.
    void screenPoint(const GameObject& o, float& x, float& y) {
        Vec3 p = o.position();
        if (o.trigger && !(o.trigger->offset == Vec3{}))
            if (auto shape = o.worldTrigger()) p = shape->center;
        world().worldToScreen(p, x, y);
    }

    void tapAt(float x, float y) {
        world().pointerDown(x, y);
        frames(1);
        world().pointerUp(x, y);
        frames(1);
    }

    std::string drag(const Args& a) {
        GameObject* o = world().find(a[0]);
        if (!o) return "no object " + inQuotes(a[0]);
        float x0, y0, x1, y1;
        screenPoint(*o, x0, y0);
        world().worldToScreen(Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])), 0), x1, y1);
        world().pointerDown(x0, y0);
        frames(1);
        long steps = std::max(1L, std::lround(real(a[3]) * 60));
        for (long i = 1; i <= steps && !outOfFrames_; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            world().pointerMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            frames(1);
        }
        world().pointerUp(x1, y1);
        frames(1);
        return "";
    }

    std::string call(const Args& a) {
        GameObject* o = nullptr;
        if (a[0] == "@round") {
            o = host_->roundController();
            if (!o) return "no round controller (the game scene is not running)";
        } else if (a[0].size() > 1 && a[0][0] == '@') {
            // The first active object, in creation order, carrying that component.
            const std::string cls = a[0].substr(1);
            for (GameObject* g : world().objects()) {
                if (!g->activeInHierarchy()) continue;
                for (const auto& c : g->components())
                    if (c->type().name == cls) {
                        o = g;
                        break;
                    }
                if (o) break;
            }
            if (!o) return "no active object carries " + cls;
        } else {
            o = world().find(a[0]);
            if (!o) return "no object " + inQuotes(a[0]);
        }
        // A script naming an operation the object lacks is the script's error, not the game's.
        if (!o->componentWithOp(a[1])) return "no operation " + a[1] + " on " + a[0];
        world().invoke(o, a[1]);
        return "";
    }

    std::string ad(const Args& a) {
        BuiltInRewardedVideo& v = host_->video();
        if (a[0] == "ready") {
            // auto: the service answers by itself, as in a window (not while a
            // video shows, nor for a moment after one).
            if (a[1] == "auto")
                v.readyAnswer.reset();
            else
                v.readyAnswer = a[1] == "1";
            return "";
        }
        VideoResult r = a[1] == "finished"  ? VideoResult::Finished
                        : a[1] == "skipped" ? VideoResult::Skipped
                                            : VideoResult::Failed;
        return v.endVideo(r) ? "" : "no video is being shown";
    }

    std::string spawn(const Args& a) {
        GameObject* o = world().instantiate(a[0]);
        if (!o) return "no template " + inQuotes(a[0]);
        o->localPosition = Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])), -1);
        return "";
    }

    std::string execute(const ScriptCommand& c) {
        const Args& a = c.args;
        const std::string& v = c.verb;
        if (!host_) {
            // Only setup lines come before the first scene (the parser makes sure).
            if (v == "size") {
                size_t x = a[0].find('x');
                hostOptions_.width = std::stoi(a[0].substr(0, x));
                hostOptions_.height = std::stoi(a[0].substr(x + 1));
            } else if (v == "seed") {
                hostOptions_.seed = static_cast<unsigned>(std::stoull(a[0]));
            } else if (v == "clock") {
                setClock(a);
            } else if (v == "scene") {
                return scene(a[0]);
            } else {
                pending_.push_back(&c);
            }
            return "";
        }
        if (v == "clock") {
            setClock(a);
            return "";
        }
        if (v == "scene") return scene(a[0]);
        if (v == "pref") return pref(a);
        if (v == "queue") return queue(a);
        if (v == "set") return set(a);
        if (v == "wait") {
            frames(std::lround(real(a[0]) * 60));
            return "";
        }
        if (v == "frames") {
            frames(std::stol(a[0]));
            return "";
        }
        if (v == "tap" || v == "press") {
            GameObject* o = world().find(a[0]);
            if (!o) return "no object " + inQuotes(a[0]);
            float x, y;
            screenPoint(*o, x, y);
            if (v == "tap") {
                tapAt(x, y);
            } else {
                world().pointerDown(x, y);
                frames(1);
            }
            return "";
        }
        if (v == "tapat") {
            float x, y;
            world().worldToScreen(Vec3(static_cast<float>(real(a[0])), static_cast<float>(real(a[1])), 0), x, y);
            tapAt(x, y);
            return "";
        }
        if (v == "release") {
            float x, y;
            world().pointerScreen(x, y);
            world().pointerUp(x, y);
            frames(1);
            return "";
        }
        if (v == "drag") return drag(a);
        if (v == "call") return call(a);
        if (v == "spawn") return spawn(a);
        if (v == "dump") {
            printDump(dump());
            return "";
        }
        if (v == "screenshot") return saveScreenshot(world(), host_->roots().pictures, a[0]);
        if (v == "focus") {
            host_->setAway(a[0] == "lost");
            return "";
        }
        if (v == "ad") return ad(a);
        if (v == "pointer") {
            // A raw pointer event at a world point, for the next frame; no frame runs.
            float x, y;
            world().worldToScreen(Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])), 0), x, y);
            if (a[0] == "down")
                world().pointerDown(x, y);
            else if (a[0] == "move")
                world().pointerMove(x, y);
            else
                world().pointerUp(x, y);
            return "";
        }
        if (v == "answer") {
            if (a[0] == "url")
                host_->recordedUrls()->handlerPresent = a[1] == "1";
            else
                host_->recordedClipboard()->works = a[1] == "1";
            return "";
        }
        return "cannot run " + inQuotes(v);  // the parser knows every verb; kept for safety
    }

    // ---- checks: "" when the check holds, else what was found

    std::string compareNumbers(double actual, const std::string& op, const std::string& expected, bool reals,
                               const std::string& note = "") {
        if (compare(actual, op, real(expected), reals)) return "";
        return "actual " + fmt(actual) + note;
    }

    std::string expect(const ScriptCommand& c) {
        const std::string& kind = c.args[0];
        const Args a(c.args.begin() + 1, c.args.end());
        if (kind == "pref") return expectPref(a);
        if (kind == "state") return expectState(a);
        if (kind == "timescale") return compareNumbers(world().timeScale(), a[0], a[1], true);
        if (kind == "clock") return compareNumbers(world().time(), a[0], a[1], true);
        if (kind == "ad") return compareNumbers(host_->video().shows(), a[1], a[2], false);
        if (kind == "sound") {
            bool paused = host_->mixer().paused();
            return paused == (a[0] == "paused") ? "" : std::string("actual ") + (paused ? "paused" : "on");
        }
        if (kind == "opened") {
            const auto& urls = host_->recordedUrls()->opened;
            if (urls.empty()) return "actual: no address opened";
            const std::string& last = urls.back();
            bool ok = a.size() == 1      ? last == a[0]
                      : a[0] == "starts" ? last.rfind(a[1], 0) == 0
                                         : last.find(a[1]) != std::string::npos;
            return ok ? "" : "actual " + inQuotes(last);
        }
        if (kind == "count")
            return compareNumbers(static_cast<double>(world().findAll(a[0]).size()), a[1], a[2], false);
        if (kind == "exists" || kind == "missing" || kind == "shown" || kind == "hidden")
            return expectPresence(kind, a[0]);

        GameObject* o = world().find(a[0]);
        if (!o) return "no object " + inQuotes(a[0]);
        if (kind == "text") {
            if (!o->label) return a[0] + " has no text";
            bool same = o->label->text == a[2];
            return same == (a[1] == "==") ? "" : "actual " + inQuotes(o->label->text);
        }
        if (kind == "picture") {
            if (!o->sprite) return a[0] + " has no picture";
            return o->sprite->picture == a[1] ? "" : "actual " + inQuotes(o->sprite->picture);
        }
        if (kind == "localpos") {
            const Vec3 v = o->localPosition;
            double tol = a.size() > 4 ? real(a[4]) : PlaceTolerance;
            const float got[3] = {v.x, v.y, v.z};
            for (size_t i = 0; i < 3; ++i)
                if (std::abs(got[i] - real(a[i + 1])) > tol) return "actual " + vecText(v);
            return "";
        }
        if (kind == "scale" || kind == "pos") {
            bool scale = kind == "scale";
            Vec3 v = scale ? o->localScale : o->position();
            size_t n = scale ? 3 : 2;
            double tol = a.size() > n + 1 ? real(a[n + 1]) : PlaceTolerance;
            const float got[3] = {v.x, v.y, v.z};
            for (size_t i = 0; i < n; ++i)
                if (std::abs(got[i] - real(a[i + 1])) > tol)
                    return "actual " + (scale ? vecText(v) : "(" + fmt(v.x) + ", " + fmt(v.y) + ")");
            return "";
        }
        if (kind == "fill") {
            if (!o->sprite) return a[0] + " has no picture";
            return compareNumbers(o->sprite->fillAmount, a[1], a[2], true);
        }
        if (kind == "color") {
            Color col;
            if (o->sprite)
                col = o->sprite->color;
            else if (o->label)
                col = o->label->color;
            else
                return a[0] + " has no picture or text";
            const float got[4] = {col.r * 255, col.g * 255, col.b * 255, col.a * 255};
            for (size_t i = 0; i < 4; ++i)
                if (std::abs(got[i] - real(a[i + 1])) > 1.0 + 1e-3)
                    return "actual " + fmt(std::lround(got[0])) + " " + fmt(std::lround(got[1])) + " " +
                           fmt(std::lround(got[2])) + " " + fmt(std::lround(got[3]));
            return "";
        }
        return "unknown check " + inQuotes(kind);  // the parser knows every check
    }

    std::string expectPref(const Args& a) {
        Prefs& p = host_->prefs();
        std::string note = p.hasKey(a[0]) ? "" : " (not set)";
        if (keyIsInt(a[0], a[2])) return compareNumbers(p.getInt(a[0]), a[1], a[2], false, note);
        return compareNumbers(p.getFloat(a[0]), a[1], a[2], true, note);
    }

    std::string expectState(const Args& a) {
        const StaticFieldPtr* f = findStatic(world().staticFields(), a[0]);
        if (!f) return "no shared field " + inQuotes(a[0]);
        return std::visit(
            [&](auto* p) -> std::string {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, Vec3>)
                    return a[0] + " is a vector " + vecText(*p) + " and cannot be compared with " + a[1];
                else
                    return compareNumbers(static_cast<double>(*p), a[1], a[2], std::is_same_v<T, float>);
            },
            *f);
    }

    // exists / missing: an active object of that name. shown: active with scale x
    // not 0. hidden: an object of that name (active or not) that is not shown.
    std::string expectPresence(const std::string& kind, const std::string& name) {
        GameObject* active = world().find(name);
        GameObject* any = active ? active : world().findAny(name);
        auto describe = [&]() -> std::string {
            if (!any) return "actual: not there";
            if (!active) return "actual: there but inactive";
            if (kind == "missing") return "actual: there and active";
            if (active->localScale.x == 0) return "actual: active with scale x 0";
            return "actual: shown";
        };
        bool shown = active && active->localScale.x != 0;
        bool holds = kind == "exists"    ? active != nullptr
                     : kind == "missing" ? active == nullptr
                     : kind == "shown"   ? shown
                                         : any && !shown;
        return holds ? "" : describe();
    }

    nlohmann::json dump() {
        World& w = world();
        nlohmann::json j;
        j["scene"] = w.currentScene();
        j["time"] = jsonNumber(w.time());
        j["realTime"] = jsonNumber(w.realTime());
        j["frame"] = w.frameCount();
        j["timescale"] = jsonNumber(w.timeScale());
        nlohmann::json state = nlohmann::json::object();
        for (const auto& [name, ptr] : w.staticFields().all())
            std::visit(
                [&, n = name](auto* p) {
                    using T = std::remove_pointer_t<decltype(p)>;
                    if constexpr (std::is_same_v<T, Vec3>)
                        state[n] = jsonVec(*p);
                    else if constexpr (std::is_same_v<T, bool>)
                        state[n] = *p ? 1 : 0;
                    else
                        state[n] = jsonNumber(*p);
                },
                ptr);
        j["state"] = state;
        nlohmann::json prefs = nlohmann::json::object();
        Prefs& p = host_->prefs();
        for (const SavedKey& k : keys::all) {
            std::string key(k.name);
            if (!p.hasKey(key)) continue;
            prefs[key] = k.type == KeyType::Int ? nlohmann::json(p.getInt(key)) : jsonNumber(p.getFloat(key));
        }
        j["prefs"] = prefs;
        nlohmann::json objects = nlohmann::json::array();
        for (const GameObject* o : w.objects()) {
            nlohmann::json e = {{"name", o->name},
                                {"active", o->activeInHierarchy()},
                                {"position", jsonVec(o->position())},
                                {"scale", jsonVec(o->localScale)}};
            if (o->label) e["text"] = o->label->text;
            objects.push_back(std::move(e));
        }
        j["objects"] = std::move(objects);
        return j;
    }

    // One field per line and one object per line: readable and still JSON.
    void printDump(const nlohmann::json& j) {
        out_ << "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out_ << "  " << nlohmann::json(it.key()).dump() << ": ";
            if (it.value().is_array() && !it.value().empty()) {
                out_ << "[\n";
                for (size_t k = 0; k < it.value().size(); ++k)
                    out_ << "    " << it.value()[k].dump() << (k + 1 < it.value().size() ? ",\n" : "\n");
                out_ << "  ]";
            } else {
                out_ << it.value().dump();
            }
            out_ << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out_ << "}\n";
    }

    std::string path_;
    std::ostream& out_;
    HostOptions hostOptions_;
    std::optional<std::pair<int, int>> clock_;
    std::optional<int> clockDay_;

    // clock [YYYY-MM-DD] HH:MM: the date stays as it was when left out.
    void setClock(const Args& a) {
        int h = 0, m = 0, d = 0;
        parseClock(a.back(), h, m);
        if (a.size() == 2 && parseDate(a[0], d)) clockDay_ = d;
        clock_ = {h, m};
        if (host_) {
            host_->fixedClock()->set(h, m);
            if (clockDay_) host_->fixedClock()->setDay(*clockDay_);
        }
    }
    std::vector<const ScriptCommand*> pending_;
    std::unique_ptr<GameHost> host_;
    int passed_ = 0, failed_ = 0, commandErrors_ = 0;
    bool aborted_ = false;
    long frameLimit_ = 0, framesRun_ = 0;
    bool outOfFrames_ = false;
};

}  // namespace

int runScript(const std::string& path, const ScriptOptions& options, std::ostream& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        out << path << ": cannot read the script: it is a folder\n";
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out << path << ": cannot read the script\n";
        return 2;
    }
    std::ostringstream text;
    if (in.peek() != std::ifstream::traits_type::eof() && !(text << in.rdbuf())) {
        out << path << ": cannot read the script\n";
        return 2;
    }
    ParseResult parsed = parseScript(text.str());
    if (!parsed.ok()) {
        out << path << ":" << parsed.errorLine << ": " << parsed.errorText << ": " << parsed.error << "\n";
        return 2;
    }
    return runParsedScript(parsed, path, options, out);
}

int runParsedScript(const ParseResult& script, const std::string& name, const ScriptOptions& options,
                    std::ostream& out) {
    // A scenario is a test: a wrong operation name in the game stops it, in every build.
    wrong_operation::setMode(wrong_operation::Mode::Fail);
    ScriptRun run(name, options, out);
    return run.run(script);
}
