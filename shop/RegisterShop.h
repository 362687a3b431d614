#pragma once
// Registers the components of the shop folder.
void registerShopComponents();
