#include "platform/CacheFolder.h"

#include <cstdlib>

std::filesystem::path userCacheFolder() {
#ifdef __EMSCRIPTEN__
    // The page's files live in its memory and go at every reload: a cache
    // there would only cost memory.
    return {};
#endif
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "tumbo";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "tumbo";
    return {};
}
