#pragma once
// The daily run: one round a day on the same seed for every player, from the
// same start, so that its recording can be replayed by the score server and
// its score compared with everyone's.
//
// The day is the UTC date (days since 1970-01-01); its seed follows from it
// alone. The round starts from the daily start state: the guided round done,
// the default ship and trail, no power-ups, no coins; the skin, the sound
// switches and the settings are the player's (an assist speed or the left-hand
// layout is written into the recording, which the replay obeys). A daily round offers nothing the
// server could not check: no rewarded video (neither the extra life nor the
// doubled coins) and no gold ship doubling. It ends at its game-over screen.
//
// The title page starts one with (the round must play on a store of its own,
// never the player's: begin() empties it):
//     Prefs dailyStore;                              // in memory
//     host.world().setPrefs(&dailyStore);            // the player's store back afterwards
//     daily::begin(host, dailyStore, day, &host.prefs());
//     recorder.setDaily(day, dataHash(host.roots())); recorder.begin(...);   // to send it
//     host.loadScene("game");
//     ... each frame: if (daily::roundOver()) -> show daily::score(), close the recording
#include <string>

#include "common/DailyNames.h"
#include "platform/DataLoader.h"

class GameHost;
class Prefs;

namespace daily {

// Today's UTC day number from the system clock.
int todayUtc();
// The day's seed: the same for every player and every build.
unsigned seedFor(int day);
// "YYYY-MM-DD" of a day number (common/DailyNames.h), and back (false for anything else).
bool parseDay(const std::string& text, int& day);

// Empties `store` and writes the daily start state into it, keeping the
// player's skin, sound switches and settings from `player` (may be null).
void writeStartState(Prefs& store, const Prefs* player);
// Makes the host's next game scene the day's round: `store` (the one the
// world plays on) gets the daily start state, the random generator the day's
// seed, and the round offers no video.
void begin(GameHost& host, Prefs& store, int day, const Prefs* player);
// Whether a daily round is being played in this run of the app, and whether
// it has reached its game-over screen.
bool active();
bool roundOver();
// The score of the round being played.
int score();

}  // namespace daily

// The hash of the game's data files as this build reads them (every file
// under data/, each JSON file in its compact form, so the page's packed copy
// and the source tree give the same hash), as 64 hex digits. A daily run's
// recording names it; the server refuses another build's.
std::string dataHash(const DataRoots& roots);
