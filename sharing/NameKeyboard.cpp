#include "sharing/NameKeyboard.h"

#include <cctype>

#include "common/DailyNames.h"
#include "common/SceneHelpers.h"
#include "sharing/DailySharing.h"
#include "sharing/ShareTexts.h"

namespace {

// The keys the page makes, row by row, and where: six a row leave each key a
// finger wide on the narrowest screen.
constexpr const char* Rows[] = {"ABCDEF", "GHIJKL", "MNOPQR", "STUVWX", "YZ0123", "456789"};
constexpr float KeyStep = 1.05f, RowStep = 1.0f, TopRowY = 2.6f;
constexpr size_t MostLetters = 16;

}  // namespace

void NameKeyboard::onCreated() {
    if (DailySharing* s = DailySharing::current()) text_ = s->name();
    GameObject* prototype = object().childNamed("NameKey");
    if (prototype) {
        for (size_t row = 0; row < std::size(Rows); ++row) {
            const std::string keys = Rows[row];
            const float left = -KeyStep * static_cast<float>(keys.size() - 1) / 2;
            for (size_t i = 0; i < keys.size(); ++i) {
                const Vec3 at = object().localToWorld(
                    Vec3(left + KeyStep * static_cast<float>(i), TopRowY - RowStep * static_cast<float>(row), 0));
                GameObject* key = world().instantiate(*prototype, at, std::nullopt, &object());
                world().rename(key, std::string("NameKey ") + keys[i]);
                key->show(Vec3(1, 1, 1));
                if (auto* k = key->get<NameKey>()) k->key = std::string(1, keys[i]);
            }
        }
    }
    refresh();
}

NameKeyboard* NameKeyboard::open() {
    GameObject* page = world().find("NameKeyboard(Clone)");
    return page ? page->get<NameKeyboard>() : nullptr;
}

void NameKeyboard::press(const std::string& key) {
    problem_.clear();
    if (key == "Done") return done();
    if (key == "Delete") {
        if (!text_.empty()) text_.pop_back();
    } else if (key == "Case") {
        upper_ = !upper_;
    } else if (key == "Space" || key == " ") {
        if (text_.size() < MostLetters) text_ += ' ';
    } else if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
        const char c = key[0];
        // The page's keys are capitals: the case switch makes them small. A
        // desktop's keyboard types what it types.
        const bool fromPage = std::isupper(static_cast<unsigned char>(c)) != 0;
        const char typed = fromPage && !upper_ ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
        if (text_.size() < MostLetters) text_ += typed;
    }
    refresh();
}

void NameKeyboard::done() {
    DailySharing* s = DailySharing::current();
    const std::string problem = s ? s->setName(text_) : daily::nameProblem(text_);
    // Left empty, the page closes and the name stays as it was.
    if (!problem.empty() && !text_.empty()) {
        problem_ = problem;
        return refresh();
    }
    world().destroy(&object());
}

void NameKeyboard::refresh() {
    scene::setText(object().findInTree("NameKeyboardField"), text_ + "_");
    scene::setText(object().findInTree("NameKeyboardHint"), problem_.empty() ? share_text::KeyboardHint : problem_);
    scene::setText(object().findInTree("NameKeyCase Label"), upper_ ? share_text::LowerCase : share_text::UpperCase);
    // Each letter key shows the letter it types now.
    for (const auto& child : object().children()) {
        const NameKey* k = child->get<NameKey>();
        if (!k || k->key.size() != 1) continue;
        const unsigned char c = static_cast<unsigned char>(k->key[0]);
        scene::setText(child->childNamed("NameKey Label"),
                       std::string(1, static_cast<char>(upper_ ? c : std::tolower(c))));
    }
}

void NameKey::Type() {
    for (GameObject* o = object().parent(); o; o = o->parent())
        if (auto* page = o->get<NameKeyboard>()) return page->press(key);
}
