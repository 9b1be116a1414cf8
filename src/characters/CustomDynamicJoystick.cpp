/*
 * A press moves the background to the touch point, shows it and runs the same drag handling as a
 * later move, and a release hides it again. During a drag, HandleInput shifts the background first
 * and then passes the unchanged values on to the base joystick.
 */
#include "characters/CustomDynamicJoystick.h"

#include <cmath>

#include "platform/core/GameObject.h"

void CustomDynamicJoystick::SetUp() {
    moveThreshold = std::fabs(moveThreshold);
    Joystick::SetUp();
    if (Engine::UI::RectTransform* bg = background.Get()) {
        // Centred anchors make the anchored position an offset from the parent's middle, whatever
        // the parent's size.
        bg->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        bg->gameObject()->SetActive(false);
    }
}

void CustomDynamicJoystick::OnPointerDown(Engine::UI::PointerEventData& e) {
    if (Engine::UI::RectTransform* bg = background.Get()) {
        bg->SetAnchoredPosition(ScreenPointToAnchoredPosition(e.position));
        bg->gameObject()->SetActive(true);
    }
    ProcessDrag(e.position);
    OnPointerDownEvent.Invoke();
}

void CustomDynamicJoystick::OnPointerUp(Engine::UI::PointerEventData& e) {
    if (Engine::UI::RectTransform* bg = background.Get()) bg->gameObject()->SetActive(false);
    Joystick::OnPointerUp(e);
}

void CustomDynamicJoystick::HandleInput(float magnitude, Engine::Vector2 normalised, Engine::Vector2 radius) {
    if (magnitude > moveThreshold) {
        if (Engine::UI::RectTransform* bg = background.Get()) {
            // With moveThreshold 1, magnitude 1.5 and a radius of 100, over is 0.5 and the
            // background moves 50 units towards the finger.
            float over = magnitude - moveThreshold;
            Engine::Vector2 p = bg->anchoredPosition();
            bg->SetAnchoredPosition(
                {p.x + normalised.x * over * radius.x, p.y + normalised.y * over * radius.y});
        }
    }
    Joystick::HandleInput(magnitude, normalised, radius);
}
