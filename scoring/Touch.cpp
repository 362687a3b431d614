#include "scoring/Touch.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "platform/SoundSource.h"
#include "platform/World.h"
#include "round/Appear.h"
#include "round/HandSide.h"
#include "round/ScreenSizeGame.h"

void Touch::onCreated() { shared().to = object().position(); }

void Touch::update() {
    GameObject& o = object();
    o.setPosition(moveTowards(o.position(), shared().to, GlideSpeed * static_cast<float>(world().deltaTime())));
}

void Touch::onPress() {
    World& w = world();
    starttime = w.time();
    scene::setColor(obj::Touch, {1, 1, 1, 1});
    Vec3 pointer = w.pointerWorld();
    Vec3 p = object().position();
    // Keeps the grab point under the pointer: a button at x 2.5 pressed at x 2.3 stays 0.2 to its
    // right. The z offset is 0.
    offset = p - Vec3{pointer.x, pointer.y, p.z};
}

void Touch::onDrag() {
    // The button follows the pointer in x and y and keeps its depth.
    Vec3 pointer = world().pointerWorld();
    float z = object().position().z;
    object().setPosition({pointer.x + offset.x, pointer.y + offset.y, z});
}

void Touch::onRelease() {
    // Exact at frame boundaries: a release nine frames after the press is 0.15 s, a drag.
    if (world().secondsSince(starttime) < TapSeconds) {
        openMenu();
        return;
    }
    shared().to = edgeTarget(object().position());
    if (auto* a = object().get<Appear>()) a->schedule<&Appear::fade>(3);
}

Vec3 Touch::edgeTarget(Vec3 p) {
    // The left-hand layout is the mirror of the right-hand one, its rules too.
    if (HandSide::left()) {
        Vec3 t = rightHandEdgeTarget({-p.x, p.y, p.z});
        return {-t.x, t.y, t.z};
    }
    return rightHandEdgeTarget(p);
}

Vec3 Touch::rightHandEdgeTarget(Vec3 p) {
    float x = p.x, y = p.y;
    auto band = [&](float edgeY) -> std::optional<Vec3> {
        if (x < -2) return Vec3{-2.8f, edgeY, p.z};
        if (x > 2) return Vec3{2.8f, edgeY, p.z};
        if (x > -2 && x < 2) return Vec3{x, edgeY, p.z};
        return std::nullopt;  // exactly on -2 or 2: the side rule below
    };
    std::optional<Vec3> t;
    if (y >= 4.5f)
        t = band(5.58f);
    else if (y <= -4.5f)
        t = band(-5.58f);
    if (t) return *t;
    return {x <= 0 ? -2.8f : 2.8f, y, p.z};
}

// The guided round's bomb step: its targets are up and the bomb has not gone
// off yet (it brings the lesson's last control). Afterwards the button opens the
// ordinary menu, whose power-ups do nothing until the guided round is played.
bool Touch::lessonBombAhead() {
    return scene::exists(tmpl::TutPlanet8.clone()) && !scene::exists(tmpl::TutNext.clone());
}

float Touch::menuHeight(float y) { return y >= 1.68f ? 1.68f : y <= -3.36f ? -3.36f : y; }

void Touch::openMenu() {
    World& w = world();
    for (const std::string& n :
         NameList{tmpl::PowerUI.clone(), obj::Outer_Bomb, obj::Outer_HourGlass, obj::Outer_Alien, obj::Outer_Skip})
        scene::destroy(n);
    Appear::holdPlanets();
    scene::hide(obj::Touch);
    scene::hide(obj::Pausebtn);
    GameObject* menu = nullptr;
    if (lessonBombAhead()) {
        menu = w.instantiate(tmpl::TutPowerUI);
        // The arrow at the lesson's bomb is part of its menu: it moves and goes with it.
        if (const GameObject* arrow = menu ? w.findTemplate(tmpl::BombHope) : nullptr)
            w.instantiate(*arrow, {}, {}, menu);
        scene::destroy(tmpl::PowerArrow.clone());
        scene::destroy(tmpl::TutPower.clone());
    } else {
        menu = w.instantiate(tmpl::PowerUI);
        scene::show(obj::PowerUpBackground, {0.8f, 0.8f, 1});
    }
    roundState().StopLerp = 1;
    if (roundState().AstroidActive == 1) roundState().PausedAstroids = 1;
    Vec3 p = object().position();
    shared().Powerto = {0, menuHeight(p.y), p.z};
    if (menu) menu->localPosition = shared().Powerto;
}

void CoinLerp::onCreated() {
    shared().Cointo = {HandSide::x(ScreenSizeGame::isTall() ? -1.14f : -1.28f), 6.06f, -3.98f};
}

void CoinLerp::update() {
    GameObject& o = object();
    o.setPosition(moveTowards(o.position(), shared().Cointo, 30 * static_cast<float>(world().deltaTime())));
}

void pitch::onCreated() {
    GameObject& self = object();
    // Swaps the template's name for this object's own id, so copies that share a name do not tune
    // each other's source. It must come before the first follow.
    if (!hmm.name.empty() && (self.name == hmm.name || self.name == hmm.name + "(Clone)"))
        hmm = ObjectRef{"", self.id()};
    follow();
}

void pitch::update() { follow(); }

void pitch::follow() {
    float s = world().timeScale();
    if (GameObject* o = hmm.get())
        if (auto* src = o->get<SoundSource>()) src->setPitch(s == 0 ? 1.0f : s);
}
