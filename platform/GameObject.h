#pragma once
// A scene object: name, tag, active flag, hierarchy, local transform, what it
// shows, its trigger, its components and the operations a touch runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameClock.h"
#include "platform/Math.h"
#include "platform/Presentation.h"
#include "platform/Trigger.h"

class Component;
using ObjectId = std::uint64_t;

// An operation run by a touch: `op` on the component of type `component` (or the
// first component that has `op`) on the object named `target` (empty: this object).
struct Binding {
    std::string target;
    std::string component;
    std::string op;
};

class GameObject {
public:
    GameObject();
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Rename an object in a world with World::rename, so World::find sees the
    // new name (a plain assignment is seen by the object, not by find).
    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;

    Vec3 localPosition;
    float localRotation = 0;  // degrees about the view axis
    Vec3 localScale{1, 1, 1};

    std::optional<Sprite> sprite;
    std::optional<Label> label;
    std::optional<Trigger> trigger;
    std::vector<Binding> onPress;  // run when a press lands on the object
    std::vector<Binding> onClick;  // run by a press and release on the object
    // Pictures its components' fields name: code may put them on the sprites of
    // this object or its children, so the renderer readies them with the scene.
    std::vector<std::string> fieldPictures;
    // Templates its components' fields name: what it can spawn.
    std::vector<std::string> fieldTemplates;

    ObjectId id() const { return id_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(size_t index) const;
    GameObject* childNamed(const std::string& childName) const;  // direct children only
    GameObject* findInTree(const std::string& objectName);       // this object or a descendant

    bool activeInHierarchy() const;
    bool destroyed() const { return destroyed_; }
    // Shown: active and no zero scale on the way to the root.
    bool shown() const;
    // A control: its press and release run bindings (buttons, switches, buy
    // buttons), or one of its components reads them as a control's.
    bool isControl() const;

    Vec3 position() const;  // world position
    void setPosition(Vec3 world);
    float rotation() const;  // world rotation, degrees
    Vec3 worldScale() const;
    Vec3 localToWorld(Vec3 local) const;
    Vec3 worldToLocal(Vec3 world) const;

    void show(Vec3 scale) { localScale = scale; }
    void hide() { localScale = {0, 0, 0}; }

    // The trigger placed in the world (empty shape when there is no trigger).
    std::optional<WorldShape> worldTrigger() const;

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    Component* componentOfType(const std::string& typeName) const;
    Component* componentWithOp(const std::string& op) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> c);
    GameObject& addChild(std::unique_ptr<GameObject> c);

    // Deep copy (children and components), not yet part of any world.
    std::unique_ptr<GameObject> clone() const;

private:
    friend class World;
    ObjectId id_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool destroyed_ = false;
    bool inWorld_ = false;
    std::optional<gameclock::Ticks> destroyAt_;  // game clock of a delayed removal
    std::string indexedName_;                    // the name the world's index holds it under
};
