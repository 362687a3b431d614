#pragma once
// Whether the app is in front of the player. A window that is hidden, minimised
// or without the input focus, an app sent to the background, or a game its page
// covers (a phone held sideways), is away; it is back only when none of these
// holds any more.
enum class PresenceChange {
    Shown,
    Hidden,
    Minimised,
    Restored,
    FocusGained,
    FocusLost,
    Background,
    Foreground,
    Covered,
    Uncovered
};

class AppPresence {
public:
    // Notes a change; true when it turned the app away or back.
    bool note(PresenceChange c) {
        bool before = away();
        switch (c) {
            case PresenceChange::Shown:
                hidden_ = false;
                break;
            case PresenceChange::Hidden:
                hidden_ = true;
                break;
            case PresenceChange::Minimised:
                minimised_ = true;
                break;
            case PresenceChange::Restored:
                minimised_ = false;
                break;
            case PresenceChange::FocusGained:
                unfocused_ = false;
                break;
            case PresenceChange::FocusLost:
                unfocused_ = true;
                break;
            case PresenceChange::Background:
                background_ = true;
                break;
            case PresenceChange::Foreground:
                background_ = false;
                break;
            case PresenceChange::Covered:
                covered_ = true;
                break;
            case PresenceChange::Uncovered:
                covered_ = false;
                break;
        }
        return away() != before;
    }
    bool away() const { return hidden_ || minimised_ || unfocused_ || background_ || covered_; }

private:
    // A new window counts as present: some desktops never send a first focus.
    bool hidden_ = false, minimised_ = false, unfocused_ = false, background_ = false, covered_ = false;
};
