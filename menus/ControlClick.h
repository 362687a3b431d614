#pragma once
// Every control (GameObject::isControl: buttons, switches, buy buttons and the
// floating power button) answers a press with a click, and a buzz where the
// device has one.
class GameObject;

// The world's press hook: a press that lands on a control plays the click and buzzes,
// unless the player has switched the sound off (saved "Sound" 1).
void clickOnControlPress(GameObject& pressed);
