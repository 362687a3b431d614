#pragma once
// The frame-cost report: logic and drawing of a busy round (a full board, a
// rescue run in flight, labels and effects alive), as a share of a 60 fps frame.
#include <string>

int runBenchReport(const char* argv0);

// A busy round to measure, shared by the report and the Google benchmarks.
class GameHost;
void fillBusyBoard(GameHost& host);
void keepBoardBusy(GameHost& host, long frame);
