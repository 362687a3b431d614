#pragma once
// The words of the scenario language: reading its numbers, dates and times,
// the shared wording of what is wrong with an argument, comparing a value the
// game holds with the one a line expects, and printing numbers back.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace script {

using Args = std::vector<std::string>;

// An integer with at most one sign.
bool parseInt(const std::string& s, long long& v);
// A decimal number: an optional sign, digits with an optional point, an optional exponent.
bool parseReal(const std::string& s, double& v);
// An integer that fits the game's int.
bool isInt(const std::string& s);
bool isReal(const std::string& s);
// The number a checked word holds (0 for a word that is none).
double real(const std::string& s);
// "YYYY-MM-DD" to a day number.
bool parseDate(const std::string& s, int& day);
// "H:MM" or "HH:MM".
bool parseClock(const std::string& s, int& h, int& m);
// `speed PERCENT`: the game speed's choice ("GameSpeed") of 100, 80 or 60.
bool parseSpeed(const std::string& s, int& choice);

std::string inQuotes(const std::string& s);
// A text for a message, cut to `most` characters.
std::string cut(const std::string& s, std::size_t most);
std::string trim(const std::string& s);
// Integers print without a decimal point, reals with up to six significant digits.
std::string fmt(double v);
std::string vecText(Vec3 v);
nlohmann::json jsonNumber(double v);
nlohmann::json jsonVec(Vec3 v);

// "" when the argument is a number (an integer if `integer`), else what is wrong.
std::string numberError(const std::string& a, bool integer = false);
std::string firstNumberError(const Args& a, std::size_t from, bool integer = false);
// A number the game keeps as a float: one past a float's range would arrive as infinity.
std::string floatError(const std::string& a);
std::string firstFloatError(const Args& a, std::size_t from);
std::string checkNonNegative(const std::string& a, bool integer);
std::string operatorError(const std::string& op);

// Whether a saved key holds integers: known keys by their type, others by
// how the script writes the value.
bool keyIsInt(const std::string& key, const std::string& value);
// A saved key that holds a text (a name, an id): its value is any text.
bool keyIsText(const std::string& key);

// A place is compared within this, unless the line gives its own tolerance.
constexpr double PlaceTolerance = 1e-3;
// "" when `actual` OP `expected` holds (reals within a small tolerance),
// else "actual <value>" followed by `note`.
std::string compareNumbers(double actual, const std::string& op, const std::string& expected, bool reals,
                           const std::string& note = "");

}  // namespace script
