#pragma once
// Names each case of a parameterised test after what it prints (its PrintTo),
// led by its place in the table, so ctest's list says what the case is:
// "ScriptParser/InvalidLine.IsAnErrorNamingTheLine/12_scene_2147483648".
#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name = std::to_string(info.index);
        bool gap = true;
        for (char c : ::testing::PrintToString(info.param)) {
            if (name.size() >= 64) break;
            if (c == '-' && gap) {  // a minus sign: "-1" and "1" are different cases
                name += "_minus";
                gap = false;
            } else if (std::isalnum(static_cast<unsigned char>(c))) {
                if (gap) name += '_';
                name += c;
                gap = false;
            } else {
                gap = true;
            }
        }
        return name;
    }
};
