#include "platform/GameObject.h"

#include <algorithm>
#include <numbers>

#include "platform/Component.h"

// Defined here, where Component is a complete type, as destroying the unique_ptrs to it requires.
GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::childNamed(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

// Searches depth first: a match deep under the first child wins over the second child itself.
GameObject* GameObject::findInTree(const std::string& objectName) {
    if (name == objectName) return this;
    for (auto& c : children_)
        if (auto* f = c->findInTree(objectName)) return f;
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf) return false;
    return true;
}

bool GameObject::shown() const {
    if (!activeInHierarchy()) return false;
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->localScale.x == 0 || o->localScale.y == 0) return false;
    return true;
}

bool GameObject::isControl() const {
    if (!onClick.empty()) return true;
    return std::any_of(components_.begin(), components_.end(), [](const auto& c) { return c->makesControl(); });
}

namespace {
Vec3 rotateZ(Vec3 v, float deg) {
    float r = deg * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// The order is scale, turn, move, then the parent's own transform. With scale 2, rotation 90 and
// position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 GameObject::localToWorld(Vec3 p) const {
    Vec3 out{p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
    out = rotateZ(out, localRotation) + localPosition;
    return parent_ ? parent_->localToWorld(out) : out;
}

// Undoes localToWorld in reverse, outermost parent first. An axis scaled to zero can't be undone
// and gives 0 instead of a division by zero.
Vec3 GameObject::worldToLocal(Vec3 p) const {
    Vec3 q = parent_ ? parent_->worldToLocal(p) : p;
    q = rotateZ(q - localPosition, -localRotation);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {safeDiv(q.x, localScale.x), safeDiv(q.y, localScale.y), safeDiv(q.z, localScale.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->localToWorld(localPosition) : localPosition; }

void GameObject::setPosition(Vec3 world) { localPosition = parent_ ? parent_->worldToLocal(world) : world; }

float GameObject::rotation() const { return localRotation + (parent_ ? parent_->rotation() : 0.0f); }

Vec3 GameObject::worldScale() const {
    Vec3 s = localScale;
    for (const GameObject* o = parent_; o; o = o->parent_)
        s = {s.x * o->localScale.x, s.y * o->localScale.y, s.z * o->localScale.z};
    return s;
}

std::optional<WorldShape> GameObject::worldTrigger() const {
    if (!trigger) return std::nullopt;
    const Trigger& t = *trigger;
    Vec3 ws = worldScale();
    WorldShape s;
    s.shape = t.shape;
    s.center = localToWorld(t.offset);
    s.angleDeg = rotation();
    float sx = std::abs(ws.x * t.scale.x), sy = std::abs(ws.y * t.scale.y);
    if (t.shape == TriggerShape::Circle) {
        s.radius = t.radius * std::max(sx, sy);
        // The larger axis sets the radius, so a circle flattened on one axis would otherwise keep
        // its size.
        if (sx == 0 || sy == 0) s.radius = 0;
    } else {
        s.halfW = t.width * 0.5f * sx;
        s.halfH = t.height * 0.5f * sy;
    }
    return s;
}

Component* GameObject::componentOfType(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->type().name == typeName) return c.get();
    return nullptr;
}

Component* GameObject::componentWithOp(const std::string& op) const {
    for (auto& c : components_)
        if (c->type().ops.count(op)) return c.get();
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    return *components_.back();
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> c) {
    c->parent_ = this;
    children_.push_back(std::move(c));
    return *children_.back();
}

std::unique_ptr<GameObject> GameObject::clone() const {
    auto o = std::make_unique<GameObject>();
    o->name = name;
    o->tag = tag;
    o->activeSelf = activeSelf;
    o->localPosition = localPosition;
    o->localRotation = localRotation;
    o->localScale = localScale;
    o->sprite = sprite;
    o->label = label;
    o->trigger = trigger;
    o->onPress = onPress;
    o->onClick = onClick;
    o->fieldPictures = fieldPictures;
    o->fieldTemplates = fieldTemplates;
    for (auto& c : components_) {
        auto copy = c->clone();
        copy->type_ = c->type_;
        o->addComponent(std::move(copy));
    }
    for (auto& ch : children_) o->addChild(ch->clone());
    return o;
}
