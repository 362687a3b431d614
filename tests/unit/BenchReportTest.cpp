// The bench report's JSON form: one object that a JSON reader takes whole, with
// every figure under its name and the figures this build does not measure as null.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Bench.h"

namespace {

TEST(BenchReport, JsonHoldsEveryFigure) {
    BenchFigures f;
    f.frames = 1140;
    f.objects = 87;
    // The three values are median, p99 and mean in that order, as the checks below read them back.
    f.logic = {0.25, 0.5, 0.3};
    f.drawing = {4, 6.5, 4.25};
    f.peakMemoryMb = 96.5;
    // The second phase name contains quotes, so benchJson must escape them or the parse below
    // throws and the test fails.
    f.startPhasesMs = {{"sounds", 12.5}, {"odd \"name\"", 1}};
    f.startOrigin = "process creation";
    std::string text = benchJson(f);
    // The first newline must also be the last character, so the object stays on one line and ends
    // with a line break.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    auto j = nlohmann::json::parse(text);
    EXPECT_EQ(j["frames"], 1140);
    EXPECT_EQ(j["objects"], 87);
    EXPECT_DOUBLE_EQ(j["logic_ms"]["median"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(j["logic_ms"]["p99"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(j["logic_ms"]["mean"].get<double>(), 0.3);
    EXPECT_DOUBLE_EQ(j["drawing_ms"]["p99"].get<double>(), 6.5);
    EXPECT_TRUE(j["rasterisations_per_frame"].is_null());
    EXPECT_TRUE(j["texture_creations_per_frame"].is_null());
    EXPECT_TRUE(j["text_textures_per_frame"].is_null());
    EXPECT_TRUE(j["glyph_rasterisations_per_frame"].is_null());
    EXPECT_DOUBLE_EQ(j["peak_memory_mb"].get<double>(), 96.5);
    EXPECT_DOUBLE_EQ(j["start_phases_ms"]["sounds"].get<double>(), 12.5);
    EXPECT_DOUBLE_EQ(j["start_phases_ms"]["odd \"name\""].get<double>(), 1);
    EXPECT_EQ(j["start_origin"], "process creation");
}

TEST(BenchReport, StatsOfKnownTimes) {
    std::vector<double> v;
    for (int i = 100; i >= 1; --i) v.push_back(i);  // 1..100, unsorted
    FrameStats s = frameStats(v);
    // With an even count the upper middle value is taken, not the average: sorted index 50 holds
    // 51. Without ordering, index 50 of this descending input would hold 50.
    EXPECT_DOUBLE_EQ(s.median, 51);
    EXPECT_DOUBLE_EQ(s.p99, 99);
    EXPECT_DOUBLE_EQ(s.mean, 50.5);
    // An empty run must give a median of zero.
    FrameStats none = frameStats({});
    EXPECT_DOUBLE_EQ(none.median, 0);
}

}  // namespace
