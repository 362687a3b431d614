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
// plain type (get() gives the plain value where a template needs it, as in
// std::max); class types (Vec3, ObjectRef) are the type itself (value()).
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
        static_assert(!sizeof(T*), "scripts reach only int, float, bool and Vec3 fields; leave the name out");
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
    ClassWide& operator=(const ClassWide& o) {
        value_ = o.value_;
        return *this;
    }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* ptr() { return &value_; }

    ClassWide& operator=(T v) {
        value_ = v;
        return *this;
    }
    // Any number on the right, as for the plain type (a float field += 5).
    template <class U>
    ClassWide& operator+=(const U& v) {
        value_ += v;
        return *this;
    }
    template <class U>
    ClassWide& operator-=(const U& v) {
        value_ -= v;
        return *this;
    }
    template <class U>
    ClassWide& operator*=(const U& v) {
        value_ *= v;
        return *this;
    }
    template <class U>
    ClassWide& operator/=(const U& v) {
        value_ /= v;
        return *this;
    }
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
    // No script access (object handles, or a field scripts have no use for); starts empty.
    ClassWide() : T{} {
        StaticState::add([this] { static_cast<T&>(*this) = T{}; });
    }
    // A field scripts reach by its name.
    explicit ClassWide(const std::string& scriptName, T start = T{}) : T(start) {
        StaticState::add([this, start] { static_cast<T&>(*this) = start; });
        classwide_detail::expose(scriptName, static_cast<T*>(this));
    }
    ClassWide(const ClassWide&) = delete;
    // Copying from another field takes a non-const reference, so that `field = {}`
    // reads as the empty value of T, not as an empty ClassWide.
    ClassWide& operator=(ClassWide& o) {
        static_cast<T&>(*this) = o;
        return *this;
    }
    ClassWide& operator=(const T& v) {
        static_cast<T&>(*this) = v;
        return *this;
    }
    // Named value() rather than get(): ObjectRef::get() (the object) stays reachable.
    T& value() { return *this; }
    const T& value() const { return *this; }
};
