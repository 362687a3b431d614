#pragma once
// Every scene object, template and picture the game's code asks for by name,
// named once. Code uses these constants, never the text:
//
//     scene::hide(obj::PauseTxt);
//     world().instantiate(tmpl::ShopHearts);
//     scene::destroy(tmpl::ShopHearts.clone());   // the instance, "ShopHearts(Clone)"
//
// A constant is the name itself (a std::string), so it goes wherever a name
// does. Its identifier is the name with spaces as '_' (obj::red_planet is
// "red planet") and a '_' before a leading digit (pic::_802).
//
// Each constant registers itself; one test loops over them all and checks each
// against the loaded data: an object in some scene (with the scenes' .part.json
// pieces) or inside some template, a template, a picture under assets/pictures/.
// A name that a feature not built yet will bring into the data carries that
// feature as its `pending` mark: the test skips it, and fails once the name is
// in the data while the mark is still there, so the mark goes.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

enum class NameKind { Object, Template, Picture };

// The feature that will bring a name into the data.
enum class Pending { No, GuidedRound };

class DataName : public std::string {
public:
    struct Entry {
        std::string name;
        NameKind kind;
        Pending pending;
    };
    // Every name declared below, in declaration order.
    static const std::vector<Entry>& all() { return registry(); }

protected:
    DataName(NameKind kind, const char* text, Pending pending) : std::string(text) {
        registry().push_back({*this, kind, pending});
    }

private:
    static std::vector<Entry>& registry() {
        static std::vector<Entry> entries;
        return entries;
    }
};

// An object found by name in the running scene: a scene object, or a part of a
// template's instance.
struct ObjectName : DataName {
    explicit ObjectName(const char* text, Pending pending = Pending::No) : DataName(NameKind::Object, text, pending) {}
};

// A template; its instances are named clone().
struct TemplateName : DataName {
    explicit TemplateName(const char* text, Pending pending = Pending::No)
        : DataName(NameKind::Template, text, pending), clone_(std::string(text) + "(Clone)") {}
    const std::string& clone() const { return clone_; }

private:
    std::string clone_;
};

// A picture, assets/pictures/<name>.svg.
struct PictureName : DataName {
    explicit PictureName(const char* text, Pending pending = Pending::No)
        : DataName(NameKind::Picture, text, pending) {}
};

// Names to loop over, of any kind and instance names among them, without copies:
//     for (const std::string& n : NameList{obj::PauseTxt, tmpl::PowerUI.clone()}) scene::hide(n);
using NameList = std::initializer_list<std::reference_wrapper<const std::string>>;

namespace obj {
// the touch control and the round's backdrops
inline const ObjectName Touch{"Touch"};
inline const ObjectName TouchBackground{"TouchBackground"};
inline const ObjectName DisableBackground{"DisableBackground"};
inline const ObjectName PowerUpBackground{"PowerUpBackground"};
// the game scene's holders that tall screens fit
inline const ObjectName Header{"Header"};
inline const ObjectName BottomHolder{"BottomHolder"};
inline const ObjectName LeftBorder{"LeftBorder"};
inline const ObjectName RightBorder{"RightBorder"};
inline const ObjectName BottomBlockBox{"BottomBlockBox"};
inline const ObjectName Cover{"Cover"};
// the round's labels
inline const ObjectName TumboCoinsTxt{"TumboCoinsTxt"};
inline const ObjectName LevelLabel{"LevelLabel"};
inline const ObjectName GoldStatusTxt{"GoldStatusTxt"};
// lives and the shield
inline const ObjectName Heart1{"Heart1"};
inline const ObjectName Heart2{"Heart2"};
inline const ObjectName Sheild{"Sheild"};
// the combo meter
inline const ObjectName pipe_inside{"pipe inside"};
inline const ObjectName pipe_outline{"pipe outline"};
inline const ObjectName ComboPipetxt{"ComboPipetxt"};
// pause menu and about panel
inline const ObjectName Pausebtn{"Pausebtn"};
inline const ObjectName PauseTxt{"PauseTxt"};
inline const ObjectName PauseShade{"PauseShade"};  // the pause menu's backdrop, over the whole round
inline const ObjectName PausePlay{"PausePlay"};
inline const ObjectName PauseRestart{"PauseRestart"};
inline const ObjectName PauseMenu{"PauseMenu"};
inline const ObjectName SoundOff{"SoundOff"};
inline const ObjectName SoundOn{"SoundOn"};
inline const ObjectName MusicOff{"MusicOff"};
inline const ObjectName MusicOn{"MusicOn"};
inline const ObjectName AboutUI{"AboutUI"};
// missions: goals, check marks and the icons of the slots
inline const ObjectName FirstMissionText{"FirstMissionText"};
inline const ObjectName SecondMissionText{"SecondMissionText"};
inline const ObjectName ThirdMissionText{"ThirdMissionText"};
inline const ObjectName CheckMark1{"CheckMark1"};
inline const ObjectName CheckMark2{"CheckMark2"};
inline const ObjectName CheckMark3{"CheckMark3"};
inline const ObjectName CheckPS1{"CheckPS1"};
inline const ObjectName CheckPS2{"CheckPS2"};
inline const ObjectName CheckPS3{"CheckPS3"};
inline const ObjectName red_planet{"red planet"};
inline const ObjectName redplanet2{"redplanet2"};
inline const ObjectName redplanet3{"redplanet3"};
inline const ObjectName redplanet4{"redplanet4"};
inline const ObjectName redplanet5{"redplanet5"};
inline const ObjectName gold_planet{"gold planet"};
inline const ObjectName Tumbonaut{"Tumbonaut"};
// the mission-complete screen
inline const ObjectName missioncompleteTxt{"missioncompleteTxt"};
inline const ObjectName MissionBombBuyBtn{"MissionBombBuyBtn"};
inline const ObjectName MissionSlowBuyBtn{"MissionSlowBuyBtn"};
inline const ObjectName MissionRepelBuyBtn{"MissionRepelBuyBtn"};
inline const ObjectName MissionSkipBuyBtn{"MissionSkipBuyBtn"};
inline const ObjectName ComboValue{"ComboValue"};
// power-up buy panels, their stock labels, and the items page
inline const ObjectName BombUI{"BombUI"};
inline const ObjectName SlowUI{"SlowUI"};
inline const ObjectName RepelUI{"RepelUI"};
inline const ObjectName SkipUI{"SkipUI"};
inline const ObjectName BombValue{"BombValue"};
inline const ObjectName HourGlassValue{"HourGlassValue"};
inline const ObjectName RepelValue{"RepelValue"};
inline const ObjectName SkipValue{"SkipValue"};
inline const ObjectName GoldPrompt{"GoldPrompt"};
inline const ObjectName PromptCover{"PromptCover"};
// the items shop: the scene marker of a round, the items page's labels, check
// marks and info descriptions, the free-gold panel and the panels' covers
inline const ObjectName Score{"Score"};
inline const ObjectName ItemsShop{"ItemsShop"};
inline const ObjectName TutCheckmark{"TutCheckmark"};
inline const ObjectName FreeCheckmark{"FreeCheckmark"};
inline const ObjectName CopyTxt{"CopyTxt"};
inline const ObjectName LinkCopiedTxt{"LinkCopiedTxt"};
inline const ObjectName FreeUI{"FreeUI"};
inline const ObjectName GoldCover{"GoldCover"};
inline const ObjectName ShipCover{"ShipCover"};
inline const ObjectName BackgroundCombo{"BackgroundCombo"};
inline const ObjectName BackgroundBomb{"BackgroundBomb"};
inline const ObjectName BackgroundSlow{"BackgroundSlow"};
inline const ObjectName BackgroundSkip{"BackgroundSkip"};
// the title page's records and the ship upgrades page's panels and info descriptions
inline const ObjectName BestTxt{"BestTxt"};
inline const ObjectName PlanetsDestroyedTxt{"PlanetsDestroyedTxt"};
inline const ObjectName ShieldUI{"ShieldUI"};
inline const ObjectName GoldUIShip{"GoldUIShip"};
inline const ObjectName ExplodeUI{"ExplodeUI"};
inline const ObjectName Shield_Info_Description{"Shield Info Description"};
inline const ObjectName Explode_Info_Description{"Explode Info Description"};
inline const ObjectName Gold_Info_Description_Ships{"Gold Info Description Ships"};
// parts of the power-up menu (template "PowerUI")
inline const ObjectName Outer_Bomb{"Outer Bomb"};
inline const ObjectName Outer_HourGlass{"Outer HourGlass"};
inline const ObjectName Outer_HourGlass_BTN{"Outer HourGlass BTN"};
inline const ObjectName Outer_Alien{"Outer Alien"};
inline const ObjectName Outer_Skip{"Outer Skip"};
inline const ObjectName BombAmount{"BombAmount"};
inline const ObjectName SlowAmount{"SlowAmount"};
inline const ObjectName RepelAmount{"RepelAmount"};
inline const ObjectName SkipAmount{"SkipAmount"};
inline const ObjectName BombBuyBtn{"BombBuyBtn"};
inline const ObjectName SlowBuyBtn{"SlowBuyBtn"};
inline const ObjectName RepelBuyBtn{"RepelBuyBtn"};
inline const ObjectName SkipBuyBtn{"SkipBuyBtn"};
inline const ObjectName bottomovalBomb{"bottomovalBomb"};
inline const ObjectName bottomovalHourglass{"bottomovalHourglass"};
inline const ObjectName bottomovalAlien{"bottomovalAlien"};
inline const ObjectName bottomovalSkip{"bottomovalSkip"};
// parts of rescue runs, the end mark, the continue offer and the game-over screen
inline const ObjectName TumboAstronaut{"TumboAstronaut"};
inline const ObjectName RunWarning{"RunWarning"};
inline const ObjectName TrailPath{"TrailPath"};
inline const ObjectName FadeMark{"FadeMark"};
inline const ObjectName ShopBtnAd{"ShopBtnAd"};
inline const ObjectName GameOverCoins{"GameOverCoins"};
inline const ObjectName GameOverBest{"GameOverBest"};
// the button that resumes the round after a video extra life
inline const ObjectName ContinueBtn{"ContinueBtn"};
// the double-coins offer on the game-over screen: its whole box takes the press, the play button shows it
inline const ObjectName DoubleCoinsOuterbtn{"DoubleCoinsOuterbtn"};
inline const ObjectName DoubleCoinsAdbtn{"DoubleCoinsAdbtn"};
inline const ObjectName DoubleCoinsTitle{"DoubleCoinsTitle"};
inline const ObjectName GameOverCoinsDouble{"GameOverCoinsDouble"};
// the title scene's trail page: the use buttons and the check mark
inline const ObjectName BronzeUse{"BronzeUse"};
inline const ObjectName SilverUse{"SilverUse"};
inline const ObjectName GoldUseTrail{"GoldUseTrail"};
inline const ObjectName RainbowUse{"RainbowUse"};
inline const ObjectName TrailCheckBtn{"TrailCheckBtn"};
// the trail page's buy controls and the confirm buttons they open
inline const ObjectName BronzeBuyBtn{"BronzeBuyBtn"};
inline const ObjectName SilverBuyBtn{"SilverBuyBtn"};
inline const ObjectName GoldBuyBtn{"GoldBuyBtn"};
inline const ObjectName RainbowBuyBtn{"RainbowBuyBtn"};
inline const ObjectName BronzeFinalBuy{"BronzeFinalBuy"};
inline const ObjectName SilverFinalBuy{"SilverFinalBuy"};
inline const ObjectName GoldFinalBuy{"GoldFinalBuy"};
inline const ObjectName RainbowFinalBuy{"RainbowFinalBuy"};
// the title scene's pages, moved on and off the screen by the title menu
inline const ObjectName Title_Holder{"Title Holder"};
inline const ObjectName SpaceShip_Holder{"SpaceShip Holder"};
inline const ObjectName Items_Holder{"Items Holder"};
inline const ObjectName SkinsHolder{"SkinsHolder"};
inline const ObjectName Trails_Holder{"Trails Holder"};
// the title page
inline const ObjectName Header_title{"Header title"};
inline const ObjectName Start{"Start"};
inline const ObjectName Start_Broken{"Start Broken"};
inline const ObjectName StartBreak{"StartBreak"};
inline const ObjectName SpaceShipsBtn{"SpaceShipsBtn"};
inline const ObjectName PowerupBtn{"PowerupBtn"};
inline const ObjectName TrailsBtnTitle{"TrailsBtnTitle"};
inline const ObjectName AboutBtn{"AboutBtn"};
inline const ObjectName DailyBtn{"DailyBtn"};
inline const ObjectName ErasePrompt{"ErasePrompt"};
// the part of a title ship that wears the skin
inline const ObjectName TumboDude{"TumboDude"};
// the ship upgrades page: its rows, heading, controls and ability switches
inline const ObjectName SpaceShip1{"SpaceShip1"};
inline const ObjectName SpaceShip2{"SpaceShip2"};
inline const ObjectName SpaceShip3{"SpaceShip3"};
inline const ObjectName SpaceShips_Text{"SpaceShips Text"};
inline const ObjectName ShipBackBtn{"ShipBackBtn"};
inline const ObjectName DefaultShip{"DefaultShip"};
inline const ObjectName Default_Checkmark{"Default Checkmark"};
inline const ObjectName EnableShipShield{"EnableShipShield"};
inline const ObjectName DisableShipShield{"DisableShipShield"};
inline const ObjectName EnableShipExplode{"EnableShipExplode"};
inline const ObjectName DisableShipExplode{"DisableShipExplode"};
// the skins, trails and items pages' parts that tall screens move
inline const ObjectName SkinsTxt{"SkinsTxt"};
inline const ObjectName RemoveSkin{"RemoveSkin"};
inline const ObjectName BackBtnSkins{"BackBtnSkins"};
inline const ObjectName TrailsBtn{"TrailsBtn"};
inline const ObjectName BackBtnTrails{"BackBtnTrails"};
inline const ObjectName BackBtnItems{"BackBtnItems"};
inline const ObjectName TitleText{"TitleText"};
// the skins page: the panels with their use controls and in-use marks, the
// list's in-use marks and use controls, and the cover behind an open panel
inline const ObjectName FireUI{"FireUI"};
inline const ObjectName SurferUI{"SurferUI"};
inline const ObjectName RetroUI{"RetroUI"};
inline const ObjectName CamoUI{"CamoUI"};
inline const ObjectName StarUI{"StarUI"};
inline const ObjectName GamerUI{"GamerUI"};
inline const ObjectName FlameUseUI{"FlameUseUI"};
inline const ObjectName SurfUseUI{"SurfUseUI"};
inline const ObjectName RetroUseUI{"RetroUseUI"};
inline const ObjectName CamoUseUI{"CamoUseUI"};
inline const ObjectName StarUseUI{"StarUseUI"};
inline const ObjectName GamerUseUI{"GamerUseUI"};
inline const ObjectName FlameCheckmark{"FlameCheckmark"};
inline const ObjectName SurfCheckmark{"SurfCheckmark"};
inline const ObjectName RetroCheckmark{"RetroCheckmark"};
inline const ObjectName CamoCheckmark{"CamoCheckmark"};
inline const ObjectName StarCheckmark{"StarCheckmark"};
inline const ObjectName GamerCheckmark{"GamerCheckmark"};
inline const ObjectName FlameCheckBtn{"FlameCheckBtn"};
inline const ObjectName SurfCheckBtn{"SurfCheckBtn"};
inline const ObjectName RetroCheckBtn{"RetroCheckBtn"};
inline const ObjectName CamoCheckBtn{"CamoCheckBtn"};
inline const ObjectName StarCheckBtn{"StarCheckBtn"};
inline const ObjectName GamerCheckBtn{"GamerCheckBtn"};
inline const ObjectName FlameUseBtn{"FlameUseBtn"};
inline const ObjectName SurfUseBtn{"SurfUseBtn"};
inline const ObjectName RetroUseBtn{"RetroUseBtn"};
inline const ObjectName CamoUseBtn{"CamoUseBtn"};
inline const ObjectName StarUseBtn{"StarUseBtn"};
inline const ObjectName GamerUseBtn{"GamerUseBtn"};
inline const ObjectName SkinsCover{"SkinsCover"};
// Objects no code looks up but scripts and tests read by name: the data names
// them after the reference field of the round controller that points to them.
inline const ObjectName ScoreText{"ScoreText"};
inline const ObjectName HiScoreTxt{"HiScoreTxt"};
inline const ObjectName LvlTxt{"LvlTxt"};
inline const ObjectName BackgroundMusic{"BackgroundMusic"};
// the pictures beside the warnings (the comfort setting "SoundCuesSeen")
inline const ObjectName CueRun{"CueRun"};
inline const ObjectName CueStorm{"CueStorm"};
inline const ObjectName CueLifeLost{"CueLifeLost"};
// The alien's force field: an instance of tmpl::ForceField that the spawner and
// the second environment's lesson rename so the alien tap and the repel find it.
inline const std::string ForceFieldInstance = "Forcefield(Clone)";
}  // namespace obj

namespace tmpl {
// planets
inline const TemplateName PurplePlanet{"PurplePlanet"};
inline const TemplateName RedPlanet2{"RedPlanet2"};
inline const TemplateName RedPlanet3{"RedPlanet3"};
inline const TemplateName RedPlanet4{"RedPlanet4"};
inline const TemplateName RedPlanet5{"RedPlanet5"};
inline const TemplateName LifePlanet2{"LifePlanet2"};
inline const TemplateName LifePlanet3{"LifePlanet3"};
inline const TemplateName LifePlanet5{"LifePlanet5"};
inline const TemplateName LifePlanet6{"LifePlanet6"};
inline const TemplateName BigPlanet1{"BigPlanet1"};
inline const TemplateName BigPlanet2{"BigPlanet2"};
inline const TemplateName BigPlanet3{"BigPlanet3"};
inline const TemplateName BigPlanet4{"BigPlanet4"};
inline const TemplateName BigPlanet5{"BigPlanet5"};
inline const TemplateName GoldPlanet{"GoldPlanet"};
inline const TemplateName GoldPlanetExtra{"GoldPlanetExtra"};
inline const TemplateName GoldExtraSound{"GoldExtraSound"};
inline const TemplateName Drag_Block{"Drag Block"};
inline const TemplateName ComboPlanet{"ComboPlanet"};
inline const TemplateName RarePlanet{"RarePlanet"};
inline const TemplateName Alien{"Alien"};
inline const TemplateName ForceField{"ForceField"};
// break effects, labels, coins and orbs
inline const TemplateName PurpleDeathParticle{"PurpleDeathParticle"};
inline const TemplateName MissionPlanetDeathParticle{"MissionPlanetDeathParticle"};
inline const TemplateName MissionPlanetDeathParticle1{"MissionPlanetDeathParticle1"};
inline const TemplateName ExplodeRing{"ExplodeRing"};
inline const TemplateName ExplodeShipParticle{"ExplodeShipParticle"};
inline const TemplateName ExplodeCircle{"ExplodeCircle"};
inline const TemplateName SmallRings{"SmallRings"};
inline const TemplateName ExplodeParticle{"ExplodeParticle"};
inline const TemplateName LifeRing{"LifeRing"};
inline const TemplateName ExplodeLife{"ExplodeLife"};
inline const TemplateName CosmicRing{"CosmicRing"};
inline const TemplateName ExplodeCosmic{"ExplodeCosmic"};
inline const TemplateName RareExplode{"RareExplode"};
inline const TemplateName RareRing{"RareRing"};
inline const TemplateName RareParticle{"RareParticle"};
inline const TemplateName GoldExplode{"GoldExplode"};
inline const TemplateName ForceFieldDeathParticle{"ForceFieldDeathParticle"};
inline const TemplateName Twenty{"Twenty"};
inline const TemplateName red_x{"red x"};
inline const TemplateName ComboText{"ComboText"};
inline const TemplateName CoinAnim{"CoinAnim"};
inline const TemplateName CoinAnims1{"CoinAnims1"};
inline const TemplateName ComboLerp{"ComboLerp"};
inline const TemplateName ComboBack{"ComboBack"};
inline const TemplateName NotEnoughGoldTxt{"NotEnoughGoldTxt"};
// the combo pipe's bursts, by the multiplier lost
inline const TemplateName PipeExplode1{"PipeExplode1"};
inline const TemplateName PipeExplode2{"PipeExplode2"};
inline const TemplateName PipeExplode3{"PipeExplode3"};
inline const TemplateName PipeExplode4{"PipeExplode4"};
inline const TemplateName PipeExplode5{"PipeExplode5"};
inline const TemplateName PipeExplode6{"PipeExplode6"};
// sounds
inline const TemplateName Thump{"Thump"};
inline const TemplateName Coinpickup{"Coinpickup"};
inline const TemplateName Break1{"Break1"};
inline const TemplateName Break2{"Break2"};
inline const TemplateName Break3{"Break3"};
inline const TemplateName Break4{"Break4"};
inline const TemplateName Break5{"Break5"};
inline const TemplateName Break6{"Break6"};
inline const TemplateName Break_1{"Break 1"};
inline const TemplateName Break_2{"Break 2"};
inline const TemplateName Break_3{"Break 3"};
inline const TemplateName Break_4{"Break 4"};
inline const TemplateName Break_5{"Break 5"};
inline const TemplateName Break_6{"Break 6"};
inline const TemplateName MissionCompleteAudio{"MissionCompleteAudio"};
inline const TemplateName DragBreakAudio{"DragBreakAudio"};
inline const TemplateName SoundGold{"SoundGold"};
inline const TemplateName SpaceShipSound{"SpaceShipSound"};
inline const TemplateName BombSound{"BombSound"};
inline const TemplateName ButtonClick{"ButtonClick"};  // every control's press
// the round's opening, the mission-complete screen and the environment change
inline const TemplateName EnvironmentTxts{"EnvironmentTxts"};
inline const TemplateName HeatTxt{"HeatTxt"};
inline const TemplateName PlanetsTappedTxt{"PlanetsTappedTxt"};
inline const TemplateName TumboSavedTxt{"TumboSavedTxt"};
inline const TemplateName ContinueBtn{"ContinueBtn"};
inline const TemplateName NewEnvTxt{"NewEnvTxt"};
inline const TemplateName NewEnvTut{"NewEnvTut"};
inline const TemplateName NewEnvParticle{"NewEnvParticle"};
inline const TemplateName NewEnvParticle2{"NewEnvParticle2"};
inline const TemplateName CosmicTxt{"CosmicTxt"};
inline const TemplateName LifeTxt{"LifeTxt"};
inline const TemplateName ExploreBtn{"ExploreBtn"};
// rescue runs, lives and the round's end
inline const TemplateName Trail{"Trail"};
inline const TemplateName TrailShield{"TrailShield"};
inline const TemplateName TrailExplode{"TrailExplode"};
inline const TemplateName TrailGold{"TrailGold"};
inline const TemplateName ShieldParticle{"ShieldParticle"};
inline const TemplateName ShopHearts{"ShopHearts"};
inline const TemplateName GameOverTxt{"GameOverTxt"};
inline const TemplateName DoubleCoinsBoxtest{"DoubleCoinsBoxtest"};
inline const TemplateName DoubleCoinAnims{"DoubleCoinAnims"};  // the coins flying up for a doubled round
inline const TemplateName GoldTrailGameOver{"GoldTrailGameOver"};
inline const TemplateName PlayAgainBtn{"PlayAgainBtn"};
inline const TemplateName GameOverMenuBtn{"GameOverMenuBtn"};
inline const TemplateName NewHighScoreTxt{"NewHighScoreTxt"};
// the asteroid storm
inline const TemplateName Astroid{"Astroid"};
inline const TemplateName Astroid2{"Astroid2"};
inline const TemplateName Astroid3{"Astroid3"};
inline const TemplateName Astroid4{"Astroid4"};
inline const TemplateName Astroid5{"Astroid5"};
inline const TemplateName Astroid6{"Astroid6"};
inline const TemplateName Astroid7{"Astroid7"};
inline const TemplateName AstroidTxt{"AstroidTxt"};
inline const TemplateName SteelPlanet{"SteelPlanet"};
inline const TemplateName AstroidTut{"AstroidTut"};
inline const TemplateName AstroidArrow{"AstroidArrow"};
// power-ups
inline const TemplateName PowerUI{"PowerUI"};
// the title page's flying ships, the still ships put back on the title page,
// the ship previews of the ship upgrades page, the start button's burst
inline const TemplateName ShieldShip{"ShieldShip"};
inline const TemplateName ExplodeShip{"ExplodeShip"};
inline const TemplateName GoldShip{"GoldShip"};
inline const TemplateName AstronautDudeFrozen{"AstronautDudeFrozen"};
inline const TemplateName ShieldShipFrozen{"ShieldShipFrozen"};
inline const TemplateName ExplodeShipFrozen{"ExplodeShipFrozen"};
inline const TemplateName GoldShipFrozen{"GoldShipFrozen"};
inline const TemplateName ShieldShipUpgrade{"ShieldShipUpgrade"};
inline const TemplateName ExplodeShipUpgrade{"ExplodeShipUpgrade"};
inline const TemplateName GoldShipUpgrade{"GoldShipUpgrade"};
inline const TemplateName StartBreakParticle{"StartBreakParticle"};
inline const TemplateName BuyCoinAnim{"BuyCoinAnim"};
inline const TemplateName BuyItemAnim{"BuyItemAnim"};
// the title page's flying ship of the default ship
inline const TemplateName AstronautDude{"AstronautDude"};
inline const TemplateName BombParticle{"BombParticle"};
inline const TemplateName ExplodeCircleBig{"ExplodeCircleBig"};
inline const TemplateName SlowTimeBlue{"SlowTimeBlue"};
inline const TemplateName HourGlassTimer{"HourGlassTimer"};
inline const TemplateName RepelParticle{"RepelParticle"};
// the second environment's lessons
inline const TemplateName DragBlocktut{"DragBlocktut"};
inline const TemplateName DragBlock2tut{"DragBlock2tut"};
inline const TemplateName DragArrow{"DragArrow"};
inline const TemplateName DragTut{"DragTut"};
inline const TemplateName AlienTut{"AlienTut"};
inline const TemplateName AlienArrow{"AlienArrow"};
// the guided first round
inline const TemplateName TutPlanet1{"TutPlanet1"};
inline const TemplateName TutPlanet2{"TutPlanet2"};
inline const TemplateName TutPlanet3{"TutPlanet3"};
inline const TemplateName TutPlanet4{"TutPlanet4"};
inline const TemplateName TutPlanet5{"TutPlanet5"};
inline const TemplateName TutPlanet6{"TutPlanet6"};
inline const TemplateName TutPlanet7{"TutPlanet7"};
inline const TemplateName TutPlanet8{"TutPlanet8"};
inline const TemplateName TutPlanet9{"TutPlanet9"};
inline const TemplateName TutPlanet10{"TutPlanet10"};
inline const TemplateName TutPlanet11{"TutPlanet11"};
inline const TemplateName TutGoldPlanet{"TutGoldPlanet"};
inline const TemplateName TutorialText{"TutorialText"};
inline const TemplateName Taptheplanets{"Taptheplanets"};
inline const TemplateName GreenArrow{"GreenArrow"};
inline const TemplateName GreenArrow2{"GreenArrow2"};
inline const TemplateName FlyingTxt{"FlyingTxt"};
inline const TemplateName NextTrail{"NextTrail"};
inline const TemplateName TutTrail{"TutTrail"};
inline const TemplateName TutTrail2{"TutTrail2"};
inline const TemplateName TutTrail3{"TutTrail3"};
inline const TemplateName MakeSure{"MakeSure"};
inline const TemplateName ComboTutTxt{"ComboTutTxt"};
inline const TemplateName TapSpace{"TapSpace"};
inline const TemplateName Tutredx{"Tutredx"};
inline const TemplateName Tutredx1{"Tutredx1"};
inline const TemplateName Tutredx2{"Tutredx2"};
inline const TemplateName TutGoldTxt{"TutGoldTxt"};
inline const TemplateName TutPower{"TutPower"};
inline const TemplateName PowerArrow{"PowerArrow"};
inline const TemplateName BombHope{"BombHope"};
inline const TemplateName TutPowerUI{"TutPowerUI"};
inline const TemplateName TutExplode{"TutExplode"};
inline const TemplateName TutMissions{"TutMissions"};
inline const TemplateName MissionsArrow{"MissionsArrow"};
inline const TemplateName TutNext{"TutNext"};
}  // namespace tmpl

namespace pic {
// the game scene's backgrounds, by environment
inline const PictureName Background1{"Background1"};
inline const PictureName Background2{"Background2"};
inline const PictureName Background3{"Background3"};
// skins worn by the plain ship's Tumbonaut, by saved "CurrentSkin" 1 to 6
inline const PictureName Flamestumbodude{"Flamestumbodude"};
inline const PictureName surf2{"surf2"};
inline const PictureName _802{"802"};
inline const PictureName camotumbodude{"camotumbodude"};
inline const PictureName ProgramTumboDude{"ProgramTumboDude"};
inline const PictureName GamerTumboDude{"GamerTumboDude"};
}  // namespace pic
