#pragma once
// Every text the daily run's sharing shows, in one place.
namespace share_text {
inline constexpr const char* SwitchOff = "Share: Off";
inline constexpr const char* SwitchOn = "Share: On";
inline constexpr const char* NoName = "Your name";
inline constexpr const char* BoardTitle = "Today's top 10";
inline constexpr const char* RankLine = "Your rank today: {0}";  // {0}: the rank
inline constexpr const char* NotShared = "Not shared";
inline constexpr const char* Waiting = "Waiting to send";
inline constexpr const char* Sending = "Sending...";
inline constexpr const char* KeyboardHint = "3 to 16 letters, digits or spaces";
inline constexpr const char* LowerCase = "abc";
inline constexpr const char* UpperCase = "ABC";
}  // namespace share_text
