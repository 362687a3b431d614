#pragma once
// Named access to the components' class-wide fields, for scenario scripts and
// reports: "multiplyer" (the round state) or "ScreenSizeGame.aspect".
#include <map>
#include <string>
#include <variant>

#include "platform/Math.h"

using StaticFieldPtr = std::variant<int*, float*, bool*, Vec3*>;

class StaticFields {
public:
    static void add(const std::string& name, StaticFieldPtr p) { table()[name] = p; }
    static const StaticFieldPtr* find(const std::string& name) {
        auto it = table().find(name);
        return it == table().end() ? nullptr : &it->second;
    }
    static const std::map<std::string, StaticFieldPtr>& all() { return table(); }

private:
    static std::map<std::string, StaticFieldPtr>& table() {
        static std::map<std::string, StaticFieldPtr> t;
        return t;
    }
};
