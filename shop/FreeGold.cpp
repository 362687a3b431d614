#include "shop/FreeGold.h"

#include "platform/Services.h"

namespace freegold {

std::string shareAddress(const std::string& text) {
    const std::string recipient;  // none: the player picks one in the composer
    return "sms:" + recipient + "?body=" + percentEncode(text);
}

bool due(int today, int mins, int tenNow, int shareDay) {
    if (tenNow < MinutesPerDay) return mins >= tenNow;
    // Past midnight: compare whole minutes since the calendar's start.
    if (today <= shareDay) return false;
    const long long nowMinute = static_cast<long long>(today) * MinutesPerDay + mins;
    const long long dueMinute = static_cast<long long>(shareDay) * MinutesPerDay + tenNow;
    return nowMinute >= dueMinute;
}

}  // namespace freegold
