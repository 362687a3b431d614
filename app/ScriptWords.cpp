#include "app/ScriptWords.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/SavedKeys.h"
#include "common/Settings.h"
#include "platform/Services.h"

namespace script {

namespace {

bool isOperator(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

constexpr double RealTolerance = 1e-4;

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

}  // namespace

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

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// A text for a message, cut to `most` characters.
std::string cut(const std::string& s, size_t most) { return s.size() <= most ? s : s.substr(0, most - 3) + "..."; }

// Integers print without a decimal point, reals with up to six significant digits.
std::string fmt(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

nlohmann::json jsonNumber(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return static_cast<long long>(v);
    return std::stod(fmt(v));
}

nlohmann::json jsonVec(Vec3 v) { return {jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)}; }

std::string vecText(Vec3 v) { return "(" + fmt(v.x) + ", " + fmt(v.y) + ", " + fmt(v.z) + ")"; }

// "" when the argument is a number (an integer if `integer`), else what is wrong.
std::string numberError(const std::string& a, bool integer) {
    if (integer ? isInt(a) : isReal(a)) return "";
    return inQuotes(a) + (integer ? " is not an integer" : " is not a number");
}

std::string firstNumberError(const Args& a, size_t from, bool integer) {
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

std::string operatorError(const std::string& op) {
    return isOperator(op) ? "" : inQuotes(op) + " is not an operator (== != < <= > >=)";
}

bool keyIsInt(const std::string& key, const std::string& value) {
    if (const SavedKey* k = findSavedKey(key)) return k->type == KeyType::Int;
    return value.find('.') == std::string::npos;
}

bool keyIsText(const std::string& key) {
    const SavedKey* k = findSavedKey(key);
    return k && k->type == KeyType::Text;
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

bool parseSpeed(const std::string& s, int& choice) {
    for (int c = 0; c < 3; ++c)
        if (s == std::to_string(settings::gameSpeedPercent(c))) {
            choice = c;
            return true;
        }
    return false;
}

std::string checkNonNegative(const std::string& a, bool integer) {
    if (std::string e = numberError(a, integer); !e.empty()) return e;
    if (real(a) < 0) return inQuotes(a) + " is negative";
    return "";
}

std::string compareNumbers(double actual, const std::string& op, const std::string& expected, bool reals,
                           const std::string& note) {
    if (compare(actual, op, real(expected), reals)) return "";
    return "actual " + fmt(actual) + note;
}

}  // namespace script
