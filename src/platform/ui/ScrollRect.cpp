/*
 * Moves the content by drag, glide and spring. Everything is measured in the view's local space:
 * ViewBounds and ContentBounds give the two boxes, and CalculateOffset gives the correction
 * between them. Drag handlers place the content directly. LateUpdate then samples the velocity of
 * that movement, and once the drag ends it uses the velocity to glide or spring back. Moves go
 * through SetContentPosition, which locks disabled axes and raises the event.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Engine::UI {

namespace {
// Returns a reference, so the per-axis loops can write through it as well as read.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Resistance when pulling past an edge: the content follows less and less the further it goes,
// never more than one view length.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears viewSize but never reaches it. Pulling 100 past the edge of a 400 view
    // gives (1 - 1 / 1.1375) * 400, about 48.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target that takes about smoothTime to get there.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // No overshoot past the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}
}  // namespace

void ScrollRect::Awake() {
    // View() falls back to this component when no viewport is set.
    RectTransform::Ensure(gameObject());
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = View()->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// Without content this returns the view's own bounds. Otherwise the box is never smaller than the
// view on either axis, which the callers' range and edge arithmetic relies on.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* view = View();
    if (!c) return ViewBounds();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    const Transform* vt = view->transform();
    // World corners brought into the view's space take in the scale and rotation between the two,
    // so the result compares directly with ViewBounds.
    for (const Vector3& w : corners) {
        Vector3 l = vt->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
        b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
    }
    // Content smaller than the view rests at the end its pivot names (a list pivoted at the top
    // stays at the top).
    Bounds v = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float size = At(b.max, a) - At(b.min, a), viewSize = At(v.max, a) - At(v.min, a);
        if (size < viewSize) {
            // Padding goes to the side away from the pivot. Content 300 high in a 400 view with
            // pivot y 1 gets all 100 added below, so its top edge is the one held to the view.
            float excess = viewSize - size;
            At(b.min, a) -= excess * At(pivot, a);
            At(b.max, a) += excess * (1.0f - At(pivot, a));
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Bounds v = ViewBounds(), c = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float min = At(c.min, a) + At(delta, a), max = At(c.max, a) + At(delta, a);
        // With the view at 0..400 and content at 0..1000, a delta of 50 leaves a gap at the low
        // edge and yields -50. The tolerance keeps rounding noise from counting as a gap.
        if (min > At(v.min, a) + 0.001f)
            At(offset, a) = At(v.min, a) - min;
        else if (max < At(v.max, a) - 0.001f)
            At(offset, a) = At(v.max, a) - max;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    // An unchanged position raises no event, so content at rest stays silent.
    if (position == now) return;
    c->SetAnchoredPosition(position);
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 n;
    if (!content) return n;
    Bounds v = ViewBounds(), c = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        float range = (At(c.max, a) - At(c.min, a)) - (At(v.max, a) - At(v.min, a));
        // Content 1000 long in a 400 view has a range of 600; with its low edge 150 below the
        // view's, the value is 0.25. With nothing to scroll the division is skipped and the result
        // is 0 or 1.
        At(n, a) = range > 0.001f ? (At(v.min, a) - At(c.min, a)) / range
                                  : (At(v.min, a) > At(c.min, a) ? 1.0f : 0.0f);
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds v = ViewBounds(), cb = ContentBounds();
    Vector2 pos = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float range = (At(cb.max, a) - At(cb.min, a)) - (At(v.max, a) - At(v.min, a));
        float want = At(v.min, a) - At(value, a) * range;  // where content's min edge should be
        // Shifts by the difference between wanted and present edge, so the content's own anchors
        // and pivot need not be known. Values outside 0..1 are not clamped here; LateUpdate pulls
        // the content back unless movement is Unrestricted.
        At(pos, a) += want - At(cb.min, a);
    }
    SetContentPosition(pos);
    currentVelocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a glide before a drag begins, so old speed does not carry into the new gesture.
    currentVelocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging = true;
    // From the press, not from where the drag threshold was crossed: content stays under the finger.
    pointerStartLocal = View()->ScreenToLocalPoint(e.pressPosition);
    contentStartPosition = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!dragging || !c) return;
    Vector2 local = View()->ScreenToLocalPoint(e.position);
    // Worked out from the drag's start each time rather than added up per event, so rounding and
    // edge corrections do not accumulate.
    Vector2 position = contentStartPosition + (local - pointerStartLocal);
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    // This puts the content exactly at the edge; the Elastic branch then gives back the damped
    // part of the overshoot.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        for (int a = 0; a < 2; ++a)
            if (At(offset, a) != 0)
                At(position, a) -= RubberDelta(At(offset, a), At(v.max, a) - At(v.min, a));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // A zero step would divide by zero in the velocity estimate below.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    Vector2 position = c->anchoredPosition();
    if (!dragging && (offset != Vector2{} || currentVelocity != Vector2{})) {
        for (int a = 0; a < 2; ++a) {
            float& v = At(currentVelocity, a);
            if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                float p = At(position, a);
                // The spring runs even with inertia off, and takes over from gliding on an axis as
                // soon as that axis is past its edge.
                At(position, a) = SmoothDamp(p, p + At(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes slowing independent of frame rate: at 0.135, half a second keeps
                // about 0.37 of the speed, however many frames it spans.
                v *= std::pow(decelerationRate, dt);
                // Decay alone never reaches zero, so speeds under one unit per second are cut off.
                if (std::fabs(v) < 1) v = 0;
                At(position, a) += v * dt;
            } else {
                v = 0;
            }
        }
        // A glide step may have crossed an edge, so the new position is checked again before it is
        // applied.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging && inertia && hasPrevious) {
        Vector2 now = c->anchoredPosition();
        Vector2 fresh = (now - previousPosition) / dt;
        // Blending evens out jerky pointer input: at 60 frames a second each frame moves the
        // velocity a sixth of the way to the latest reading. What remains at release drives the
        // glide.
        currentVelocity = Vector2::Lerp(currentVelocity, fresh, dt * 10);
    }
    // Recorded on frames without a drag too, so a new drag's first reading compares with the frame
    // before it.
    previousPosition = c->anchoredPosition();
    hasPrevious = true;
}

}  // namespace Engine::UI
