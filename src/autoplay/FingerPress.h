#pragma once
// The autoplayer's finger on a screen button: down at the button's centre on one call, up on the
// next, so the UI event system sees a real click one frame apart, as a player's would be.
#include "platform/core/Component.h"

class FingerPress {
public:
    explicit FingerPress(int pointer) : pointer(pointer) {}

    // Presses on `object`'s rectangle; true once the finger has lifted (the click is done), false
    // while it is down or when the object has no rectangle to press.
    bool Press(Engine::Component* object);
    // Between the two halves of a press: the finger must not leave the screen now.
    bool Held() const { return down; }
    void Reset() { down = false; }

private:
    int pointer;
    bool down = false;
};
