#include "menus/ScreenSizeTitle.h"

#include "common/Store.h"
#include "common/TitleScene.h"
#include "platform/World.h"

void ScreenSizeTitle::onSceneStart() {
    shared().aspect = screen::aspect();
    if (!isTall()) return;

    using title::place;
    place(obj::SpaceShipsBtn, {0.08f, 0.05f, 0}, Vec3{0.85f, 0.85f, 1});
    place(obj::PowerupBtn, {0.07f, -0.54f, 0}, Vec3{0.85f, 0.85f, 1});
    place(obj::TrailsBtnTitle, {-0.403f, -1.628f, 0}, Vec3{0.5f, 0.56f, 1});
    place(obj::AboutBtn, {-0.232f, -2.088f, 0}, Vec3{0.47f, 0.55f, 1});
    place(obj::Start, {-0.3f, -0.82f, 0}, Vec3{0.6325788f, 0.532698f, 0});
    place(obj::BestTxt, {-1.08f, -1.05f, 0});
    place(obj::PlanetsDestroyedTxt, {-0.774f, -1.276f, 0});

    // The flying ship of the equipped ship only; the others are not looked up.
    switch (store::getInt(keys::SpaceShipEquipped)) {
        case 0:
            title::rescale(tmpl::AstronautDude.clone(), {2.52f, 2.7f, 1});
            break;
        case 1:
            title::rescale(tmpl::ShieldShip.clone(), {2.32f, 2.5f, 1});
            break;
        case 2:
            title::rescale(tmpl::ExplodeShip.clone(), {2.52f, 2.7f, 1});
            break;
        case 3:
            title::rescale(tmpl::GoldShip.clone(), {2.52f, 2.7f, 1});
            break;
        default:
            break;
    }

    title::rescale(obj::SpaceShip_Holder, {0.9f, 0.9f, 1});
    place(obj::Header_title, {0.17f, -1.49f, 0}, Vec3{0.5f, 0.73f, 1});
    place(obj::BackBtnItems, {-5.53f, -5.198012f, 0.02734375f});
    place(obj::BackBtnTrails, {-1.48f, -3.11f, 0.02734375f});
    place(obj::TitleText, {-5.5f, 5.3f, 0.02734375f});
    place(obj::BackBtnSkins, {-6.02f, -5.72f, 0}, Vec3{1, 0.75f, 1});
    place(obj::TrailsBtn, {-1.29f, -5.62f, 0}, Vec3{1, 0.77f, 1});
}
