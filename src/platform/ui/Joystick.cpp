/*
 * Turns pointer positions into a deflection and moves the handle to match. A press runs the same
 * path as a drag: the screen point is divided by the background's radius, filtered by the axis
 * options and passed to HandleInput, which subclasses may replace. The handle is then placed from
 * the stored input, and release returns both to zero.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Engine::UI {

void Joystick::SetUp() {
    input = {};
    if (RectTransform* h = handle.Get()) {
        h->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        h->SetPivot({0.5f, 0.5f});
        h->SetAnchoredPosition({});
    }
}

void Joystick::OnPointerDown(PointerEventData& e) {
    // The handle jumps to the finger at once, and the drag event is raised before the press event.
    OnDrag(e);
    OnPointerDownEvent.Invoke();
}

void Joystick::OnDrag(PointerEventData& e) {
    ProcessDrag(e.position);
    OnDragEvent.Invoke();
}

void Joystick::ProcessDrag(Vector2 screen) {
    RectTransform* bg = background.Get();
    if (!bg) return;
    bg->SyncChain();
    ScreenGeometry g = bg->Geometry();
    // The same radius in two units: this one places the handle, while the pixel one measures the
    // finger's distance.
    Vector2 radius{bg->size().x * 0.5f, bg->size().y * 0.5f};
    Vector2 radiusPx{g.size.x * 0.5f, g.size.y * 0.5f};
    if (radiusPx.x <= 0 || radiusPx.y <= 0) return;
    // With a pixel radius of 100, a finger 50 to the right gives 0.5, and one 150 to the right
    // gives 1.5 until HandleInput limits it.
    Vector2 raw{(screen.x - g.center.x) / radiusPx.x, (screen.y - g.center.y) / radiusPx.y};
    // The unused axis is cleared before the magnitude is taken, so it counts towards neither the
    // dead zone nor the limit.
    if (axisOptions == AxisOptions::Horizontal) raw.y = 0;
    if (axisOptions == AxisOptions::Vertical) raw.x = 0;
    // HandleInput changes the input only in the dead zone or beyond the rim, so the raw value has
    // to be stored first.
    input = raw;
    float magnitude = raw.magnitude();
    Vector2 normalised = magnitude > 0 ? Vector2{raw.x / magnitude, raw.y / magnitude} : Vector2{};
    HandleInput(magnitude, normalised, radius);
    if (RectTransform* h = handle.Get())
        h->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2) {
    // The remaining range is not rescaled: with a dead zone of 0.2, a deflection of 0.3 stays 0.3
    // and exactly 0.2 gives zero.
    if (magnitude > deadZone) {
        if (magnitude > 1) input = normalised;
    } else {
        input = {};
    }
}

void Joystick::OnPointerUp(PointerEventData&) {
    input = {};
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition({});
    OnPointerUpEvent.Invoke();
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    if (axisOptions != AxisOptions::Both) return value > 0 ? 1.0f : -1.0f;
    float m = input.magnitude();
    if (m <= 0) return 0;
    // Angle from the up axis, 0..180 degrees.
    float angle = std::acos(std::clamp(input.y / m, -1.0f, 1.0f)) * 57.29578f;
    if (snapAxis == AxisOptions::Horizontal) {
        // Near the vertical, x snaps to 0: input (0.3, 0.9) is about 18 degrees from up, giving
        // (0, 1), while (0.5, 0.5) at 45 degrees gives (1, 1).
        if (angle < 22.5f || angle > 157.5f) return 0;
        return value > 0 ? 1.0f : -1.0f;
    }
    if (angle > 67.5f && angle < 112.5f) return 0;
    return value > 0 ? 1.0f : -1.0f;
}

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screen) const {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    if (!rect) return {};
    rect->SyncChain();
    Vector2 local = rect->ScreenToLocalPoint(screen);
    Vector2 size = rect->size();
    Vector2 pivot = rect->pivot();
    // Moves the origin from the pivot to the centre: with pivot (0, 0) and size 200 by 100, local
    // (100, 50) becomes (0, 0).
    return {local.x - (0.5f - pivot.x) * size.x, local.y - (0.5f - pivot.y) * size.y};
}

}  // namespace Engine::UI
