#pragma once
// A blast that breaks the planets its trigger touches (the explode ship's
// "ExplodeCircle", the rare planet's "RareExplode"). The blast object also
// carries an Appear, on which the follow-up of each break is scheduled.
#include "common/DataNames.h"
#include "platform/ClassWide.h"
#include "platform/Component.h"

class Appear;

class ExplodeTouch : public ComponentOf<ExplodeTouch> {
public:
    TemplateRef ComboText{tmpl::ComboText};                     // the "+" label made for each planet broken
    Appear* appear = nullptr;                                   // the blast's own Appear, looked up on each contact
    static inline ClassWide<Vec3> hmm{"ExplodeTouch.hmm"};      // position of the planet last touched
    static inline ClassWide<float> awe{"ExplodeTouch.awe", 0};  // its rotation
    static inline ClassWide<ObjectRef> textectile;              // the label made for it (these labels stay put)

    void onContact(GameObject& other) override;

    // The mission counting operation of a planet kind by instance name; null for none.
    static const OperationName* missionCountFor(const std::string& instanceName);
};
