// The round controller's frame update.
#include "round/Appear.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"

void Appear::update() {
    if (roundController) frameUpdate();
}

void Appear::frameUpdate() {
    World& w = world();
    PlanetCount = store::getReal(keys::PlanetCount);

    scene::setText(TumboCoinsTxt.get(), std::to_string(ThisRoundCoins));
    scene::setText(ScoreText.get(), std::to_string(Score));
    if (GameObject* model = w.templateForEdit(ComboText.name); model && model->label)
        model->label->text = "+" + std::to_string(multiplyer);
    scene::setText(LvlTxt.get(), std::to_string(LevelCount));

    // The newest floating score label drifts toward its target, slowing as it nears it.
    if (GameObject* label = textectile.get()) {
        Vec3 p = label->position();
        label->setPosition(lerp(p, to, static_cast<float>(w.deltaTime())));
    }
}
