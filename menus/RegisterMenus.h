#pragma once
// Registers the components of the menus folder.
void registerMenuComponents();
