#pragma once
// A component's class-wide field, declared once with its script name and its
// program-start value:
//
//     static inline ClassWide<int> Score{"Score", 0};
//     static inline ClassWide<Vec3> GoTo{"Astroid.GoTo"};
//     static inline ClassWide<ObjectRef> AnyP{};        // no script access
//
// The declaration is the program's; the value is the running world's
// (platform/StaticFields.h), so each world starts from the program-start values
// and two worlds never share one. Scripts' `set` / `expect state` reach it by
// that name, a Vec3 also by component ("Astroid.GoTo.x"). Numbers read and
// write like the plain type (get() gives the plain value where a template needs
// it, as in std::max); other types convert to the type, and value() reaches
// their members (Coinfrom.value().x).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/StaticFields.h"
#include "platform/World.h"

namespace classwide_detail {
template <class T>
std::size_t declare(std::string scriptName, T start) {
    ClassWideDeclarations::Declaration d;
    d.make = [start] { return std::make_unique<Slot<T>>(start); };
    if constexpr (scriptable<T>)
        if (!scriptName.empty())
            d.expose = [name = std::move(scriptName)](void* v, StaticFieldTable& table) {
                expose(name, static_cast<T*>(v), table);
            };
    return ClassWideDeclarations::declare(std::move(d));
}
}  // namespace classwide_detail

template <class T, bool IsClass = std::is_class_v<T>>
class ClassWide;

// Numbers and flags.
template <class T>
class ClassWide<T, false> {
public:
    ClassWide(const std::string& scriptName, T start) : index_(classwide_detail::declare<T>(scriptName, start)) {}
    ClassWide(const ClassWide&) = delete;
    ClassWide& operator=(const ClassWide& o) {
        get() = o.get();
        return *this;
    }

    operator T&() { return get(); }
    operator const T&() const { return get(); }
    T& get() { return World::current().staticFields().template at<T>(index_); }
    const T& get() const { return World::current().staticFields().template at<T>(index_); }
    T* ptr() { return &get(); }

    ClassWide& operator=(T v) {
        get() = v;
        return *this;
    }
    // Any number on the right, as for the plain type (a float field += 5).
    template <class U>
    ClassWide& operator+=(const U& v) {
        get() += v;
        return *this;
    }
    template <class U>
    ClassWide& operator-=(const U& v) {
        get() -= v;
        return *this;
    }
    template <class U>
    ClassWide& operator*=(const U& v) {
        get() *= v;
        return *this;
    }
    template <class U>
    ClassWide& operator/=(const U& v) {
        get() /= v;
        return *this;
    }
    T& operator++() { return ++get(); }
    T& operator--() { return --get(); }
    T operator++(int) { return get()++; }
    T operator--(int) { return get()--; }

private:
    std::size_t index_;
};

// Vectors, object handles and other values.
template <class T>
class ClassWide<T, true> {
public:
    // No script access (object handles, or a field scripts have no use for); starts empty.
    ClassWide() : index_(classwide_detail::declare<T>("", T{})) {}
    // A field scripts reach by its name.
    explicit ClassWide(const std::string& scriptName, T start = T{})
        : index_(classwide_detail::declare<T>(scriptName, std::move(start))) {
        static_assert(classwide_detail::scriptable<T>,
                      "scripts reach only int, float, bool and Vec3 fields; leave the name out");
    }
    ClassWide(const ClassWide&) = delete;
    // Copying from another field takes a non-const reference, so that `field = {}`
    // reads as the empty value of T, not as an empty ClassWide.
    ClassWide& operator=(ClassWide& o) {
        value() = o.value();
        return *this;
    }
    ClassWide& operator=(const T& v) {
        value() = v;
        return *this;
    }
    operator T&() { return value(); }
    operator const T&() const { return value(); }
    T& value() { return World::current().staticFields().template at<T>(index_); }
    const T& value() const { return World::current().staticFields().template at<T>(index_); }

private:
    std::size_t index_;
};
