#pragma once
// The title scene's sound follows the player's switches, as in a round: with
// saved "Sound" 1 everything is silent, with "Music" 1 the title music is.
#include "platform/Component.h"

class TitleSound : public ComponentOf<TitleSound> {
public:
    ObjectRef Music;  // the title music's sound source
    void onSceneStart() override;
};
