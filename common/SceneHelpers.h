#pragma once
// Small steps the game's operations share: show, hide, remove and relabel
// scene objects found by name. A missing object makes the step do nothing.
#include <string>

#include "platform/World.h"

namespace scene {
inline GameObject* find(const std::string& name) { return world().find(name); }
inline bool exists(const std::string& name) { return world().find(name) != nullptr; }
inline void show(const std::string& name, Vec3 scale) {
    if (GameObject* o = find(name)) o->show(scale);
}
inline void hide(const std::string& name) {
    if (GameObject* o = find(name)) o->hide();
}
inline void destroy(const std::string& name, double delay = 0) { world().destroy(find(name), delay); }
inline void setText(GameObject* o, const std::string& text) {
    if (o && o->label) o->label->text = text;
}
inline void setText(const std::string& name, const std::string& text) { setText(find(name), text); }
inline void setColor(GameObject* o, Color c) {
    if (o && o->sprite) o->sprite->color = c;
}
inline void setColor(const std::string& name, Color c) { setColor(find(name), c); }
}  // namespace scene
