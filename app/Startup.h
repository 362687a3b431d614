#pragma once
// Start-up checks every mode of the app shares: a clear message and exit 2 for
// game data that failed to load or a start scene that is not there.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameHost.h"

inline int reportLoadErrors(const std::vector<std::string>& errors) {
    std::fprintf(stderr, "tumbo: the game data could not be loaded:\n");
    for (auto& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return 2;
}

// The same problems in one line, as the page shows them.
inline std::string loadProblem(const std::vector<std::string>& errors) {
    std::string line = "the game data could not be loaded: ";
    for (size_t i = 0; i < errors.size(); ++i) line += (i ? "; " : "") + errors[i];
    return line;
}

// What is wrong when the named scene is not there ("" when it is).
inline std::string missingScene(GameHost& host, const std::string& name) {
    if (host.world().sceneByName(name)) return {};
    return "there is no scene \"" + name + "\" (no file in " + (host.roots().data / "scenes").string() + " names it)";
}

// A missing scene stops the start in every mode, before any window opens.
inline bool sceneExists(GameHost& host, const std::string& name) {
    const std::string missing = missingScene(host, name);
    if (missing.empty()) return true;
    std::fprintf(stderr, "tumbo: %s\n", missing.c_str());
    return false;
}
