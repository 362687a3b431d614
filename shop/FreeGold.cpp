#include "shop/FreeGold.h"

#include "platform/Services.h"

namespace freegold {

std::string shareAddress(const std::string& text) {
    const std::string recipient;  // none: the player picks one in the composer
    return "sms:" + recipient + "?body=" + percentEncode(text);
}

// Whole minutes since the calendar's start, so a later day always counts.
bool due(int today, int mins, int tenNow, int shareDay) {
    const long long nowMinute = static_cast<long long>(today) * MinutesPerDay + mins;
    const long long dueMinute = static_cast<long long>(shareDay) * MinutesPerDay + tenNow;
    return nowMinute >= dueMinute;
}

}  // namespace freegold
