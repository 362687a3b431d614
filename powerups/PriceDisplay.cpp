#include "powerups/PriceDisplay.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/Prices.h"
#include "common/SavedKeys.h"
#include "common/Store.h"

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

std::string setPrice(int& price, const nlohmann::json& goods) {
    const prices::Price* p = goods.is_string() ? prices::find(goods.get<std::string>()) : nullptr;
    if (p) {
        price = p->coins;
        return "";
    }
    std::string known;
    for (const prices::Price* q : prices::All) known += (known.empty() ? "" : ", ") + std::string(q->goods);
    return goods.dump() + " is not in the price list (" + known + ")";
}

void Affordable::onCreated() { update(); }

void Affordable::update() {
    const bool paid = store::getInt(keys::TumboCoins) >= price;
    setTreeAlpha(object(), paid ? 1.0f : DimmedAlpha / 255.0f);
}

void PriceLabel::onCreated() {
    if (object().label) object().label->text = before + std::to_string(price);
}
