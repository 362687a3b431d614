#include "app/ScriptFields.h"

#include <type_traits>
#include <variant>

#include "platform/StaticFields.h"

namespace script {

namespace {

// A class-wide field by its name; "Appear.x" also names Appear's own field "x".
const StaticFieldPtr* findStatic(StaticFields& fields, const std::string& name) {
    if (const StaticFieldPtr* p = fields.find(name)) return p;
    const std::string own = "Appear.";
    if (name.rfind(own, 0) == 0) return fields.find(name.substr(own.size()));
    return nullptr;
}

// Runs `use` on the named field; "no shared field" when the game has none.
template <class Use>
std::string onField(StaticFields& fields, const std::string& name, Use use) {
    const StaticFieldPtr* f = findStatic(fields, name);
    if (!f) return "no shared field " + inQuotes(name);
    return std::visit(use, *f);
}

}  // namespace

std::string fieldValueError(const Args& a) {
    // A script is checked before any world runs it: a set of its own gives the fields' types.
    StaticFields types;
    const StaticFieldPtr* f = findStatic(types, a[0]);
    if (!f) return "";
    const bool three = a.size() == 4;
    return std::visit(
        [&](auto* p) -> std::string {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Vec3>) {
                return three ? firstFloatError(a, 1) : a[0] + " is a vector: give three numbers";
            } else {
                if (three) return a[0] + " holds one number, not three";
                if constexpr (std::is_same_v<T, float>)
                    return floatError(a[1]);
                else if constexpr (std::is_same_v<T, int>)
                    return isInt(a[1]) ? "" : a[0] + " holds an integer, not " + inQuotes(a[1]);
                else
                    return a[1] == "0" || a[1] == "1" ? "" : a[0] + " is a flag: give 0 or 1";
            }
        },
        *f);
}

std::string setField(StaticFields& fields, const Args& a) {
    return onField(fields, a[0], [&](auto* p) -> std::string {
        using T = std::remove_pointer_t<decltype(p)>;
        // The parser matched the value to the field (fieldValueError).
        if constexpr (std::is_same_v<T, Vec3>)
            *p = Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])), static_cast<float>(real(a[3])));
        else if constexpr (std::is_same_v<T, float>)
            *p = static_cast<float>(real(a[1]));
        else if constexpr (std::is_same_v<T, int>)
            *p = static_cast<int>(std::stoll(a[1]));
        else
            *p = a[1] == "1";
        return "";
    });
}

std::string expectField(StaticFields& fields, const Args& a) {
    return onField(fields, a[0], [&](auto* p) -> std::string {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, Vec3>)
            return a[0] + " is a vector " + vecText(*p) + " and cannot be compared with " + a[1];
        else
            return compareNumbers(static_cast<double>(*p), a[1], a[2], std::is_same_v<T, float>);
    });
}

nlohmann::json fieldsJson(StaticFields& fields) {
    nlohmann::json state = nlohmann::json::object();
    for (const auto& [name, ptr] : fields.all())
        std::visit(
            [&, n = name](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, Vec3>)
                    state[n] = jsonVec(*p);
                else if constexpr (std::is_same_v<T, bool>)
                    state[n] = *p ? 1 : 0;
                else
                    state[n] = jsonNumber(*p);
            },
            ptr);
    return state;
}

}  // namespace script
