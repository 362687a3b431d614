#pragma once
// Small steps the title scene's components share: placing objects found by
// name, and the ships by "SpaceShipEquipped" with their pictures. A missing
// object makes the step do nothing.
#include <optional>
#include <string>

#include "common/DataNames.h"
#include "common/SkinPictures.h"
#include "platform/World.h"

namespace title {

// Sets the local position, and the local scale when one is given.
inline void place(const std::string& name, Vec3 localPosition, std::optional<Vec3> localScale = {}) {
    if (GameObject* o = world().find(name)) {
        o->localPosition = localPosition;
        if (localScale) o->localScale = *localScale;
    }
}
inline void rescale(const std::string& name, Vec3 localScale) {
    if (GameObject* o = world().find(name)) o->localScale = localScale;
}

// The skin picture of saved "CurrentSkin" 1 to 6; null for 0 (no skin) and anything else.
using ::skinPicture;

// The picture a title ship wears its skin on: its part "TumboDude" (the ship's
// drawing sits in a part of its own, so that a ship moved to a fixed place can
// keep its drawing centred), or the ship itself when it has no such part.
inline GameObject* shipImage(GameObject* ship) {
    if (!ship) return nullptr;
    GameObject* image = ship->findInTree(obj::TumboDude);
    return image ? image : ship;
}

// The title page's flying ship of each "SpaceShipEquipped" code 0 to 3, and its still copy.
inline const TemplateName* const FlyingShips[] = {&tmpl::AstronautDude, &tmpl::ShieldShip, &tmpl::ExplodeShip,
                                                  &tmpl::GoldShip};
inline const TemplateName* const StillShips[] = {&tmpl::AstronautDudeFrozen, &tmpl::ShieldShipFrozen,
                                                 &tmpl::ExplodeShipFrozen, &tmpl::GoldShipFrozen};

// The scale the broken start button is shown at when the ship bumps it, a
// moment after the title starts.
inline constexpr Vec3 StartBrokenScale{0.6325788f, 0.532698f, 1};

// Every template the title's code (its pages, shops and buttons) spawns by name,
// so that the title readies their pictures as it starts and no more.
inline const TemplateName* const SpawnedByCode[] = {
    &tmpl::AstronautDude,       &tmpl::ShieldShip,         &tmpl::ExplodeShip,       &tmpl::GoldShip,
    &tmpl::AstronautDudeFrozen, &tmpl::ShieldShipFrozen,   &tmpl::ExplodeShipFrozen, &tmpl::GoldShipFrozen,
    &tmpl::ShieldShipUpgrade,   &tmpl::ExplodeShipUpgrade, &tmpl::GoldShipUpgrade,   &tmpl::StartBreakParticle,
    &tmpl::ButtonClick,         &tmpl::SpaceShipSound,     &tmpl::SoundGold,         &tmpl::Coinpickup,
    &tmpl::NotEnoughGoldTxt,    &tmpl::BuyCoinAnim,        &tmpl::BuyItemAnim};

}  // namespace title
