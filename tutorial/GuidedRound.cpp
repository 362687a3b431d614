// The guided first round: a fixed script of lesson templates, created step by
// step by taps, controls and the Tumbonaut's trigger contacts instead of the
// random spawner and the rescue runs. A lesson tap scores nothing and costs
// nothing; it raises TutorialScore and a praise label rises from the planet.
#include "tutorial/GuidedRound.h"

#include <array>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "platform/Animator.h"
#include "round/Appear.h"
#include "round/ScreenSizeGame.h"
#include "scoring/ComboPipe.h"

namespace {

// The combo stops rising here; ComboTutTap's test for 19 or less is the same limit and has to
// change with it.
constexpr int MaxMultiplier = 20;
// Added to Pipefill for each tap that raises the combo: ten such taps add 0.53.
constexpr float FillPerStep = 0.053f;

// Indexed by TutorialScore minus 1, so the order is that of the lesson taps: the fifth one shows
// "Cool!".
const std::array<const char*, 8> Praise{"Nice!", "Wowzaaa!", "Great!",   "Awesome!",
                                        "Cool!", "Ouch!",    "Amazing!", "Cha-Ching!"};

// A missing object becomes id 0, the empty reference that a test such as if (!Trail) recognises.
ObjectRef refTo(const GameObject* o) { return ObjectRef{"", o ? o->id() : 0}; }

// Created, and on a tall screen given the smaller scale its text needs there.
GameObject* makeFitted(const TemplateName& t, Vec3 tallScale) {
    GameObject* o = world().instantiate(t);
    if (o && ScreenSizeGame::isTall()) o->localScale = tallScale;
    return o;
}

bool isTumbonaut(const GameObject& other) { return other.tag == "Tumbo"; }

// The tapped planet goes at the end of the frame and takes its scheduled calls
// with it, so a step that must outlive it is scheduled on the round controller.
Appear* roundControllerCopy() {
    // Takes the first object whose Appear has roundController set. The result is null when there
    // is none, so callers have to check it.
    for (GameObject* o : world().objects())
        if (auto* a = o->get<Appear>(); a && a->roundController) return a;
    return nullptr;
}

}  // namespace

// These small steps take no arguments because they are run by name, through the operations
// registered at the end of the file.
void Appear::TutPlanet1() { world().instantiate(tmpl::TutPlanet1); }
void Appear::TutPlanet2() { world().instantiate(tmpl::TutPlanet2); }
void Appear::TutPlanet3() {
    world().instantiate(tmpl::TutPlanet3);
    world().instantiate(tmpl::Taptheplanets);
}
void Appear::LoadTutFour() { world().instantiate(tmpl::TutPlanet4); }

void Appear::GreenArrow() {
    if (roundState().TutorialScore == 0) world().instantiate(tmpl::GreenArrow);
}

// clone() gives the name of the object made from a template, as opposed to the template's own
// name, which is what instantiate takes.
void Appear::RemovetutArrow() { scene::destroy(tmpl::GreenArrow.clone()); }

void Appear::TutorialTap() {
    World& w = world();
    const Vec3 p = object().position();
    const float r = object().rotation();
    roundState().TutorialScore += 1;
    const int n = roundState().TutorialScore;
    if (!PurpleDeathParticle.name.empty()) w.instantiate(PurpleDeathParticle.name, p, r);
    GameObject* label = w.instantiate(TutorialText.name, p, r);
    roundState().textectile = refTo(label);
    if (n >= 1 && n <= 8) scene::setText(label, Praise[static_cast<size_t>(n - 1)]);

    if (n == 3) {
        scene::destroy(tmpl::Taptheplanets.clone());
        makeFitted(tmpl::FlyingTxt, {0.4f, 0.4f, 1});
        w.instantiate(tmpl::NextTrail);
        if (Appear* round = roundControllerCopy()) round->schedule<&Appear::TutTrails>(0);
    } else if (n == 5) {
        scene::destroy(tmpl::ComboTutTxt.clone());
        if (GameObject* hint = w.instantiate(tmpl::TapSpace); hint && ScreenSizeGame::isTall()) {
            hint->localScale = {0.45f, 0.45f, 1};
            // Lower and smaller there, and centred like every other lesson text.
            hint->localPosition = {0, -3.29f, 0};
        }
        for (const std::string& t :
             NameList{tmpl::TutPlanet6, tmpl::TutPlanet7, tmpl::Tutredx, tmpl::Tutredx1, tmpl::Tutredx2})
            w.instantiate(t);
    } else if (n == 7) {
        w.instantiate(tmpl::TutGoldPlanet);
        w.instantiate(tmpl::TutGoldTxt);
        for (const std::string& o :
             NameList{tmpl::Tutredx.clone(), tmpl::Tutredx1.clone(), tmpl::Tutredx2.clone(), tmpl::TapSpace.clone()})
            scene::destroy(o);
    } else if (n == 8) {
        scene::destroy(tmpl::TutGoldTxt.clone());
        for (const std::string& t : NameList{tmpl::TutPlanet8, tmpl::TutPlanet9, tmpl::TutPlanet10, tmpl::TutPlanet11})
            w.instantiate(t);
        scene::show(obj::Touch, {0.7f, 0.7f, 1});
        if (GameObject* touch = scene::find(obj::Touch)) {
            GameObject* image = touch->sprite ? touch : nullptr;
            for (size_t i = 0; !image && touch->child(i); ++i)
                if (touch->child(i)->sprite) image = touch->child(i);
            TouchImage = refTo(image);
            scene::setColor(image, {1, 1, 1, 1});
        }
        w.instantiate(tmpl::PowerArrow);
        w.instantiate(tmpl::TutPower);
        // The bomb looks available whatever the player's stock and coins.
        for (const std::string& o : NameList{obj::Outer_Bomb, obj::BombBuyBtn, obj::bottomovalBomb})
            scene::setColor(o, {1, 1, 1, 1});
    }
    aimScoreLabel(label);
    w.destroy(&object());
}

void Appear::TutTrails() {
    world().instantiate(tmpl::TutTrail2);
    // The demonstration run is created and its removal booked at once, with a delay of 2. The
    // removal goes by name, so no reference has to be kept.
    scene::destroy(tmpl::TutTrail2.clone(), 2);
}

void Appear::StopTutAnimation() {
    // Freezes the run by switching off the Animator of its first child. Both references are set
    // even when nothing is found, so they never keep pointing to an earlier run.
    GameObject* run = scene::find(tmpl::TutTrail.clone());
    Trail = refTo(run);
    GameObject* naut = run ? run->child(0) : nullptr;
    TumboAstronaut = refTo(naut);
    if (naut)
        if (auto* a = naut->get<Animator>()) a->enabled = false;
}

void Appear::ComboTutTap() {
    World& w = world();
    const Vec3 p = object().position();
    const float r = object().rotation();
    if (roundState().multiplyer <= 19) {
        roundState().multiplyer += 1;
        roundState().Pipefill += FillPerStep;
        comboPipe::setFill(roundState().Pipefill);
        comboPipe::play("pipeanim");
        comboPipe::setText("x" + std::to_string(roundState().multiplyer));
        roundState().HighestCombo = store::getInt(keys::HighestCombo);
        if (roundState().multiplyer > roundState().HighestCombo)
            store::setInt(keys::HighestCombo, roundState().multiplyer);
    }
    playSound(Thump);
    PlanetBreakSound();
    if (!PurpleDeathParticle.name.empty()) w.instantiate(PurpleDeathParticle.name, p, r);
    if (GameObject* orb = w.instantiate(ComboLerp.name, p, r)) roundState().AnyP = refTo(orb);
    GameObject* label = w.instantiate(ComboText.name, p, r);
    roundState().textectile = refTo(label);
    scene::setText(label, "+" + std::to_string(roundState().multiplyer));
    if (roundState().multiplyer == MaxMultiplier && roundState().oncemultiplier == 0) {
        comboPipe::play("Maxanim");
        comboPipe::setText("x" + std::to_string(roundState().multiplyer) + " (MAX)");
        comboPipe::setSparks(30);
        roundState().oncemultiplier = 1;
    }
    if (roundState().multiplyer >= MaxMultiplier) w.instantiate(tmpl::Twenty);
    PlanetCountDown();
    aimScoreLabel(label);
    scene::destroy(tmpl::TutPlanet5.clone());
}

// ---- the tutorial run

void TutAnimaiton::onCreated() {
    world().instantiate(tmpl::MakeSure);
    schedule<&TutAnimaiton::StopTutAnimation>(0.9);
    schedule<&TutAnimaiton::Spawn2>(0.8);
    Trail = refTo(scene::find(tmpl::TutTrail.clone()));
    if (!Trail) Trail = refTo(&object());
}

void TutAnimaiton::Spawn2() { world().instantiate(tmpl::GreenArrow2); }

// Looks the run and its first child up again on each call, because the run can be destroyed and
// created anew between calls. If either is missing, only the references are cleared.
void TutAnimaiton::switchFlight(bool on) {
    GameObject* run = scene::find(tmpl::TutTrail.clone());
    Trail = refTo(run);
    GameObject* naut = run ? run->child(0) : nullptr;
    TumboAstronaut = refTo(naut);
    if (naut)
        if (auto* a = naut->get<Animator>()) a->enabled = on;
}

void TutAnimaiton::StopTutAnimation() {
    GameObject* planet = scene::find(tmpl::TutPlanet4.clone());
    PurplePlanet = refTo(planet);
    // Until now the planet in the run's way ignored taps.
    if (planet && planet->trigger) planet->trigger->touchable = true;
    switchFlight(false);
}

// Counterpart of StopTutAnimation: the flight goes on and the arrow that Spawn2 created is
// removed.
void TutAnimaiton::StartAnimation() {
    switchFlight(true);
    scene::destroy(tmpl::GreenArrow2.clone());
}

void TutAnimaiton::DestroyTrail() { scene::destroy(tmpl::TutTrail.clone()); }

// ---- the demonstration runs' triggers

void TutorialTrailCollision::onContact(GameObject& other) {
    if (!isTumbonaut(other)) return;
    World& w = world();
    // Contact during the second run swaps it for the third, whose own trigger swaps back, so the
    // two demonstrations alternate until DoNext ends them. This trigger goes away with its run.
    if (scene::exists(tmpl::TutTrail2.clone())) {
        scene::destroy(tmpl::TutTrail2.clone());
        w.instantiate(tmpl::TutTrail3);
        w.destroy(&object());
    }
    // Contact during the main run moves on to the combo lesson, with its planet and text. This
    // branch doesn't destroy the trigger object itself.
    if (scene::exists(tmpl::TutTrail.clone())) {
        scene::destroy(tmpl::MakeSure.clone());
        w.instantiate(tmpl::TutPlanet5);
        makeFitted(tmpl::ComboTutTxt, {0.4f, 0.4f, 1});
        scene::destroy(tmpl::TutTrail.clone());
    }
}

// Does for the third run what Appear::TutTrails does for the second: shows it and removes it after
// a delay of 2.
void TutorialTrailCollision::TutTrailTwo() {
    world().instantiate(tmpl::TutTrail3);
    scene::destroy(tmpl::TutTrail3.clone(), 2);
}

// The other half of the alternation: the third run is replaced by the second, and this trigger
// goes too.
void TutTrail3::onContact(GameObject& other) {
    if (!isTumbonaut(other)) return;
    scene::destroy(tmpl::TutTrail3.clone());
    world().instantiate(tmpl::TutTrail2);
    world().destroy(&object());
}

void TutTrail3::DoNext() {
    World& w = world();
    // Either of the two runs may be the one showing when this is called, so both names are listed.
    for (const std::string& o : NameList{tmpl::TutTrail3.clone(), tmpl::TutTrail2.clone(), tmpl::FlyingTxt.clone()})
        scene::destroy(o);
    // From here the lesson is in the hands of TutAnimaiton, which looks for this run and this
    // planet by name.
    w.instantiate(tmpl::TutTrail);
    w.instantiate(tmpl::TutPlanet4);
    w.destroy(&object());
}

void TutRareExplode::onCreated() {
    if (auto* appear = object().get<Appear>()) appear->schedule<&Appear::RarePlanetTap>(0);
}

// The strings are the names that schedule calls and bindings use, and the compiler doesn't check
// them: renaming "TutTrails" here, for instance, would break the call in TutorialTap. The builder
// is passed in, so these entries join Appear's other registrations.
void registerGuidedRoundOps(TypeBuilder<Appear>& t) {
    t.field("TutorialText", &Appear::TutorialText, "template")
        .op<&Appear::TutPlanet1>("TutPlanet1")
        .op<&Appear::TutPlanet2>("TutPlanet2")
        .op<&Appear::TutPlanet3>("TutPlanet3")
        .op<&Appear::LoadTutFour>("LoadTutFour")
        .op<&Appear::GreenArrow>("GreenArrow")
        .op<&Appear::RemovetutArrow>("RemovetutArrow")
        .op<&Appear::TutorialTap>("TutorialTap")
        .op<&Appear::TutTrails>("TutTrails")
        .op<&Appear::StopTutAnimation>("StopTutAnimation")
        .op<&Appear::ComboTutTap>("ComboTutTap");
}

void registerTutorialComponents(TypeBuilder<Appear>& appear) {
    registerTutorialOps(appear);
    registerGuidedRoundOps(appear);
    auto& r = ComponentRegistry::instance();
    r.add<TutAnimaiton>("TutAnimaiton")
        .op<&TutAnimaiton::StopTutAnimation>("StopTutAnimation")
        .op<&TutAnimaiton::StartAnimation>("StartAnimation")
        .op<&TutAnimaiton::DestroyTrail>("DestroyTrail")
        .op<&TutAnimaiton::Spawn2>("Spawn2");
    r.add<TutTrail3>("TutTrail3").op<&TutTrail3::DoNext>("DoNext");
    r.add<TutorialTrailCollision>("TutorialTrailCollision").op<&TutorialTrailCollision::TutTrailTwo>("TutTrailTwo");
    r.add<TutRareExplode>("TutRareExplode");
}
