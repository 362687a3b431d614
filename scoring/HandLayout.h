#pragma once
// The round's left-hand layout: when the game scene starts with "LeftHand"
// on, the top bar is mirrored (the pause button to the left edge, the mission
// column to the right; each object at the place its entry gives, the pair of
// labels "Level" and its number keeping their reading order) and the floating
// power button rests on the left. The right-hand layout is the data's own.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Presentation.h"

class HandLayout : public ComponentOf<HandLayout> {
public:
    struct Place {
        std::string name;
        float x = 0;  // local x in the left-hand layout
        TextAlign align = TextAlign::Center;
        bool hasAlign = false;
    };
    std::vector<Place> places;

    void onSceneStart() override;
    // Parses the data's list of places.
    static std::string parsePlaces(HandLayout& h, const nlohmann::json& v);
};
