#pragma once
// A blast that breaks the planets its trigger touches (the explode ship's
// "ExplodeCircle", the rare planet's "RareExplode"). The blast object also
// carries an Appear, on which the follow-up of each break is scheduled.
#include "common/DataNames.h"
#include "platform/Component.h"
#include "platform/World.h"

class Appear;

class ExplodeTouch : public ComponentOf<ExplodeTouch> {
public:
    TemplateRef ComboText{tmpl::ComboText};  // the "+" label made for each planet broken
    Appear* appear = nullptr;                // the blast's own Appear, looked up on each contact
    // Shared by every ExplodeTouch of the world, held by the world (World::state).
    struct Shared {
        Vec3 hmm{};            // position of the planet last touched
        float awe = 0;         // its rotation
        ObjectRef textectile;  // the label made for it (these labels stay put)
        template <class Name>
        static void scriptNames(Name name) {
            name("ExplodeTouch.hmm", &Shared::hmm);
            name("ExplodeTouch.awe", &Shared::awe);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    void onContact(GameObject& other) override;

    // The mission counting operation of a planet kind by instance name; null for none.
    static const OperationName* missionCountFor(const std::string& instanceName);
};
