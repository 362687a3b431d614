#pragma once
// The daily run's part of its game over (sharing/DailySharing.h has the
// state): the sharing switch, the name button, the day's top 10 with the
// player's rank, and how the sending stands. Shown only for a daily round in
// a build that names a score server.
#include "platform/Component.h"

// On the game-over screen: spawns the sharing box when the round is the day's.
class DailyShareSpot : public ComponentOf<DailyShareSpot> {
public:
    TemplateRef box;
    void onCreated() override;
};

// The box: keeps its texts in step with the sharing state.
class DailyShareBox : public ComponentOf<DailyShareBox> {
public:
    void update() override;

private:
    int shownVersion_ = -1;
    bool boardAsked_ = false;
};

// "Share: Off" / "Share: On"; turning it on without a name opens the keyboard.
class ShareSwitch : public ComponentOf<ShareSwitch> {
public:
    void Toggle();
};

// The name shared under; a press opens the name keyboard page.
class ShareNameButton : public ComponentOf<ShareNameButton> {
public:
    TemplateRef page;
    void OpenKeyboard();
};
