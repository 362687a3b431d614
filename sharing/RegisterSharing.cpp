#include "sharing/RegisterSharing.h"

#include "sharing/NameKeyboard.h"
#include "sharing/ShareControls.h"

void registerSharingComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<DailyShareSpot>("DailyShareSpot").field("box", &DailyShareSpot::box, "template");
    r.add<DailyShareBox>("DailyShareBox");
    r.add<ShareSwitch>("ShareSwitch").op<&ShareSwitch::Toggle>("Toggle");
    r.add<ShareNameButton>("ShareNameButton")
        .field("page", &ShareNameButton::page, "template")
        .op<&ShareNameButton::OpenKeyboard>("OpenKeyboard");
    r.add<NameKeyboard>("NameKeyboard");
    r.add<NameKey>("NameKey").field("key", &NameKey::key).op<&NameKey::Type>("Type");
}
