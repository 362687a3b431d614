#pragma once
// A blast that breaks the planets its trigger touches (the explode ship's
// "ExplodeCircle", the rare planet's "RareExplode"). The blast object also
// carries an Appear, on which the follow-up of each break is scheduled.
#include "platform/Component.h"
#include "round/DataNames.h"

class Appear;

class ExplodeTouch : public ComponentOf<ExplodeTouch> {
public:
    TemplateRef ComboText{tmpl::ComboText};  // the "+" label made for each planet broken
    Appear* appear = nullptr;            // the blast's own Appear, looked up on each contact
    static inline Vec3 hmm;              // position of the planet last touched
    static inline float awe = 0;         // its rotation
    static inline ObjectRef textectile;  // the label made for it (these labels stay put)

    void onContact(GameObject& other) override;

    static void resetProgramStart() {
        hmm = {};
        awe = 0;
        textectile = {};
    }

    // The mission counting operation of a planet kind by instance name; null for none.
    static const char* missionCountFor(const std::string& instanceName);
};
