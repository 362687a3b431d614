// Reduced motion at the first start follows the system (the browser's
// prefers-reduced-motion); once the store has the key, the player's choice holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/SystemSettings.h"
#include "platform/Prefs.h"

TEST(SystemSettings, ReducedMotionStartsFromTheSystemOnce) {
    struct Case {
        const char* name;
        std::optional<int> stored;  // the key before the start; none: never written
        bool systemAsks;
        std::optional<int> after;
    };
    for (const Case& c :
         {Case{"fresh store, system asks", {}, true, 1}, Case{"fresh store, system does not", {}, false, {}},
          Case{"player chose off, system asks", 0, true, 0}, Case{"player chose on, system does not", 1, false, 1}}) {
        Prefs prefs{std::string()};
        if (c.stored) prefs.setInt("ReducedMotion", *c.stored);
        startReducedMotion(prefs, c.systemAsks);
        EXPECT_EQ(prefs.hasKey("ReducedMotion"), c.after.has_value()) << c.name;
        if (c.after) {
            EXPECT_EQ(prefs.getInt("ReducedMotion"), *c.after) << c.name;
        }
    }
}
