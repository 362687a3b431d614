#include <gtest/gtest.h>

#include "platform/Services.h"

// Day numbers count days since 1970-01-01, across month ends, leap days and
// centuries, so "the next day" is always one more.
TEST(Clock, DayNumbersCountCalendarDays) {
    struct Case {
        int y, m, d, expected;
    };
    for (const Case& c :
         {Case{1970, 1, 1, 0}, Case{1970, 1, 2, 1}, Case{1969, 12, 31, -1}, Case{1972, 3, 1, 790},
          Case{2000, 2, 29, 11016}, Case{2000, 3, 1, 11017}, Case{2026, 12, 24, 20811}, Case{2100, 3, 1, 47541}})
        EXPECT_EQ(dayNumber(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(dayNumber(2026, 12, 31) + 1, dayNumber(2027, 1, 1));
    EXPECT_EQ(dayNumber(2028, 2, 28) + 2, dayNumber(2028, 3, 1));
    EXPECT_EQ(dayNumber(2100, 2, 28) + 1, dayNumber(2100, 3, 1));  // 2100 is no leap year
}
