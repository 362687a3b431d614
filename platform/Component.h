#pragma once
// Behaviour components and the registry that names them.
//
// A component class is registered by name with a table of its operations
// (name → member function without arguments) and of its data fields, so that
// bindings, scheduled calls, animations and scenario scripts can run its
// operations by name and data files can set its fields.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

class World;
struct ComponentType;

// An operation as its registration names it: the component type and the name
// bindings, scheduled calls and scripts use.
struct OperationName {
    std::string type, name;
};

// The registration of a member operation (&T::Name), filled in when T is
// registered. Code names operations through it, so a wrong name does not
// compile; strings are for data files and scripts.
template <auto Op>
OperationName& operationSlot() {
    static OperationName n{"", "(an operation never registered)"};
    return n;
}
template <auto Op>
const OperationName& operation() {
    return operationSlot<Op>();
}

// A reference to a scene object, resolved when the scene (or the instance holding
// it) is created. A reference to an object that has since been removed reads null.
struct ObjectRef {
    std::string name;
    ObjectId id = 0;
    GameObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    GameObject* operator->() const { return get(); }
};

// A reference to a template by name.
struct TemplateRef {
    std::string name;
};

class Component {
public:
    virtual ~Component() = default;

    GameObject& object() const { return *object_; }
    const ComponentType& type() const { return *type_; }

    virtual void onCreated() {}     // as the object is created
    virtual void onSceneStart() {}  // once per scene start, scene objects only
    virtual void update() {}        // every frame while active
    virtual void onPress() {}
    virtual void onDrag() {}
    virtual void onRelease() {}
    virtual void onContact(GameObject& /*other*/) {}
    virtual void onAppPause() {}   // the app goes away (background, hidden, unfocused)
    virtual void onAppResume() {}  // it comes back
    virtual void onAppQuit() {}
    virtual void onRemoved() {}  // the object leaves the world
    // A component that reads its object's press and release as a control's
    // own, with no bindings (the floating power button), makes it a control.
    virtual bool makesControl() const { return false; }

    // Scheduled calls of this component's operations, in game time. An operation
    // the component does not have is a wrong name (platform/WrongOperation.h);
    // cancelling one it has but has not scheduled does nothing.
    void schedule(const std::string& op, double delay);
    void repeat(const std::string& op, double delay, double period);
    void cancel(const std::string& op);
    void cancelAll();
    // The same by registration: schedule<&Appear::GameOver>(0), or an entry of a table.
    template <auto Op>
    void schedule(double delay) {
        schedule(operation<Op>().name, delay);
    }
    template <auto Op>
    void repeat(double delay, double period) {
        repeat(operation<Op>().name, delay, period);
    }
    template <auto Op>
    void cancel() {
        cancel(operation<Op>().name);
    }
    void schedule(const OperationName& op, double delay) { schedule(op.name, delay); }
    void repeat(const OperationName& op, double delay, double period) { repeat(op.name, delay, period); }
    void cancel(const OperationName& op) { cancel(op.name); }

    // Runs an operation of this component by name; false (and a wrong name) when it has none.
    bool invoke(const std::string& op);

    virtual std::unique_ptr<Component> clone() const = 0;

private:
    friend class GameObject;
    friend class ComponentRegistry;
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
};

// Copy-constructible components derive from this to get clone() for free.
template <class T>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// Sets a field from a JSON value; returns "" or what was wrong with the value.
using FieldSetter = std::function<std::string(Component&, const nlohmann::json&)>;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    // Looked up by name on every invoke, scheduled call and binding: hashed.
    std::unordered_map<std::string, std::function<void(Component&)>> ops;
    std::map<std::string, FieldSetter> fields;
    // Names a field refers to, for the data check: "object", "template", "picture", "sound".
    std::map<std::string, std::string> fieldKinds;
};

// Field setters for the usual member types.
std::string setField(float& f, const nlohmann::json& v);
std::string setField(int& f, const nlohmann::json& v);
std::string setField(bool& f, const nlohmann::json& v);
std::string setField(std::string& f, const nlohmann::json& v);
std::string setField(Vec3& f, const nlohmann::json& v);
std::string setField(ObjectRef& f, const nlohmann::json& v);
std::string setField(TemplateRef& f, const nlohmann::json& v);
std::string setField(std::vector<std::string>& f, const nlohmann::json& v);

template <class Fn>
struct MemberOf;
template <class C>
struct MemberOf<void (C::*)()> {
    using Class = C;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}
    // An operation of T, or of a part of T's work kept in a class of its own
    // (a subsystem): the part is made on the component for the call, Part(T&),
    // so the operation still runs on the object it was called on.
    template <auto Fn>
    TypeBuilder& op(const std::string& name) {
        using Part = typename MemberOf<decltype(Fn)>::Class;
        if constexpr (std::is_base_of_v<Part, T>)
            t_.ops[name] = [](Component& c) { (static_cast<T&>(c).*Fn)(); };
        else
            t_.ops[name] = [](Component& c) {
                Part part(static_cast<T&>(c));
                (part.*Fn)();
            };
        operationSlot<Fn>() = {t_.name, name};
        return *this;
    }
    template <class F>
    TypeBuilder& field(const std::string& name, F T::*member, std::string kind = "") {
        t_.fields[name] = [member](Component& c, const nlohmann::json& v) {
            return setField(static_cast<T&>(c).*member, v);
        };
        if (!kind.empty()) t_.fieldKinds[name] = std::move(kind);
        return *this;
    }

    // A field with its own parser.
    TypeBuilder& custom(const std::string& name, std::function<std::string(T&, const nlohmann::json&)> parse) {
        t_.fields[name] = [parse](Component& c, const nlohmann::json& v) { return parse(static_cast<T&>(c), v); };
        return *this;
    }

private:
    ComponentType& t_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // Registering a name twice is a programming error and aborts at start-up.
    template <class T>
    TypeBuilder<T> add(const std::string& name) {
        ComponentType& t = addType(name, [] { return std::unique_ptr<Component>(new T()); });
        return TypeBuilder<T>(t);
    }
    const ComponentType* find(const std::string& name) const;
    std::unique_ptr<Component> create(const std::string& name) const;  // aborts on unknown names
    std::vector<std::string> names() const;

private:
    ComponentType& addType(const std::string& name, std::function<std::unique_ptr<Component>()> make);
    std::map<std::string, std::unique_ptr<ComponentType>> types_;
};
