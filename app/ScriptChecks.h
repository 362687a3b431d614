#pragma once
// The `expect` lines of scenario scripts: which checks there are and how each
// is written (read when the script is parsed), and what each finds in a
// running game.
#include <string>

#include "app/ScriptWords.h"

class GameHost;

namespace script {

// The words after `expect`: "" when they make a check, else what is wrong.
std::string expectLineError(const Args& a);
// Runs the check the words make (expectLineError passed them): "" when it
// holds, else what was found.
std::string evaluateExpect(GameHost& host, const Args& a);

}  // namespace script
