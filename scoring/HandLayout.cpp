#include "scoring/HandLayout.h"

#include <nlohmann/json.hpp>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Settings.h"
#include "round/HandSide.h"
#include "scoring/Touch.h"

void HandLayout::onSceneStart() {
    HandSide::start(settings::leftHand());
    if (!HandSide::left()) return;
    for (const Place& p : places) {
        GameObject* o = world().find(p.name);
        if (!o) continue;
        o->localPosition.x = p.x;
        if (p.hasAlign && o->label) o->label->align = p.align;
    }
    if (GameObject* button = world().find(obj::Touch)) {
        Vec3 at = button->position();
        at.x = HandSide::x(at.x);
        button->setPosition(at);
        Touch::shared().to = at;
    }
}

std::string HandLayout::parsePlaces(HandLayout& h, const nlohmann::json& v) {
    if (!v.is_array()) return "expected a list of places";
    h.places.clear();
    for (const auto& e : v) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("x") || !e["x"].is_number())
            return "a place needs a \"name\" and an \"x\"";
        Place p;
        p.name = e["name"].get<std::string>();
        p.x = e["x"].get<float>();
        if (e.contains("align")) {
            const std::string a = e["align"].is_string() ? e["align"].get<std::string>() : "";
            if (a != "left" && a != "right" && a != "center")
                return "the align of \"" + p.name + "\" is not left, right or center";
            p.align = a == "left" ? TextAlign::Left : a == "right" ? TextAlign::Right : TextAlign::Center;
            p.hasAlign = true;
        }
        h.places.push_back(std::move(p));
    }
    return "";
}
