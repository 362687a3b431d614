#include "powerups/PriceDisplay.h"

#include <algorithm>

#include "round/SavedKeys.h"
#include "round/Store.h"

namespace {

// A dimmed price must still be read: texts never fade below this.
constexpr float ReadableAlpha = 0.6f;

// Sets the alpha of every picture and text of the object and its children, keeping their colours.
void setTreeAlpha(GameObject& o, float alpha) {
    if (o.sprite) o.sprite->color.a = alpha;
    if (o.label) o.label->color.a = std::max(alpha, ReadableAlpha);
    for (const auto& child : o.children()) setTreeAlpha(*child, alpha);
}

}  // namespace

void PriceTag::update() {
    GameObject& me = object();
    const GameObject* b = me.parent() ? me.parent()->childNamed(badge) : nullptr;
    if (b && b->localScale.x != 0)
        me.show(shownScale);
    else
        me.hide();
    if (b && b->sprite) setTreeAlpha(me, b->sprite->color.a);
}

void Affordable::onCreated() { update(); }

void Affordable::update() {
    const bool paid = store::getInt(keys::TumboCoins) >= price;
    setTreeAlpha(object(), paid ? 1.0f : DimmedAlpha / 255.0f);
}
