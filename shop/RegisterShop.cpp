// Registers the shop folder's components with their operations.
#include "shop/RegisterShop.h"

#include "shop/ItemsShopPanels.h"

void registerShopComponents() {
    ComponentRegistry::instance()
        .add<ItemsShopPanels>("ItemsShopPanels")
        .op<&ItemsShopPanels::FirstBombBuy>("FirstBombBuy")
        .op<&ItemsShopPanels::FirstSlowBuy>("FirstSlowBuy")
        .op<&ItemsShopPanels::FirstRepelBuy>("FirstRepelBuy")
        .op<&ItemsShopPanels::FirstSkipBuy>("FirstSkipBuy")
        .op<&ItemsShopPanels::XPress>("XPress")
        .op<&ItemsShopPanels::GoldPromptClose>("GoldPromptClose");
}
