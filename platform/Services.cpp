#include "platform/Services.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cstdio>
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

namespace {

// The scheme of an address ("sms" of "sms:?body=..."), or "" when what comes
// before the colon is not a scheme.
std::string schemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    }
    return url.substr(0, colon);
}

#if defined(__linux__) && !defined(__ANDROID__)
// A Linux desktop opens addresses through xdg-open, which SDL starts without
// waiting for its answer: an address nobody handles "opens" all the same. So
// the desktop is asked first whether some program handles the scheme.
bool desktopHandles(const std::string& scheme) {
    if (scheme == "http" || scheme == "https") return true;  // the browser
    std::string cmd = "xdg-mime query default x-scheme-handler/" + scheme + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[256];
    std::string out;
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out.find_first_not_of(" \t\r\n") != std::string::npos;
}
#else
bool desktopHandles(const std::string&) { return true; }
#endif

}  // namespace

bool SdlUrlOpener::open(const std::string& url) {
    std::string scheme = schemeOf(url);
    if (scheme.empty() || !desktopHandles(scheme)) {
        SDL_Log("no handler for %s", url.c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the page opens it (web/index.html): inside the gesture that
    // made the game open it, where browsers allow a new window.
    const int taken = EM_ASM_INT(
        {
            if (!Module['tumboOpenLink']) return 0;
            return Module['tumboOpenLink'](UTF8ToString($0)) ? 1 : 0;
        },
        url.c_str());
    if (taken) return true;
#endif
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    SDL_Log("could not open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

bool SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    SDL_Log("could not copy to the clipboard: %s", SDL_GetError());
    return false;
}

std::string pageAddress() {
#ifdef __EMSCRIPTEN__
    // Only a page served over the web has an address worth sharing.
    // clang-format off (it would split the script's operators)
    const int length = EM_ASM_INT({
        if (typeof location != 'object' || (location.protocol != 'http:' && location.protocol != 'https:')) return 0;
        return lengthBytesUTF8(location.origin + location.pathname);
    });
    // clang-format on
    if (length <= 0) return "";
    std::string out(static_cast<size_t>(length) + 1, '\0');
    EM_ASM({ stringToUTF8(location.origin + location.pathname, $0, $1); }, out.data(), length + 1);
    out.resize(static_cast<size_t>(length));
    return out;
#else
    return "";
#endif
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

std::vector<std::string> preferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (const SDL_Locale* l = list; l->language; ++l)
        out.push_back(l->country ? std::string(l->language) + "-" + l->country : std::string(l->language));
    SDL_free(list);
    return out;
}
