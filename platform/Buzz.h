#pragma once
// A short buzz of the device the game runs on, where it has one (a phone's
// browser vibrates; the desktop has nothing). The game asks for it on a
// control's press and a lost life, with the sound switched on; whoever drives
// the game (the page's hooks, a test) says what a buzz does.
#include <functional>

enum class Buzz { Tap, LifeLost };

// Asks for a buzz: does nothing until a handler is set.
void buzz(Buzz kind);
// Sets what a buzz does (an empty function: nothing).
void setBuzzHandler(std::function<void(Buzz)> handler);
