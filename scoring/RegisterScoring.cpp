// Registers the scoring folder's components with their operations and data
// fields. Their shared state registers its script names itself (World::state).
#include "scoring/RegisterScoring.h"

#include "round/Appear.h"
#include "scoring/ComboCollider.h"
#include "scoring/ComboLerp.h"
#include "scoring/ComboPitch.h"
#include "scoring/Drag.h"
#include "scoring/DragCheck.h"
#include "scoring/DragNew.h"
#include "scoring/ExplodeTouch.h"
#include "scoring/HandLayout.h"
#include "scoring/MenuCloser.h"
#include "scoring/Touch.h"

namespace {

// Drag and DragNew share this one registration, so a field added here reaches both. The casts turn
// a pointer to an inherited member, which would have the base class's type, into a pointer to a
// member of T.
template <class T>
void registerDragClass(const std::string& name) {
    ComponentRegistry::instance()
        .add<T>(name)
        .field("deathParticle", static_cast<TemplateRef T::*>(&T::deathParticle), "template")
        .field("FunctionCalled", static_cast<int T::*>(&T::FunctionCalled))
        .template op<&T::AlienTutorial>("AlienTutorial");
}

}  // namespace

void registerScoringComponents(TypeBuilder<Appear>& appear) {
    registerComboOps(appear);
    registerSpecialPlanetOps(appear);
    appear.op<&Appear::TapPurple>("TapPurple")
        .op<&Appear::AddScore>("AddScore")
        .op<&Appear::redPlanetOneTap>("redPlanetOneTap")
        .op<&Appear::redPlanetTwoTap>("redPlanetTwoTap")
        .op<&Appear::redPlanetThreeTap>("redPlanetThreeTap")
        .op<&Appear::redPlanetFourTap>("redPlanetFourTap")
        .op<&Appear::redPlanetFiveTap>("redPlanetFiveTap")
        .op<&Appear::LifePlanetTwoTap>("LifePlanetTwoTap")
        .op<&Appear::LifePlanetThreeTap>("LifePlanetThreeTap")
        .op<&Appear::LifePlanetFiveTap>("LifePlanetFiveTap")
        .op<&Appear::LifePlanetSixTap>("LifePlanetSixTap")
        .op<&Appear::BigPlanetOneTap>("BigPlanetOneTap")
        .op<&Appear::BigPlanetTwoTap>("BigPlanetTwoTap")
        .op<&Appear::BigPlanetThreeTap>("BigPlanetThreeTap")
        .op<&Appear::BigPlanetFourTap>("BigPlanetFourTap")
        .op<&Appear::BigPlanetFiveTap>("BigPlanetFiveTap")
        .op<&Appear::TapSound>("TapSound")
        .op<&Appear::tapLocation>("tapLocation")
        .op<&Appear::ComboStep>("ComboStep")
        .op<&Appear::ComboPlanetTap>("ComboPlanetTap")
        .op<&Appear::goldPlanetTap>("goldPlanetTap")
        .op<&Appear::RarePlanetTap>("RarePlanetTap")
        .op<&Appear::RareAddScore>("RareAddScore");
    auto& r = ComponentRegistry::instance();
    r.add<Touch>("Touch");
    r.add<HandLayout>("HandLayout").custom("places", &HandLayout::parsePlaces);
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
}
