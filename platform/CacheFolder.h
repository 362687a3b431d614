#pragma once
// The user's folder for the game's caches: $XDG_CACHE_HOME/tumbo, or
// ~/.cache/tumbo; empty when neither is known, and in the browser. Each cache
// keeps a sub-folder of its own ("pictures", "sounds").
#include <filesystem>

std::filesystem::path userCacheFolder();
