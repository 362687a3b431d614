#pragma once
// Colour vision: with saved "ColourMarks" at 1 every kind of planet, the drag
// block, the alien, the asteroids and the steel planet carry a mark of their
// own, a white symbol on a dark disc drawn over their picture, so that no two
// kinds are told apart by colour alone (the mission icons show the same
// pictures, so they carry the same marks). Marks are pictures the renderer
// draws with the marked picture (platform/PictureMarks.h): hit areas, objects
// and the game's logic stay as they are. The power-up buttons already differ
// in shape (listed here without a mark, so the colour-vision measure checks
// that too); the round's warnings are words or a path drawn across the board.
#include <string>
#include <vector>

#include "common/DataNames.h"
#include "common/SavedKeys.h"
#include "platform/PictureMarks.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace pic {
// the marked pictures
inline const PictureName PurplePlanet{"PurplePlanet"};
inline const PictureName RedPlanet2{"RedPlanet2"};
inline const PictureName RedPlanet3{"RedPlanet3"};
inline const PictureName RedPlanet4{"RedPlanet4"};
inline const PictureName RedPlanet5{"RedPlanet5"};
inline const PictureName LifePlanet2{"LifePlanet2"};
inline const PictureName LifePlanet3{"LifePlanet3"};
inline const PictureName LifePlanet5{"LifePlanet5"};
inline const PictureName LifePlanet6{"LifePlanet6"};
inline const PictureName BigPlanet1{"BigPlanet1"};
inline const PictureName BigPlanet2{"BigPlanet2"};
inline const PictureName BigPlanet3{"BigPlanet3"};
inline const PictureName BigPlanet4{"BigPlanet4"};
inline const PictureName BigPlanet5{"BigPlanet5"};
inline const PictureName GoldPlanet{"GoldPlanet"};
inline const PictureName ComboPlanet{"ComboPlanet"};
inline const PictureName RarePlanet{"RarePlanet"};
inline const PictureName DragBlockLeft{"DragBlockLeft"};
inline const PictureName DragBlockRight{"DragBlockRight"};
inline const PictureName Alien{"Alien"};
inline const PictureName SteelPlanet{"SteelPlanet"};
inline const PictureName Asteroid1{"Asteroid1"};
inline const PictureName Asteroid2{"Asteroid2"};
inline const PictureName Asteroid3{"Asteroid3"};
inline const PictureName Asteroid4{"Asteroid4"};
inline const PictureName Asteroid5{"Asteroid5"};
inline const PictureName Asteroid6{"Asteroid6"};
inline const PictureName Asteroid7{"Asteroid7"};
// told apart by their own shapes
inline const PictureName BombIcon{"BombIcon"};
inline const PictureName HourglassIcon{"HourglassIcon"};
inline const PictureName RepelIcon{"RepelIcon"};
inline const PictureName SkipIcon{"SkipIcon"};
// their marks
inline const PictureName MarkRing{"MarkRing"};
inline const PictureName MarkTriangle{"MarkTriangle"};
inline const PictureName MarkSquare{"MarkSquare"};
inline const PictureName MarkDiamond{"MarkDiamond"};
inline const PictureName MarkPlus{"MarkPlus"};
inline const PictureName MarkCross{"MarkCross"};
inline const PictureName MarkDrop{"MarkDrop"};
inline const PictureName MarkHalf{"MarkHalf"};
inline const PictureName MarkMoon{"MarkMoon"};
inline const PictureName MarkDots{"MarkDots"};
inline const PictureName MarkBowtie{"MarkBowtie"};
inline const PictureName MarkLines{"MarkLines"};
inline const PictureName MarkBolt{"MarkBolt"};
inline const PictureName MarkWave{"MarkWave"};
inline const PictureName MarkStar{"MarkStar"};
inline const PictureName MarkArrow{"MarkArrow"};
inline const PictureName MarkCrown{"MarkCrown"};
inline const PictureName MarkApart{"MarkApart"};
inline const PictureName MarkFork{"MarkFork"};
inline const PictureName MarkHash{"MarkHash"};
inline const PictureName MarkBang{"MarkBang"};
}  // namespace pic

namespace colour_marks {

// The one reader of the setting.
inline bool on(const Prefs& p) { return p.getInt(std::string(keys::ColourMarks.name)) == 1; }

// Each kind's mark, by the pictures the kind shows, and its size on them
// (no mark: the picture's own shape tells the kind).
struct Kind {
    std::vector<const PictureName*> pictures;
    const PictureName* mark;
    float size;
};
// A planet's disc fills most of its box; the mark sits inside the disc and
// leaves its colour showing around it.
inline constexpr float OnPlanet = 0.44f;
inline const std::vector<Kind> kinds{
    {{&pic::PurplePlanet}, &pic::MarkRing, OnPlanet},
    {{&pic::RedPlanet2}, &pic::MarkTriangle, OnPlanet},
    {{&pic::RedPlanet3}, &pic::MarkSquare, OnPlanet},
    {{&pic::RedPlanet4}, &pic::MarkDiamond, OnPlanet},
    {{&pic::RedPlanet5}, &pic::MarkPlus, OnPlanet},
    {{&pic::LifePlanet2}, &pic::MarkCross, OnPlanet},
    {{&pic::LifePlanet3}, &pic::MarkDrop, OnPlanet},
    {{&pic::LifePlanet5}, &pic::MarkHalf, OnPlanet},
    {{&pic::LifePlanet6}, &pic::MarkMoon, OnPlanet},
    {{&pic::BigPlanet1}, &pic::MarkDots, OnPlanet},
    {{&pic::BigPlanet2}, &pic::MarkBowtie, OnPlanet},
    {{&pic::BigPlanet3}, &pic::MarkLines, OnPlanet},
    {{&pic::BigPlanet4}, &pic::MarkBolt, OnPlanet},
    {{&pic::BigPlanet5}, &pic::MarkWave, OnPlanet},
    {{&pic::GoldPlanet}, &pic::MarkStar, OnPlanet},
    {{&pic::ComboPlanet}, &pic::MarkArrow, OnPlanet},
    {{&pic::RarePlanet}, &pic::MarkCrown, OnPlanet},
    {{&pic::DragBlockLeft, &pic::DragBlockRight}, &pic::MarkApart, 0.46f},
    {{&pic::Alien}, &pic::MarkFork, 0.36f},
    {{&pic::SteelPlanet}, &pic::MarkHash, 0.4f},
    {{&pic::Asteroid1, &pic::Asteroid2, &pic::Asteroid3, &pic::Asteroid4, &pic::Asteroid5, &pic::Asteroid6,
      &pic::Asteroid7},
     &pic::MarkBang,
     0.56f},
    {{&pic::BombIcon}, nullptr, 0},
    {{&pic::HourglassIcon}, nullptr, 0},
    {{&pic::RepelIcon}, nullptr, 0},
    {{&pic::SkipIcon}, nullptr, 0},
};

// The marks for the world's renderer, shown while the setting is on.
inline PictureMarks table() {
    PictureMarks m;
    for (const Kind& k : kinds)
        if (k.mark)
            for (const PictureName* p : k.pictures) m.byPicture[*p] = PictureMark{*k.mark, k.size};
    m.shown = [](const World& w) { return on(w.prefs()); };
    return m;
}

}  // namespace colour_marks
