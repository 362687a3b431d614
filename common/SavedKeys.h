#pragma once
// Every key the game keeps in the preferences store, named once, with its type.
// Absent keys read 0.
#include <string_view>

enum class KeyType { Int, Real, Text };

struct SavedKey {
    std::string_view name;
    KeyType type;
};

namespace keys {
// Coins, records and settings
inline constexpr SavedKey TumboCoins{"TumboCoins", KeyType::Int};
inline constexpr SavedKey HiScore{"HiScore", KeyType::Int};
inline constexpr SavedKey PlanetsDestroyed{"PlanetsDestroyed", KeyType::Int};
inline constexpr SavedKey HighestCombo{"HighestCombo", KeyType::Int};
inline constexpr SavedKey ThisRoundCoins{"ThisRoundCoins", KeyType::Int};
inline constexpr SavedKey TimePassed{"TimePassed", KeyType::Real};
inline constexpr SavedKey Sound{"Sound", KeyType::Int};
inline constexpr SavedKey Music{"Music", KeyType::Int};
inline constexpr SavedKey TutorialCheck{"TutorialCheck", KeyType::Int};
// The settings panel's choices; 0 is the game as it always was. Colour
// vision: a mark of its own over each kind of planet. Reduced motion: calmer
// glows and flashes. Sound cues seen: a picture beside each warning.
inline constexpr SavedKey ReducedMotion{"ReducedMotion", KeyType::Int};
inline constexpr SavedKey TextSize{"TextSize", KeyType::Int};
inline constexpr SavedKey LeftHand{"LeftHand", KeyType::Int};
inline constexpr SavedKey GameSpeed{"GameSpeed", KeyType::Int};
inline constexpr SavedKey SoundCuesSeen{"SoundCuesSeen", KeyType::Int};
inline constexpr SavedKey ColourMarks{"ColourMarks", KeyType::Int};
// The labels' language: 0 follows the system's, 1 to 9 name one (platform/Translations.h).
inline constexpr SavedKey Language{"Language", KeyType::Int};
// Power-up stock
inline constexpr SavedKey Bombs{"Bombs", KeyType::Int};
inline constexpr SavedKey Slows{"Slows", KeyType::Int};
inline constexpr SavedKey Repels{"Repels", KeyType::Int};
inline constexpr SavedKey Skips{"Skips", KeyType::Int};
// Ships and their abilities
inline constexpr SavedKey SpaceShipEquipped{"SpaceShipEquipped", KeyType::Int};
inline constexpr SavedKey ShieldUnlocked{"ShieldUnlocked", KeyType::Int};
inline constexpr SavedKey ExplodeUnlocked{"ExplodeUnlocked", KeyType::Int};
inline constexpr SavedKey GoldShipUnlocked{"GoldShipUnlocked", KeyType::Int};
inline constexpr SavedKey ShieldDisabled{"ShieldDisabled", KeyType::Int};
inline constexpr SavedKey ExplodeDisabled{"ExplodeDisabled", KeyType::Int};
inline constexpr SavedKey ShieldActive{"ShieldActive", KeyType::Int};
inline constexpr SavedKey ExplodeShipEquipped{"ExplodeShipEquipped", KeyType::Int};
inline constexpr SavedKey ShieldShipEquipped{"ShieldShipEquipped", KeyType::Int};
// Skins
inline constexpr SavedKey CurrentSkin{"CurrentSkin", KeyType::Int};
inline constexpr SavedKey FlamesUnlocked{"FlamesUnlocked", KeyType::Int};
inline constexpr SavedKey SurfUnlocked{"SurfUnlocked", KeyType::Int};
inline constexpr SavedKey RetroUnlocked{"RetroUnlocked", KeyType::Int};
inline constexpr SavedKey CamoUnlocked{"CamoUnlocked", KeyType::Int};
inline constexpr SavedKey StarUnlocked{"StarUnlocked", KeyType::Int};
inline constexpr SavedKey GamerUnlocked{"GamerUnlocked", KeyType::Int};
// Trails
inline constexpr SavedKey BronzeUnlocked{"BronzeUnlocked", KeyType::Int};
inline constexpr SavedKey SilverUnlocked{"SilverUnlocked", KeyType::Int};
inline constexpr SavedKey GoldTrailUnlocked{"GoldTrailUnlocked", KeyType::Int};
inline constexpr SavedKey RainbowUnlocked{"RainbowUnlocked", KeyType::Int};
inline constexpr SavedKey DefaultTrail{"DefaultTrail", KeyType::Int};
inline constexpr SavedKey BronzeUse{"BronzeUse", KeyType::Int};
inline constexpr SavedKey SilverUse{"SilverUse", KeyType::Int};
inline constexpr SavedKey GoldTrailUse{"GoldTrailUse", KeyType::Int};
inline constexpr SavedKey RainbowUse{"RainbowUse", KeyType::Int};
// Free gold
inline constexpr SavedKey Copied{"Copied", KeyType::Int};
inline constexpr SavedKey TenNow{"TenNow", KeyType::Int};
// The day of the share that stored "TenNow" (days since 1970-01-01), so that a
// due minute past midnight can be reached on the next day.
inline constexpr SavedKey TenNowDay{"TenNowDay", KeyType::Int};
// The player's best daily round of the day "DailyBestDay" (days since 1970-01-01)
inline constexpr SavedKey DailyBest{"DailyBest", KeyType::Int};
inline constexpr SavedKey DailyBestDay{"DailyBestDay", KeyType::Int};
// Sharing the daily run's score: the player's switch (0 off, 1 on), the name
// shown on the board, and the id and secret token the score server gave. The
// texts never go into a recording: a recording may be sent.
inline constexpr SavedKey ShareScores{"ShareScores", KeyType::Int};
inline constexpr SavedKey ShareName{"ShareName", KeyType::Text};
inline constexpr SavedKey SharePlayer{"SharePlayer", KeyType::Text};
inline constexpr SavedKey ShareToken{"ShareToken", KeyType::Text};
// Values passed between components during a round
inline constexpr SavedKey Heart{"Heart", KeyType::Real};
inline constexpr SavedKey PlanetCount{"PlanetCount", KeyType::Real};
inline constexpr SavedKey TrailFlag{"TrailFlag", KeyType::Int};
inline constexpr SavedKey FunctionCalled{"FunctionCalled", KeyType::Int};
inline constexpr SavedKey FirstMissionPlanet{"FirstMissionPlanet", KeyType::Int};
inline constexpr SavedKey SecondMissionPlanet{"SecondMissionPlanet", KeyType::Int};
inline constexpr SavedKey ThirdMissionPlanet{"ThirdMissionPlanet", KeyType::Int};
inline constexpr SavedKey FirstMissionGoal{"FirstMissionGoal", KeyType::Int};
inline constexpr SavedKey SecondMissionGoal{"SecondMissionGoal", KeyType::Int};
inline constexpr SavedKey ThirdMissionGoal{"ThirdMissionGoal", KeyType::Int};
inline constexpr SavedKey FirstOnceCheck{"FirstOnceCheck", KeyType::Int};
inline constexpr SavedKey SecondOnceCheck{"SecondOnceCheck", KeyType::Int};
inline constexpr SavedKey ThirdOnceCheck{"ThirdOnceCheck", KeyType::Int};
inline constexpr SavedKey TimerDone{"TimerDone", KeyType::Int};

inline constexpr SavedKey all[] = {
    TumboCoins,
    HiScore,
    PlanetsDestroyed,
    HighestCombo,
    ThisRoundCoins,
    TimePassed,
    Sound,
    Music,
    TutorialCheck,
    ReducedMotion,
    TextSize,
    LeftHand,
    GameSpeed,
    SoundCuesSeen,
    ColourMarks,
    Language,
    Bombs,
    Slows,
    Repels,
    Skips,
    SpaceShipEquipped,
    ShieldUnlocked,
    ExplodeUnlocked,
    GoldShipUnlocked,
    ShieldDisabled,
    ExplodeDisabled,
    ShieldActive,
    ExplodeShipEquipped,
    ShieldShipEquipped,
    CurrentSkin,
    FlamesUnlocked,
    SurfUnlocked,
    RetroUnlocked,
    CamoUnlocked,
    StarUnlocked,
    GamerUnlocked,
    BronzeUnlocked,
    SilverUnlocked,
    GoldTrailUnlocked,
    RainbowUnlocked,
    DefaultTrail,
    BronzeUse,
    SilverUse,
    GoldTrailUse,
    RainbowUse,
    Copied,
    TenNow,
    TenNowDay,
    DailyBest,
    DailyBestDay,
    ShareScores,
    ShareName,
    SharePlayer,
    ShareToken,
    Heart,
    PlanetCount,
    TrailFlag,
    FunctionCalled,
    FirstMissionPlanet,
    SecondMissionPlanet,
    ThirdMissionPlanet,
    FirstMissionGoal,
    SecondMissionGoal,
    ThirdMissionGoal,
    FirstOnceCheck,
    SecondOnceCheck,
    ThirdOnceCheck,
    TimerDone,
};
}  // namespace keys

// The key of that name, or null.
inline const SavedKey* findSavedKey(std::string_view name) {
    for (const SavedKey& k : keys::all)
        if (k.name == name) return &k;
    return nullptr;
}
