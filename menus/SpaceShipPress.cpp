#include "menus/SpaceShipPress.h"

#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "common/TitleScene.h"
#include "menus/ScreenSizeTitle.h"

namespace {

using title::place;

// Where each page's holder stands while it is shown, and while it is hidden.
constexpr Vec3 TitleShown{1.72f, 1.33f, -1}, TitleHidden{50, 0, 0};
// A page with a second, Tall place has its holder set further left on tall screens; the items and
// trails pages use one place for both.
constexpr Vec3 ShipsShown{-0.7692351f, 0.2764519f, -0.3675441f}, ShipsShownTall{-0.6f, 0.2764519f, -0.3675441f};
constexpr Vec3 ItemsShown{3.77f, -0.2519877f, -1.027344f};
constexpr Vec3 SkinsShown{3.78f, -0.2519877f, -1.027344f}, SkinsShownTall{3.06f, -0.2519877f, -1.027344f};
constexpr Vec3 TrailsShown{3.656846f, -0.2519877f, -1.027344f};
constexpr Vec3 PageHidden{50, 0, 1};

constexpr Vec3 UpgradeRowScaleTall{0.469469f, 0.44f, 1};

// Spaceship creates these and ShipBack destroys them, both by walking this list, so a preview
// added here is handled at both ends.
const TemplateName* const UpgradePreviews[] = {&tmpl::ShieldShipUpgrade, &tmpl::ExplodeShipUpgrade,
                                               &tmpl::GoldShipUpgrade};

void hideTitlePage() { place(obj::Title_Holder, TitleHidden); }

// The skins page at its tall place and size, with its heading and its
// remove-skin control moved to fit.
void skinsPageTall() {
    // Unlike the ordinary layout, this also sets the holder's scale, so the heading and the
    // control below get places to suit.
    place(obj::SkinsHolder, SkinsShownTall, Vec3{0.8f, 0.9f, 1});
    place(obj::SkinsTxt, {-3.26f, 5.83f, -0.02734375f});
    place(obj::RemoveSkin, {-5.8f, 5.46f, -0.02734375f});
}

// Looks for clones because the ships are made from templates at run time. Any one of the four is
// enough.
bool anyFlyingShip() {
    for (const TemplateName* ship : title::FlyingShips)
        if (scene::exists(ship->clone())) return true;
    return false;
}

}  // namespace

void SpaceShipPress::onSceneStart() {
    if (!titleMenu) return;
    world().setTargetFrameRate(60);
    place(obj::Items_Holder, PageHidden);
    place(obj::Trails_Holder, PageHidden);
    place(obj::SpaceShip_Holder, PageHidden);
    schedule<&SpaceShipPress::Break>(1.5);
    // The ability switches show with the ship page's other marks (shop/ShopMarks.h).
}

void SpaceShipPress::Break() {
    // A finger on Start keeps it whole until it lifts, so that press still
    // starts the round: the break looks again at the next pass.
    if (const GameObject* pressed = world().pressedObject(); pressed && pressed->name == obj::Start) {
        schedule<&SpaceShipPress::Break>(0);
        return;
    }
    scene::hide(obj::Start);
    if (ScreenSizeTitle::isMoreThanTall()) place(obj::Start_Broken, {-0.3f, -0.82f, 0});
    scene::show(obj::Start_Broken, title::StartBrokenScale);
    if (anyFlyingShip()) {
        world().instantiate(tmpl::StartBreakParticle);
    } else {
        scene::hide(obj::StartBreak);
    }
}

void SpaceShipPress::MoveFromTitle() {
    GameObject* label = world().find(obj::TumboCoinsTxt);
    TumbocoinsTxt = ObjectRef{obj::TumboCoinsTxt, label ? label->id() : 0};
    scene::setText(label, std::to_string(store::getInt(keys::TumboCoins)));
    // A page opened within the first 1.5 s leaves the start button whole. The
    // break is cancelled wherever it was scheduled.
    for (GameObject* o : world().objects())
        for (auto& c : o->components())
            if (auto* menu = dynamic_cast<SpaceShipPress*>(c.get())) menu->cancel<&SpaceShipPress::Break>();
    for (const TemplateName* ship : title::StillShips) scene::destroy(ship->clone());
    for (const std::string& ship : NameList{tmpl::AstronautDude.clone(), tmpl::ShieldShip.clone(),
                                            tmpl::GoldShip.clone(), tmpl::ExplodeShip.clone()})
        if (scene::exists(ship)) scene::destroy(ship);
}

void SpaceShipPress::BackToTitle() {
    World& w = world();
    const bool tall = ScreenSizeTitle::isTall();
    switch (store::getInt(keys::SpaceShipEquipped)) {
        case 0: {
            GameObject* ship = w.instantiate(tmpl::AstronautDudeFrozen);
            if (const std::string* skin = title::skinPicture(store::getInt(keys::CurrentSkin)); skin && ship) {
                GameObject* image = title::shipImage(ship);
                ShipImage = ObjectRef{image->name, image->id()};
                ShipSprite = *skin;
                if (image->sprite) image->sprite->picture = ShipSprite;
            }
            if (tall && ship) {
                ship->localScale = {2.62f, 2.42f, 1};
                ship->localPosition = {1.03f, 1.3f, -1};
            }
            break;
        }
        case 1:
            if (GameObject* ship = w.instantiate(tmpl::ShieldShipFrozen); ship && tall)
                ship->localScale = {2.32f, 2.5f, 1};
            break;
        case 2:
            if (GameObject* ship = w.instantiate(tmpl::ExplodeShipFrozen); ship && tall)
                ship->localScale = {2.52f, 2.7f, 1};
            break;
        case 3:
            if (GameObject* ship = w.instantiate(tmpl::GoldShipFrozen); ship && tall) {
                ship->localScale = {2.62f, 2.42f, 1};
                ship->localPosition = {1.03f, 1.3f, -1};
            }
            break;
        default:
            break;
    }
}

void SpaceShipPress::Spaceship() {
    schedule<&SpaceShipPress::MoveFromTitle>(0);
    hideTitlePage();
    place(obj::SpaceShip_Holder, ScreenSizeTitle::isTall() ? ShipsShownTall : ShipsShown);
    for (const TemplateName* preview : UpgradePreviews) world().instantiate(*preview);
    // The rows of the page move only on screens of more than 1.9.
    if (ScreenSizeTitle::isMoreThanTall()) {
        place(obj::SpaceShip3, {0.7692351f, -4.21f, 0.3675441f}, UpgradeRowScaleTall);
        title::rescale(obj::SpaceShip2, UpgradeRowScaleTall);
        place(obj::SpaceShip1, {0.7692351f, 2.51f, 0.3675441f}, UpgradeRowScaleTall);
        place(obj::SpaceShips_Text, {1.08f, 4.95f, -0.6324558f});
        place(obj::ShipBackBtn, {3.08f, -6.41f, 0.3675441f});
        place(obj::DefaultShip, {-1.69f, -6.41f, 0.2475541f});
    }
    // The check mark shows by the equipped ship with the page's other marks
    // (shop/ShopMarks.h); only its tall place is set here.
    if (ScreenSizeTitle::isTall()) place(obj::Default_Checkmark, {-0.66f, -6.36f, 0.3675441f});
}

void SpaceShipPress::Powerup() {
    schedule<&SpaceShipPress::MoveFromTitle>(0);
    hideTitlePage();
    place(obj::Items_Holder, ItemsShown);
}

void SpaceShipPress::Skins() {
    schedule<&SpaceShipPress::MoveFromTitle>(0);
    hideTitlePage();
    // Measured now, not taken from the stored ratio.
    if (screen::isTall(screen::aspect())) {
        skinsPageTall();
    } else {
        place(obj::SkinsHolder, SkinsShown);
    }
}

// Reached from the skins page, not the title, so MoveFromTitle is not scheduled again and only the
// two holders trade places.
void SpaceShipPress::Trails() {
    place(obj::SkinsHolder, PageHidden);
    place(obj::Trails_Holder, TrailsShown);
}

void SpaceShipPress::TrailsBack() {
    place(obj::Trails_Holder, PageHidden);
    place(obj::SkinsHolder, SkinsShown);
    if (screen::isTall(screen::aspect())) skinsPageTall();
}

void SpaceShipPress::Back() {
    schedule<&SpaceShipPress::BackToTitle>(0);
    place(obj::Title_Holder, TitleShown);
    place(obj::Items_Holder, PageHidden);
    place(obj::Trails_Holder, PageHidden);
    place(obj::SkinsHolder, PageHidden);
}

void SpaceShipPress::ShipBack() {
    schedule<&SpaceShipPress::BackToTitle>(0);
    place(obj::Title_Holder, TitleShown);
    for (const TemplateName* preview : UpgradePreviews) scene::destroy(preview->clone());
    place(obj::SpaceShip_Holder, PageHidden);
}

// Each switch is two controls in one place, one shown at a time by the saved
// key (the ship page's marks, shop/ShopMarks.h): the pressed one gives way to
// the other as the key changes.
void SpaceShipPress::ShieldDisable() { store::setInt(keys::ShieldDisabled, 1); }
void SpaceShipPress::ShieldEnabled() { store::setInt(keys::ShieldDisabled, 0); }
void SpaceShipPress::ExplodeDisable() { store::setInt(keys::ExplodeDisabled, 1); }
void SpaceShipPress::ExplodeEnabled() { store::setInt(keys::ExplodeDisabled, 0); }
