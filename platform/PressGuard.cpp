#include "platform/PressGuard.h"

#include <algorithm>

bool PressGuard::touchable(const GameObject& o, const Box& screen, WorldShape& area) {
    if (!o.trigger || !o.trigger->touchable || o.destroyed() || !o.shown()) return false;
    auto s = o.worldTrigger();
    if (!s || s->empty() || !s->bounds().overlaps(screen)) return false;
    area = *s;
    return true;
}

void PressGuard::note(const std::vector<GameObject*>& objects, gameclock::Ticks now, const Box& screen) {
    std::erase_if(gone_, [&](const Gone& g) { return now - g.at >= Ticks; });
    next_.clear();
    // Both lists are in creation order: one walk pairs each object with what was seen of it.
    size_t before = 0;
    auto goneUpTo = [&](ObjectId id) {
        for (; before < seen_.size() && seen_[before].id < id; ++before)
            gone_.push_back({seen_[before].id, now, seen_[before].area, seen_[before].z});
    };
    for (const GameObject* o : objects) {
        if (!o->trigger) continue;
        goneUpTo(o->id());
        const bool wasSeen = before < seen_.size() && seen_[before].id == o->id();
        WorldShape area;
        if (touchable(*o, screen, area)) {
            next_.push_back({o->id(), wasSeen ? seen_[before].since : now, area, o->position().z});
            if (wasSeen) ++before;
        } else if (wasSeen) {
            gone_.push_back({o->id(), now, seen_[before].area, seen_[before].z});
            ++before;
        }
    }
    // The rest were removed from the world.
    for (; before < seen_.size(); ++before)
        gone_.push_back({seen_[before].id, now, seen_[before].area, seen_[before].z});
    seen_.swap(next_);
}

bool PressGuard::refuses(const GameObject& hit, Vec3 at, gameclock::Ticks now) const {
    if (!hit.isControl()) return false;
    auto it =
        std::lower_bound(seen_.begin(), seen_.end(), hit.id(), [](const Seen& s, ObjectId id) { return s.id < id; });
    // Not yet noted: it came up in this very frame.
    if (it == seen_.end() || it->id != hit.id() || now - it->since < Ticks) return true;
    const float z = hit.position().z;
    for (const Gone& g : gone_) {
        if (g.id == hit.id() || now - g.at >= Ticks) continue;
        // Above it as the hit test ranks: nearer, or as near and made later.
        const bool above = g.z < z || (g.z == z && g.id > hit.id());
        if (above && g.area.contains(at)) return true;
    }
    return false;
}

void PressGuard::clear() {
    seen_.clear();
    gone_.clear();
}
