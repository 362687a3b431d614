#pragma once
// The menu focus for keys and gamepads: arrows or the stick move it from
// control to control (platform/FocusChoice.h), and a press taps the focused
// control at its centre, through the pointer, so it meets every rule a tap
// meets (the press rule, a cover over it, a paused round, two presses in one
// frame). Planets take no focus: only controls (GameObject::isControl) do.
//
// Nothing happens until the first key or pad input, which shows the focus
// ring (and presses nothing unless it is Back); a touch or mouse press hides
// it again, so a touch player never sees it. Each frame the focus stays on a
// control that is shown and uncovered; when a panel covers it or its page
// goes, it moves to the control nearest to where it was (a switch's other
// state, the panel's), and comes back to it once it shows again (the panel
// closed, the page back). The arrows move only to controls that take a press
// now; a press on one that does not yet is refused as a tap there would be.
#include <optional>
#include <string>
#include <vector>

#include "platform/FocusChoice.h"
#include "platform/GameObject.h"

class World;

class KeyFocus {
public:
    enum class Input { Up, Down, Left, Right, Press, Back };

    // Back taps the first of these that is shown and uncovered (a panel's
    // close before the page's back control under it).
    void setBackControls(std::vector<std::string> names) { backControls_ = std::move(names); }

    // A key or gamepad button, between frames.
    void input(World& w, Input in);
    // A touch or a mouse press: the ring hides until the next key.
    void pointerUsed() { shown_ = false; }

    // At a frame's start: the release of a tap pressed before the last frame.
    void beforeFrame(World& w);
    // At a frame's end: keeps the focus on a control that can take it.
    void afterFrame(const World& w);
    // A new scene: its controls are new; the ring looks for the one nearest its old place.
    void sceneCleared();

    // Where the ring is drawn this frame, if it shows.
    std::optional<ScreenRect> ring() const;
    // The focused control, shown or not (null for none).
    ObjectId focused() const { return focusId_; }

    // A control's touch area bigger than this share of the screen is a cover
    // (a tap outside a panel closes it): Back reaches what it does, the ring
    // does not.
    static constexpr float CoverShare = 0.35f;

private:
    struct Target {
        GameObject* object;
        ScreenRect rect;
        float x, y;  // where a tap lands, in screen pixels
    };
    // The control as a focus target: shown, on the screen, uncovered at its
    // centre and, with `pressable`, past the press rule.
    static std::optional<Target> target(const World& w, GameObject& o, bool pressable);
    static std::vector<Target> targets(const World& w, bool pressable);
    void show(const World& w);
    void focus(const Target& t);
    void refocus(const World& w);
    void tap(World& w, float x, float y);
    void back(World& w);

    bool shown_ = false;
    ObjectId focusId_ = 0;
    ScreenRect rect_;  // the focused control's, or where the focus last was
    bool placed_ = false;
    struct Release {
        float x, y;
        long afterFrame;  // the frame count when it was pressed
    };
    std::optional<Release> release_;
    // Controls the focus left because they were covered or went away, latest last.
    std::vector<ObjectId> left_;
    static constexpr size_t MostLeft = 8;
    std::vector<std::string> backControls_;
};
