#pragma once
// Every control answers a press with a click. A control is an object whose
// press and release run bindings (buttons, switches, buy buttons), or the
// floating power button, whose own component reads its press and release.
class GameObject;

bool isControl(const GameObject& object);

// The world's press hook: a press that lands on a control plays the click,
// unless the player has switched the sound off (saved "Sound" 1).
void clickOnControlPress(GameObject& pressed);
