#include "scoring/ComboPitch.h"

#include "platform/SoundSource.h"
#include "round/Appear.h"

void ComboPitch::onCreated() {
    thisAudio = object().get<SoundSource>();
    // Listed before the sound source in the data, the first note already plays
    // higher; otherwise the source takes the new pitch on its next frame.
    if (thisAudio) thisAudio->pitch += static_cast<float>(roundState().multiplyer) * 0.05f;
}
