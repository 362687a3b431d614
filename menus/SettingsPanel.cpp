#include "menus/SettingsPanel.h"

#include <nlohmann/json.hpp>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Settings.h"

namespace {
constexpr Vec3 PanelScale{1, 1, 1};
}

void SettingsPanel::OpenSettings() {
    // The rows read the store now: a change made in the other scene shows.
    for (GameObject* o : world().objects())
        if (SettingRow* row = o->get<SettingRow>()) row->onSceneStart();
    object().show(PanelScale);
}

void SettingsPanel::CloseSettings() { object().hide(); }

void SettingRow::onSceneStart() { showChoice(); }

std::string SettingRow::parseKey(SettingRow& row, const nlohmann::json& v) {
    if (!v.is_string()) return "expected the name of a saved key";
    const std::string name = v.get<std::string>();
    const SavedKey* k = findSavedKey(name);
    if (!k || k->type != KeyType::Int) return "\"" + name + "\" is not a saved whole-number key";
    row.key = name;
    return "";
}

int SettingRow::current() const {
    const int v = world().prefs().getInt(key);
    return v >= 0 && v < static_cast<int>(choices.size()) ? v : 0;
}

void SettingRow::NextChoice() {
    if (choices.empty()) return;
    world().prefs().setInt(key, (current() + 1) % static_cast<int>(choices.size()));
    showChoice();
    // Labels change size at once; the round's layout follows its own key.
    world().setTextScale(settings::textScale());
}

void SettingRow::showChoice() {
    if (choices.empty()) return;
    scene::setText(valueLabel.get(), choices[current()]);
}
