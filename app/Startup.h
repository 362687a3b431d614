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

// A missing scene stops the start in every mode, before any window opens.
inline bool sceneExists(GameHost& host, const std::string& name) {
    if (host.world().sceneByName(name)) return true;
    std::fprintf(stderr, "tumbo: there is no scene \"%s\" (no file in %s names it)\n", name.c_str(),
                 (host.roots().data / "scenes").c_str());
    return false;
}
