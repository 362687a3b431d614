// A settings row's data names the saved key it changes: a misspelt or real
// key, or anything but a name, is refused with what is wrong.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "menus/SettingsPanel.h"

TEST(SettingRow, TheDataNamesAWholeNumberSavedKey) {
    const struct {
        nlohmann::json value;
        const char* error;
    } cases[] = {
        {"TextSize", ""},
        {"Language", ""},
        {"TextSise", "\"TextSise\" is not a saved whole-number key"},
        {"Heart", "\"Heart\" is not a saved whole-number key"},  // a real
        {3, "expected the name of a saved key"},
    };
    for (const auto& c : cases) {
        SettingRow row;
        EXPECT_EQ(SettingRow::parseKey(row, c.value), c.error) << c.value.dump();
        if (std::string(c.error).empty()) {
            EXPECT_EQ(row.key, c.value.get<std::string>());
        }
    }
}
