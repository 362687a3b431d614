#pragma once
// Marks drawn over pictures: a small second picture over every picture of a
// kind, so that kinds told apart mostly by colour also differ in shape. The
// game gives the table and says when the marks show; the renderer draws a
// mark wherever its picture is drawn, moved, scaled, turned and faded with it,
// so objects, touch areas and the game's logic never see one.
#include <functional>
#include <map>
#include <string>

class World;

struct PictureMark {
    std::string picture;  // the mark's own
    float size = 0.5f;    // of the marked picture's box, on each side, centred on it
};

struct PictureMarks {
    std::map<std::string, PictureMark> byPicture;
    std::function<bool(const World&)> shown;  // asked once a drawn frame

    bool showing(const World& w) const { return !byPicture.empty() && shown && shown(w); }
    const PictureMark* find(const std::string& picture) const {
        auto it = byPicture.find(picture);
        return it == byPicture.end() ? nullptr : &it->second;
    }
};
