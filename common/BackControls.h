#pragma once
// What Back (Escape, Backspace, a gamepad's B) taps: the first of these that
// is shown and uncovered. A panel's close comes before the page under it
// (the page's back control is covered while the panel shows anyway); in a
// round, Back opens the pause menu and, in it, resumes. The title page, the
// continue offer and the game-over screen have no back control: there Back
// does nothing.
#include <string>
#include <vector>

#include "common/DataNames.h"

namespace back_controls {

inline const ObjectName SettingsBackBtn{"SettingsBackBtn"};
inline const ObjectName AboutCloseBtn{"AboutCloseBtn"};
inline const ObjectName EraseNoBtn{"EraseNoBtn"};
inline const ObjectName GoldPromptOk{"GoldPromptOk"};
inline const ObjectName ShieldUI_Close{"ShieldUI Close"};
inline const ObjectName ExplodeUI_Close{"ExplodeUI Close"};
inline const ObjectName GoldUIShip_Close{"GoldUIShip Close"};
inline const ObjectName BombUIClose{"BombUIClose"};
inline const ObjectName SlowUIClose{"SlowUIClose"};
inline const ObjectName RepelUIClose{"RepelUIClose"};
inline const ObjectName SkipUIClose{"SkipUIClose"};
inline const ObjectName FreeUIClose{"FreeUIClose"};
inline const ObjectName FireUI_Close{"FireUI Close"};
inline const ObjectName SurferUI_Close{"SurferUI Close"};
inline const ObjectName RetroUI_Close{"RetroUI Close"};
inline const ObjectName CamoUI_Close{"CamoUI Close"};
inline const ObjectName StarUI_Close{"StarUI Close"};
inline const ObjectName GamerUI_Close{"GamerUI Close"};
inline const ObjectName VideoSkip{"VideoSkip"};

// Nearest first.
inline std::vector<std::string> all() {
    return {SettingsBackBtn,   AboutCloseBtn,      EraseNoBtn,       GoldPromptOk,   ShieldUI_Close,
            ExplodeUI_Close,   GoldUIShip_Close,   BombUIClose,      SlowUIClose,    RepelUIClose,
            SkipUIClose,       FreeUIClose,        FireUI_Close,     SurferUI_Close, RetroUI_Close,
            CamoUI_Close,      StarUI_Close,       GamerUI_Close,    VideoSkip,      obj::BackBtnItems,
            obj::BackBtnSkins, obj::BackBtnTrails, obj::ShipBackBtn, obj::PausePlay, obj::Pausebtn};
}

}  // namespace back_controls
