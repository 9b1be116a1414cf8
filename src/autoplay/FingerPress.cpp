/*
 * Spreads one tap over two calls, pointer-down and then pointer-up, with `down` remembering which
 * half comes next.
 */
#include "autoplay/FingerPress.h"

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

bool FingerPress::Press(Engine::Component* object) {
    auto* rect = object ? object->gameObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (!rect) return false;
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their average is the centre: (100, 40) and (300, 100) give
    // (200, 70).
    const Engine::Vector2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    Engine::UI::EventSystem& events = Engine::UI::EventSystem::Current();
    if (!down) {
        events.QueuePointerDown(pointer, at);
        down = true;
        return false;
    }
    events.QueuePointerUp(pointer, at);
    down = false;
    return true;
}
