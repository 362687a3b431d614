#include "platform/Component.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/World.h"
#include "platform/WrongOperation.h"

GameObject* ObjectRef::get() const {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    // Once resolved, the reference follows that object; it reads null when the object is gone.
    if (id != 0) return w->byId(id);
    if (name.empty()) return nullptr;
    GameObject* o = w->findAny(name);
    // Remembers the hit even in a const method. An id of 0 stands for unresolved; a miss leaves it
    // at 0, so the next call searches by name again.
    if (o) const_cast<ObjectRef*>(this)->id = o->id();
    return o;
}

void Component::schedule(const std::string& op, double delay) { world().scheduler().schedule(this, op, delay); }
void Component::repeat(const std::string& op, double delay, double period) {
    world().scheduler().schedule(this, op, delay, period, true);
}
void Component::cancel(const std::string& op) { world().scheduler().cancel(this, op); }
void Component::cancelAll() { world().scheduler().cancelAll(this); }

bool Component::invoke(const std::string& op) {
    // type_ is set by ComponentRegistry::create() and copied along by ComponentOf::clone(); a
    // component made any other way has null here.
    auto it = type_->ops.find(op);
    if (it == type_->ops.end()) {
        wrong_operation::report("invoke", object_, type_->name, op);
        return false;
    }
    it->second(*this);
    return true;
}

// ---- field setters

namespace {
std::string expected(const char* what, const nlohmann::json& v) {
    return std::string("expected ") + what + ", got " + v.dump();
}
}  // namespace

std::string setField(float& f, const nlohmann::json& v) {
    if (!v.is_number()) return expected("a number", v);
    f = v.get<float>();
    return {};
}
std::string setField(int& f, const nlohmann::json& v) {
    // A value written with a fraction is refused even when whole: 3 passes, 3.0 does not.
    if (!v.is_number_integer()) return expected("an integer", v);
    f = v.get<int>();
    return {};
}
std::string setField(bool& f, const nlohmann::json& v) {
    if (!v.is_boolean()) return expected("true or false", v);
    f = v.get<bool>();
    return {};
}
std::string setField(std::string& f, const nlohmann::json& v) {
    if (!v.is_string()) return expected("a text", v);
    f = v.get<std::string>();
    return {};
}
std::string setField(Vec3& f, const nlohmann::json& v) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return expected("[x, y] or [x, y, z]", v);
    for (auto& e : v)
        if (!e.is_number()) return expected("numbers", v);
    // [2, 5] becomes (2, 5, 0).
    f = {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
    return {};
}
std::string setField(ObjectRef& f, const nlohmann::json& v) {
    if (!v.is_string()) return expected("an object name", v);
    // Id 0 leaves the reference unresolved; get() looks the name up on first use.
    f = ObjectRef{v.get<std::string>(), 0};
    return {};
}
std::string setField(TemplateRef& f, const nlohmann::json& v) {
    if (!v.is_string()) return expected("a template name", v);
    f = TemplateRef{v.get<std::string>()};
    return {};
}
std::string setField(std::vector<std::string>& f, const nlohmann::json& v) {
    if (!v.is_array()) return expected("a list of texts", v);
    f.clear();
    for (auto& e : v) {
        if (!e.is_string()) return expected("a list of texts", v);
        f.push_back(e.get<std::string>());
    }
    return {};
}

// ---- registry

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry r;
    return r;
}

ComponentType& ComponentRegistry::addType(const std::string& name, std::function<std::unique_ptr<Component>()> make) {
    if (types_.count(name)) {
        std::fprintf(stderr, "component type \"%s\" registered twice\n", name.c_str());
        std::abort();
    }
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->make = std::move(make);
    // Taken before the move empties t. The object stays at its address, so this reference and the
    // type_ pointers of components hold while more types are added.
    auto& ref = *t;
    types_[name] = std::move(t);
    return ref;
}

const ComponentType* ComponentRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) const {
    const ComponentType* t = find(name);
    if (!t) {
        std::fprintf(stderr, "unknown component type \"%s\"\n", name.c_str());
        std::abort();
    }
    auto c = t->make();
    // Set only after make() returns, so type() cannot be used in a component's constructor.
    c->type_ = t;
    return c;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : types_) out.push_back(n);
    return out;
}
