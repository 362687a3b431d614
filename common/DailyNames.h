#pragma once
// The daily run's words that the game, its sharing and the score server all
// use: the day as a date, and the rule for a player's shared name.
#include <string>

namespace daily {

// "YYYY-MM-DD" of a day number (days since 1970-01-01, UTC).
std::string dateText(int day);

// The name a player shares scores under: 3 to 16 letters, digits or spaces,
// not only spaces. "" when it is one, else what is wrong with it. The game
// and the score server both check it.
std::string nameProblem(const std::string& name);

}  // namespace daily
