#include "sharing/ShareControls.h"

#include <string>

#include "common/SceneHelpers.h"
#include "round/RoundState.h"
#include "sharing/DailySharing.h"
#include "sharing/ShareTexts.h"

namespace {

// The sharing of a daily round in a build that can send, else null.
DailySharing* dailySharing() {
    DailySharing* s = DailySharing::current();
    return roundState().DailyRun == 1 && s && s->serverSet() ? s : nullptr;
}

std::string withNumber(const char* text, int n) {
    std::string s = text;
    const auto at = s.find("{0}");
    return at == std::string::npos ? s : s.replace(at, 3, std::to_string(n));
}

void setChildText(GameObject& root, const std::string& name, const std::string& text, bool verbatim = false) {
    GameObject* o = root.findInTree(name);
    scene::setText(o, text);
    if (o && o->label) o->label->verbatim = verbatim;
}

}  // namespace

void DailyShareSpot::onCreated() {
    if (!dailySharing()) return;
    world().instantiate(box.name);
}

void DailyShareBox::update() {
    DailySharing* s = DailySharing::current();
    if (!s) return;
    // The day's board is asked for once the run is known, if the player shares.
    if (!boardAsked_ && s->lastRunDay() >= 0 && s->on() && s->hasPlayer()) {
        boardAsked_ = true;
        s->wantBoard(s->lastRunDay());
    }
    if (s->version() == shownVersion_) return;
    shownVersion_ = s->version();
    GameObject& root = object();
    setChildText(root, "ShareSwitch Label", s->on() ? share_text::SwitchOn : share_text::SwitchOff);
    const std::string name = s->name();
    // The player's name as typed, in any language; the prompt in the one shown.
    setChildText(root, "ShareNameBtn Label", name.empty() ? share_text::NoName : name, !name.empty());
    const bool board = s->boardDay() >= 0 && s->boardDay() == s->lastRunDay() && !s->top().empty();
    setChildText(root, "DailyBoardTitle", board ? share_text::BoardTitle : "");
    for (size_t i = 0; i < 10; ++i) {
        std::string line;
        if (board && i < s->top().size()) {
            const BoardLine& l = s->top()[i];
            line = std::to_string(l.rank) + "  " + l.name + "  " + std::to_string(l.score);
        }
        setChildText(root, "DailyBoardLine" + std::to_string(i + 1), line);
    }
    std::string status;
    if (!s->on())
        status = share_text::NotShared;
    else if (!s->problem().empty())
        status = s->problem();
    else if (s->waiting() > 0)
        status = s->sending() ? share_text::Sending : share_text::Waiting;
    else if (s->rank() && board)
        status = withNumber(share_text::RankLine, *s->rank());
    setChildText(root, "DailyShareStatus", status);
}

void ShareSwitch::Toggle() {
    DailySharing* s = DailySharing::current();
    if (!s) return;
    s->setOn(!s->on());
    if (s->on() && s->name().empty())
        if (auto* name = object().parent() ? object().parent()->findInTree("ShareNameBtn") : nullptr)
            if (auto* button = name->get<ShareNameButton>()) button->OpenKeyboard();
}

void ShareNameButton::OpenKeyboard() {
    if (world().find(page.name + "(Clone)")) return;
    world().instantiate(page.name);
}
