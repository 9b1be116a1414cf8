#pragma once
// An on-screen joystick: a round background with a handle that follows the finger inside it.
// Input() is the deflection, each axis -1..1, after the dead zone and axis options; the handle
// sits at Input() x radius x handleRange. Subclasses change how the deflection is turned into
// input through HandleInput (a dynamic joystick drags its background along).
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

class Canvas;

enum class AxisOptions : uint8_t { Both, Horizontal, Vertical };

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;

    Event<> OnPointerDownEvent;
    Event<> OnPointerUpEvent;
    Event<> OnDragEvent;

    Vector2 Input() const { return input; }
    float Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
    float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
    // Snaps one axis to -1, 0 or 1 by the direction of the whole input (eight directions).
    float SnapFloat(float value, AxisOptions snapAxis) const;

    // Centres the handle on the background.
    virtual void SetUp();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    // A screen point as an anchored position of a child anchored at this widget's centre.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screen) const;

protected:
    // The deflection's magnitude, its direction and the background's radius in canvas units.
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius);
    // Computes the input from a screen point without raising the drag callbacks.
    void ProcessDrag(Vector2 screen);

    Vector2 input;
};

}  // namespace Engine::UI
