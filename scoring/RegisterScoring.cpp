// Registers the scoring folder's components with their operations and data
// fields, and their class-wide state with the program-start reset and the
// script access.
#include "scoring/RegisterScoring.h"

#include "platform/StaticFields.h"
#include "scoring/ComboCollider.h"
#include "scoring/ComboLerp.h"
#include "scoring/ComboPitch.h"
#include "scoring/Drag.h"
#include "scoring/DragCheck.h"
#include "scoring/DragNew.h"
#include "scoring/ExplodeTouch.h"
#include "scoring/MenuCloser.h"
#include "scoring/Touch.h"

namespace {

template <class T>
void registerDragClass(const std::string& name) {
    ComponentRegistry::instance()
        .add<T>(name)
        .field("deathParticle", static_cast<TemplateRef T::*>(&T::deathParticle), "template")
        .field("FunctionCalled", static_cast<int T::*>(&T::FunctionCalled))
        .template op<&T::AlienTutorial>("AlienTutorial");
    StaticFields::add(name + ".FirstMissionPlanet", &T::FirstMissionPlanet);
    StaticFields::add(name + ".SecondMissionPlanet", &T::SecondMissionPlanet);
    StaticFields::add(name + ".ThirdMissionPlanet", &T::ThirdMissionPlanet);
    StaticFields::add(name + ".FirstMissionGoal", &T::FirstMissionGoal);
    StaticFields::add(name + ".SecondMissionGoal", &T::SecondMissionGoal);
    StaticFields::add(name + ".ThirdMissionGoal", &T::ThirdMissionGoal);
    StaticFields::add(name + ".PlanetCount", &T::PlanetCount);
}

}  // namespace

void registerScoringComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<Touch>("Touch");
    r.add<CoinLerp>("CoinLerp");
    r.add<pitch>("pitch").field("hmm", &pitch::hmm, "object");
    r.add<MenuCloser>("MenuCloser")
        .field("seconds", &MenuCloser::seconds)
        .op<&MenuCloser::CloseAfterUse>("CloseAfterUse")
        .op<&MenuCloser::Close>("Close");
    r.add<ComboLerp>("ComboLerp");
    r.add<ComboCollider>("ComboCollider");
    r.add<ComboPitch>("ComboPitch");
    r.add<ExplodeTouch>("ExplodeTouch").field("ComboText", &ExplodeTouch::ComboText, "template");
    registerDragClass<DragNew>("DragNew");
    registerDragClass<Drag>("Drag");
    r.add<DragCheck>("DragCheck").op<&DragCheck::Checker>("Checker");

    StaticState::add(&Touch::resetProgramStart);
    StaticState::add(&ComboLerp::resetProgramStart);
    StaticState::add(&ExplodeTouch::resetProgramStart);
    StaticState::add(&resetDragCopies<DragNew>);
    StaticState::add(&Drag::resetProgramStart);
    StaticFields::add("Touch.to", &Touch::to);
    StaticFields::add("Touch.Powerto", &Touch::Powerto);
    StaticFields::add("CoinLerp.Cointo", &CoinLerp::Cointo);
    StaticFields::add("ComboLerp.Cointo", &ComboLerp::Cointo);
    StaticFields::add("ComboLerp.Coinfrom", &ComboLerp::Coinfrom);
    // The orbs' target as numbers scripts can compare.
    StaticFields::add("ComboLerp.Cointo.x", &ComboLerp::Cointo.x);
    StaticFields::add("ComboLerp.Cointo.y", &ComboLerp::Cointo.y);
    StaticFields::add("ExplodeTouch.hmm", &ExplodeTouch::hmm);
    StaticFields::add("ExplodeTouch.awe", &ExplodeTouch::awe);
}
