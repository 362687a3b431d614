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

// Whether a share whose due minute of the day is `tenNow` (saved "TenNow",
// the share's minute + 20), made on day `shareDay` (saved "TenNowDay"), is
// due on day `today` at minute of the day `mins`. A due minute within the day is compared with the minute of
// the day alone; one past midnight (a share at 23:40 or later) falls due on a
// later day, once the clock reaches the due minute less a day.
bool due(int today, int mins, int tenNow, int shareDay);

}  // namespace freegold
