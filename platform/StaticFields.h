#pragma once
// The components' class-wide state, as one world holds it.
//
// Every ClassWide field (platform/ClassWide.h) is declared once for the program:
// its index, its program-start value and its script name. The values live here,
// one set per world, so two worlds in one process play two games apart. Scripts
// and reports reach them by name: "multiplyer" (the round state) or
// "ScreenSizeGame.aspect".
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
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
