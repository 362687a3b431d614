#include "platform/Services.h"

#include <SDL.h>

#include <ctime>

namespace {
std::tm localNow() {
    std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
}  // namespace

int SystemClock::hour() const { return localNow().tm_hour; }
int SystemClock::minute() const { return localNow().tm_min; }

void SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) SDL_Log("could not open %s: %s", url.c_str(), SDL_GetError());
}

std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
