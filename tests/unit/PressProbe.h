#pragma once
// A touch area for small test worlds that logs what reaches it ("press:NAME",
// "release:NAME", "click:NAME") and counts its drags; a control when it has
// click operations ("Click" logs, "HideSelf" hides it, as a panel's confirm
// that closes it does).
#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"

inline std::vector<std::string> pressLog;

class PressProbe : public ComponentOf<PressProbe> {
public:
    int drags = 0;
    void onPress() override { pressLog.push_back("press:" + object().name); }
    void onDrag() override { ++drags; }
    void onRelease() override { pressLog.push_back("release:" + object().name); }
    void click() { pressLog.push_back("click:" + object().name); }
    void hideSelf() { object().hide(); }
};

inline void registerPressProbe() {
    auto& r = ComponentRegistry::instance();
    if (r.find("PressProbe")) return;
    r.add<PressProbe>("PressProbe").op<&PressProbe::click>("Click").op<&PressProbe::hideSelf>("HideSelf");
}

// A touch area of `size` x `size` at `pos`; a control when `clickOps` is not empty.
inline std::unique_ptr<GameObject> probeArea(const std::string& name, Vec3 pos, float size,
                                             std::vector<std::string> clickOps) {
    auto o = std::make_unique<GameObject>();
    o->name = name;
    o->localPosition = pos;
    o->trigger = Trigger{};
    o->trigger->width = o->trigger->height = size;
    o->addComponent(ComponentRegistry::instance().create("PressProbe"));
    for (auto& op : clickOps) o->onClick.push_back(Binding{"", "", op});
    return o;
}
