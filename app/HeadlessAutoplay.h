#pragma once
// The game playing itself headless for --seconds of game time (a daily run
// stops at its game-over screen): --report / --soak print its summary, and
// --record writes the play as a recording. Returns the exit status.
#include "app/CommandLine.h"
#include "app/GameHost.h"

// A headless run of the app: the store in memory unless --prefs names a file.
HostOptions headlessOptions(const CommandLine& cl, const char* argv0);

int runHeadlessAutoplay(const CommandLine& cl, const char* argv0);
