#pragma once
// The title menu: moves the pages of the title scene on and off the screen
// (title, ship upgrades, items, skins, trails), breaks the start button 1.5 s
// after the scene starts, swaps the flying title ship for a still one on the
// way back, and carries the ship upgrades page's shield and explode switches.
//
// The component marked `titleMenu` runs the scene-start steps; the switch
// controls carry copies of their own (each switch hides its own control), and
// those do nothing when the scene starts, so the button breaks once.
#include <string>

#include "platform/Component.h"

class SpaceShipPress : public ComponentOf<SpaceShipPress> {
public:
    bool titleMenu = false;
    ObjectRef TumbocoinsTxt;  // the coin counter, looked up as "TumboCoinsTxt" when refreshed
    ObjectRef ShipImage;      // the still default ship last dressed in a skin
    std::string ShipSprite;   // the skin picture last put on it

    void onSceneStart() override;

    void Spaceship();
    void Powerup();
    void Skins();
    void Trails();
    void TrailsBack();
    void Back();
    void ShipBack();
    void MoveFromTitle();
    void BackToTitle();
    void Break();
    void ShieldDisable();
    void ShieldEnabled();
    void ExplodeDisable();
    void ExplodeEnabled();
};
