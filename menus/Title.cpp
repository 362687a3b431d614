#include "menus/Title.h"

#include "common/SceneHelpers.h"
#include "common/Store.h"

namespace {
// The number's width follows from its length: the labels' font (DejaVu Sans
// Bold) gives every digit one advance, 0.6958 em, and a label's em is its size
// over the cap height's share of it (0.72).
constexpr float DigitAdvancePerSize = 0.6958f / 0.72f;
constexpr float CoinToNumber = 0.42f;  // from the coin's centre to the number's left edge
}  // namespace

void Title::onSceneStart() {
    scene::setText(TumboCoinsTxt.get(), std::to_string(store::getInt(keys::TumboCoins)));
    centredLength_ = 0;
    update();
}

// The coin and the number sit side by side about the counter's centre.
void Title::update() {
    GameObject* number = TumboCoinsTxt.get();
    GameObject* coin = CoinIcon.get();
    if (!number || !number->label || !coin || !coin->sprite) return;
    const size_t length = number->label->text.size();
    if (length == centredLength_) return;
    centredLength_ = length;
    const float numberWidth = static_cast<float>(length) * DigitAdvancePerSize * number->label->size;
    const float coinHalf = coin->sprite->width / 2;
    const float width = coinHalf + CoinToNumber + numberWidth;
    coin->localPosition.x = -width / 2 + coinHalf;
    number->localPosition.x = coin->localPosition.x + CoinToNumber;
}
