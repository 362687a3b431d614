#pragma once
// The components' shared state, as one world holds it.
//
// A typed state object (World::state<T>(), as the round's RoundState) and
// every ClassWide field (platform/ClassWide.h) are declared once for the
// program: an index, the program-start value and the script names. The values
// live here, one set per world, so two worlds in one process play two games
// apart. Scripts and reports reach them by name: "multiplyer" (the round
// state) or "ScreenSizeGame.aspect".
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Math.h"

using StaticFieldPtr = std::variant<int*, float*, bool*, Vec3*>;
using StaticFieldTable = std::map<std::string, StaticFieldPtr>;

// One field's value in one world.
class ClassWideSlot {
public:
    virtual ~ClassWideSlot() = default;
    virtual void* value() = 0;
    virtual void resetToProgramStart() = 0;
};

namespace classwide_detail {
template <class T>
inline constexpr bool scriptable =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, Vec3>;

template <class T>
void expose(const std::string& name, T* p, StaticFieldTable& table) {
    table[name] = p;
    if constexpr (std::is_same_v<T, Vec3>) {
        table[name + ".x"] = &p->x;
        table[name + ".y"] = &p->y;
        table[name + ".z"] = &p->z;
    }
}

template <class T>
class Slot : public ClassWideSlot {
public:
    explicit Slot(const T& start) : start_(start), value_(start) {}
    void* value() override { return &value_; }
    void resetToProgramStart() override { value_ = start_; }

private:
    const T start_;
    T value_;
};

}  // namespace classwide_detail

// The program's list of class-wide fields, filled as the program starts (each
// ClassWide declares itself) and read by every world.
class ClassWideDeclarations {
public:
    struct Declaration {
        std::function<std::unique_ptr<ClassWideSlot>()> make;        // a slot at the program-start value
        std::function<void(void* value, StaticFieldTable&)> expose;  // its script names; empty for none
    };
    static std::size_t declare(Declaration d) {
        list().push_back(std::move(d));
        return list().size() - 1;
    }
    static const std::vector<Declaration>& all() { return list(); }

private:
    static std::vector<Declaration>& list() {
        static std::vector<Declaration> l;
        return l;
    }
};

// One world's values of every class-wide field, at their program-start values
// until the game changes them.
class StaticFields {
public:
    StaticFields() { grow(); }
    StaticFields(const StaticFields&) = delete;
    StaticFields& operator=(const StaticFields&) = delete;

    template <class T>
    T& at(std::size_t index) {
        if (index >= values_.size()) grow();
        return *static_cast<T*>(values_[index]);
    }
    // A new run of the app: every field back to its program-start value.
    void resetToProgramStart() {
        for (auto& s : slots_) s->resetToProgramStart();
    }
    // By script name, null for a name no field has.
    const StaticFieldPtr* find(const std::string& name) {
        const StaticFieldTable& t = all();
        auto it = t.find(name);
        return it == t.end() ? nullptr : &it->second;
    }
    const StaticFieldTable& all() {
        grow();
        return named_;
    }

private:
    // Makes the slots of fields declared since the last look (all of them, the first time).
    void grow() {
        const auto& decls = ClassWideDeclarations::all();
        for (std::size_t i = slots_.size(); i < decls.size(); ++i) {
            slots_.push_back(decls[i].make());
            values_.push_back(slots_.back()->value());
            if (decls[i].expose) decls[i].expose(values_.back(), named_);
        }
    }
    std::vector<std::unique_ptr<ClassWideSlot>> slots_;
    std::vector<void*> values_;  // each slot's value, for a lookup without a virtual call
    StaticFieldTable named_;
};

// A typed state object: T's default value is its program-start value, and
//     template <class Name> static void scriptNames(Name name) { name("Score", &T::Score); ... }
// lists the members scripts reach (int, float, bool and Vec3).
template <class T>
std::size_t declareWorldState() {
    ClassWideDeclarations::Declaration d;
    d.make = [] { return std::make_unique<classwide_detail::Slot<T>>(T{}); };
    d.expose = [](void* v, StaticFieldTable& table) {
        T& state = *static_cast<T*>(v);
        // A member of T or of a part T is made of.
        T::scriptNames([&](const std::string& name, auto member) {
            static_assert(classwide_detail::scriptable<std::remove_reference_t<decltype(state.*member)>>,
                          "scripts reach only int, float, bool and Vec3 members");
            classwide_detail::expose(name, &(state.*member), table);
        });
    };
    return ClassWideDeclarations::declare(std::move(d));
}
template <class T>
inline const std::size_t worldStateIndex = declareWorldState<T>();
