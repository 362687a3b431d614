#pragma once
// The mark of a round played at an assist speed, beside its score in the round
// and on the game-over screen: its label shows the text of the round's speed
// (the first text, for the game's own speed, is usually empty).
#include <string>
#include <vector>

#include "platform/Component.h"

class AssistMark : public ComponentOf<AssistMark> {
public:
    std::vector<std::string> texts;  // by the "GameSpeed" choice
    void onCreated() override;
};
