#pragma once
// Daily runs recorded by the autoplay, as a player's game records them, and
// the edits a forger would make to one: the verifier's and the server's tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/HeadlessAutoplay.h"
#include "tests/unit/TempFolder.h"

namespace daily_recordings {

// The daily run of `day` that the autoplay plays for `seconds`; with
// `dataRoot`, from a copy of the game's files there.
inline std::string record(int day, double seconds, const std::string& dataRoot = "") {
    const auto path =
        std::filesystem::temp_directory_path() / ("tumbo-daily-run-" + std::to_string(::getpid()) + ".tumbo");
    if (!dataRoot.empty()) ::setenv("TUMBO_ROOT", dataRoot.c_str(), 1);
    CommandLine cl;
    cl.mode = CommandLine::Mode::Autoplay;
    cl.headless = true;
    cl.daily = true;
    cl.dailyDay = day;
    cl.seconds = seconds;
    cl.secondsGiven = true;
    cl.record = path.string();
    EXPECT_EQ(runHeadlessAutoplay(cl, ""), 0);
    if (!dataRoot.empty()) ::unsetenv("TUMBO_ROOT");
    std::string text = test_files::readBytes(path);
    std::filesystem::remove(path);
    return text;
}

// The score the recording's closing check states: the one the player saw.
inline int claimedScore(const std::string& run) {
    const std::string mark = "expect state Score == ";
    const size_t at = run.find(mark);
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? -1 : std::stoi(run.substr(at + mark.size()));
}

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The first press and its release, moved off the board.
inline std::string firstPressMoved(const std::string& run) {
    const size_t down = run.find("pointer down");
    const size_t up = run.find("pointer up", down);
    EXPECT_NE(up, std::string::npos);
    if (up == std::string::npos) return run;
    std::string out = run;
    out.replace(up, run.find('\n', up) - up, "pointer up 0 -20");
    out.replace(down, run.find('\n', down) - down, "pointer down 0 -20");
    return out;
}

}  // namespace daily_recordings
