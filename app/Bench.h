#pragma once
// The frame-cost report: logic and drawing of a busy round (a full board, a
// rescue run in flight, labels and effects alive), as a share of a 60 fps frame.
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Median, 99th percentile and mean of a set of per-frame times, in milliseconds.
struct FrameStats {
    double median = 0, p99 = 0, mean = 0;
};

// Every figure the report gives, for the text and the JSON forms alike. A figure
// that this build does not measure stays empty and is written as null.
struct BenchFigures {
    long frames = 0;     // frames measured (after the warm-up)
    size_t objects = 0;  // most objects alive at once
    FrameStats logic, drawing;
    std::optional<double> rasterisationsPerFrame, textureCreationsPerFrame;
    // Text: textures made for labels, and glyphs rasterised (this build draws labels from glyph pages).
    std::optional<double> textTexturesPerFrame, glyphsPerFrame;
    std::vector<std::pair<std::string, double>> startPhasesMs;  // in the order they run
    std::string startOrigin;                                    // what they count from
    std::optional<double> peakMemoryMb;                         // resident set, highest
};

FrameStats frameStats(std::vector<double> ms);
// One JSON object on one line, for side-by-side runs.
std::string benchJson(const BenchFigures& f);
std::string benchText(const BenchFigures& f);

// Plays `seconds` of the busy round (at 60 frames a second) and prints the report.
int runBenchReport(const char* argv0, bool json, double seconds = 20);

// A busy round to measure, shared by the report and the Google benchmarks.
class GameHost;
void fillBusyBoard(GameHost& host);
// The same in two steps: the round started, then the board filled.
void startBusyRound(GameHost& host);
void fillStartedRound(GameHost& host);
void keepBoardBusy(GameHost& host, long frame);
