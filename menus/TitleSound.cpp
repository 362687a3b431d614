#include "menus/TitleSound.h"

#include "common/Store.h"
#include "platform/SoundSource.h"
#include "platform/audio/Mixer.h"

void TitleSound::onSceneStart() {
    if (Mixer* m = world().mixer()) m->setMasterVolume(store::getInt(keys::Sound) == 1 ? 0.0f : 1.0f);
    if (GameObject* o = Music.get())
        if (auto* s = o->get<SoundSource>()) s->volume = store::getInt(keys::Music) == 1 ? 0.0f : 1.0f;
}
