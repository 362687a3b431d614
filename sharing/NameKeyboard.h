#pragma once
// The on-screen keyboard page for the shared name: a key for every letter and
// digit (made from the page's one "NameKey" at open), space, delete, a case
// switch and done. Touch and mouse press its keys; a desktop's keyboard types
// into the open page through the same press().
#include <string>

#include "platform/Component.h"

class NameKeyboard : public ComponentOf<NameKeyboard> {
public:
    void onCreated() override;
    // A key's word: one letter, digit or " ", or "Space", "Delete", "Case", "Done".
    void press(const std::string& key);
    // The page open now, if any.
    static NameKeyboard* open();
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::string problem_;
    bool upper_ = true;
    void refresh();
    void done();
};

// One key of the page: its word in `key` (set in the data, or by the page for
// the letters and digits it makes).
class NameKey : public ComponentOf<NameKey> {
public:
    std::string key;
    void Type();
};
