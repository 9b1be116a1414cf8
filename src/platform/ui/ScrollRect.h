#pragma once
// A scroll view: dragging moves `content` inside `viewport` (which clips it with a RectMask2D).
// Content stays within the viewport's bounds: Clamped stops at the edges, Elastic lets it pull
// past them with growing resistance and springs back over `elasticity` seconds, Unrestricted
// lets it go. With inertia, content keeps gliding after a flick and slows by decelerationRate
// (the share of velocity kept per second). Scrolling runs on unscaled time.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Raised with the normalized position whenever the content moves.
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return currentVelocity; }
    void SetVelocity(Vector2 v) { currentVelocity = v; }
    void StopMovement() { currentVelocity = {}; }
    bool isDragging() const { return dragging; }

    // 0..1 per axis: 0 shows the left / bottom end of the content, 1 the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Awake() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far content moved by `delta` must move back to sit within the view.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);

    bool dragging = false;
    Vector2 pointerStartLocal;
    Vector2 contentStartPosition;
    Vector2 currentVelocity;
    Vector2 previousPosition;
    bool hasPrevious = false;
};

}  // namespace Engine::UI
