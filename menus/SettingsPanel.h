#pragma once
// The settings panel, the same in both scenes: opened from the title page's
// gear and from the pause menu, closed by its Back control. Opened over the
// pause menu it leaves the round paused, and Back leaves the pause menu as it
// was. Each row shows one setting's current choice; a tap moves it to the
// next and saves it at once.
#include <string>
#include <vector>

#include "platform/Component.h"

class SettingsPanel : public ComponentOf<SettingsPanel> {
public:
    void OpenSettings();
    void CloseSettings();
};

// One row: the saved key it changes, the text of each choice (choice 0 first,
// the game as it always was) and the label that shows the current one.
class SettingRow : public ComponentOf<SettingRow> {
public:
    std::string key;
    std::vector<std::string> choices;
    ObjectRef valueLabel;

    void onSceneStart() override;
    void NextChoice();
    // The data names a saved key; any other text is refused by name.
    static std::string parseKey(SettingRow& row, const nlohmann::json& v);
    // The row's choice as saved (0 when absent or out of range).
    int current() const;

private:
    void showChoice();
};
