#pragma once
// The game's joystick: its background appears under the finger, and a finger dragged beyond
// moveThreshold (1 = the rim) pulls the background along, so the finger never leaves the rim by
// more than the threshold.
#include "platform/ui/Joystick.h"

class CustomDynamicJoystick : public Engine::UI::Joystick {
public:
    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float value) { moveThreshold = value < 0 ? -value : value; }

    // Hides the background until a press.
    void SetUp() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;

    float moveThreshold = 1;

protected:
    void HandleInput(float magnitude, Engine::Vector2 normalised, Engine::Vector2 radius) override;
};
