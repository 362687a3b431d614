#pragma once
// The free-gold offer's rules: the share address, and when a share's reward
// falls due.
#include <string>

namespace freegold {

// Saved "Copied": the state of the offer.
inline constexpr int NotShared = 0;
inline constexpr int Waiting = 1;  // shared, the reward not paid yet
inline constexpr int Granted = 2;

// The reward falls due this many minutes after the first share.
inline constexpr int DelayMinutes = 20;
inline constexpr int MinutesPerDay = 24 * 60;

// The text-message address of a share: no recipient, the text as its body.
std::string shareAddress(const std::string& text);

// Whether a share whose due minute is `tenNow` (saved "TenNow", the share's
// minute of the day + 20, so 1440 or more for a share at 23:40 or later), made
// on day `shareDay` (saved "TenNowDay"), is due on day `today` at minute of the
// day `mins`: once the clock is at or past the due time, on the share's day or
// any later one.
bool due(int today, int mins, int tenNow, int shareDay);

}  // namespace freegold
