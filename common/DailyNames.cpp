#include "common/DailyNames.h"

#include <algorithm>
#include <cstdio>

namespace daily {

// The civil date of a day number (H. Hinnant's days_from_civil, backwards).
std::string dateText(int day) {
    long z = day + 719468L;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long y = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y, m, d);
    return buf;
}

std::string nameProblem(const std::string& name) {
    if (name.size() < 3 || name.size() > 16) return "a name has 3 to 16 characters";
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    };
    if (!std::all_of(name.begin(), name.end(), allowed)) return "a name has only letters, digits and spaces";
    if (name.find_first_not_of(' ') == std::string::npos) return "a name is more than spaces";
    return "";
}

}  // namespace daily
