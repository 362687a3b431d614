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

int SystemClock::day() const {
    std::tm t = localNow();
    return dayNumber(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

int dayNumber(int year, int month, int day) {
    // Days from civil: shift the year to start in March so leap days come last.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    SDL_Log("could not open %s: %s", url.c_str(), SDL_GetError());
    return false;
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
