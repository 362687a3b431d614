#pragma once
// The two ways the game tells a player that the coins do not cover a price.

// Title-screen shops: shows the "GoldPrompt" panel over its cover and plays
// its opening clip. It stays until its close control hides it again.
void showNotEnoughGoldPrompt();

// In a round: a short self-removing text; at most one is on screen at a time.
void showNotEnoughGoldText();
