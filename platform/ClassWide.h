#pragma once
// A component's class-wide field, declared once with its script name and its
// program-start value:
//
//     static inline ClassWide<int> Score{"Score", 0};
//     static inline ClassWide<Vec3> GoTo{"Astroid.GoTo"};
//     static inline ClassWide<ObjectRef> AnyP{};        // no script access
//
// It registers itself, so the program-start reset puts the value back and the
// scripts' `set` / `expect state` reach it by that name. A Vec3 is also
// reachable by component ("Astroid.GoTo.x"). Numbers read and write like the
// plain type; class types (Vec3, ObjectRef) are the type itself.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/Component.h"
#include "platform/StaticFields.h"

namespace classwide_detail {
template <class T>
void expose(const std::string& name, T* p) {
    if (name.empty()) return;
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool>) {
        StaticFields::add(name, p);
    } else if constexpr (std::is_same_v<T, Vec3>) {
        StaticFields::add(name, p);
        StaticFields::add(name + ".x", &p->x);
        StaticFields::add(name + ".y", &p->y);
        StaticFields::add(name + ".z", &p->z);
    } else {
        // Scripts reach only int, float, bool and Vec3 fields: other types
        // (object handles, dates) are declared without a script name.
        (void)p;
        if (!name.empty()) {
            std::fprintf(stderr, "class-wide field \"%s\": scripts reach only int, float, bool and Vec3 fields\n",
                         name.c_str());
            std::abort();
        }
    }
}
}  // namespace classwide_detail

template <class T, bool IsClass = std::is_class_v<T>>
class ClassWide;

// Numbers and flags.
template <class T>
class ClassWide<T, false> {
public:
    ClassWide(const std::string& scriptName, T start) : value_(start) {
        StaticState::add([this, start] { value_ = start; });
        classwide_detail::expose(scriptName, &value_);
    }
    ClassWide(const ClassWide&) = delete;
    ClassWide& operator=(const ClassWide& o) { value_ = o.value_; return *this; }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* ptr() { return &value_; }

    ClassWide& operator=(T v) { value_ = v; return *this; }
    ClassWide& operator+=(T v) { value_ += v; return *this; }
    ClassWide& operator-=(T v) { value_ -= v; return *this; }
    ClassWide& operator*=(T v) { value_ *= v; return *this; }
    ClassWide& operator/=(T v) { value_ /= v; return *this; }
    T& operator++() { return ++value_; }
    T& operator--() { return --value_; }
    T operator++(int) { return value_++; }
    T operator--(int) { return value_--; }

private:
    T value_;
};

// Vectors and object handles: the value is the base, so members read as usual.
template <class T>
class ClassWide<T, true> : public T {
public:
    explicit ClassWide(const std::string& scriptName = {}, T start = T{}) : T(start) {
        StaticState::add([this, start] { static_cast<T&>(*this) = start; });
        classwide_detail::expose(scriptName, static_cast<T*>(this));
    }
    ClassWide(const ClassWide&) = delete;
    ClassWide& operator=(const ClassWide& o) { static_cast<T&>(*this) = o; return *this; }
    ClassWide& operator=(const T& v) { static_cast<T&>(*this) = v; return *this; }
    T& get() { return *this; }
    const T& get() const { return *this; }
};
