#pragma once
// Pointer input for the UI. Each pointer (the mouse is pointer 0, fingers 1, 2, ...) is tracked
// on its own, so several fingers can press, drag and release different widgets at once.
//
// A press goes to the topmost raycast target under the pointer: canvases by sorting order, then
// hierarchy order within a canvas (later siblings on top, children above their parent), skipping
// inactive objects, disabled graphics, graphics with raycastTarget off, subtrees whose canvas
// group does not block raycasts, and points outside a mask. Events then climb from the hit
// object to the nearest object with an enabled handler for them:
//   down   -> IPointerDownHandler (that object, or else the nearest click handler, is "pressed");
//             IInitializePotentialDragHandler on the nearest drag handler;
//   move   -> once past dragThreshold from the press, IBeginDragHandler, then IDragHandler on
//             every move. A drag taken by something other than the pressed object releases the
//             press (IPointerUpHandler) and no click follows: dragging a list does not press
//             its buttons;
//   up     -> IPointerUpHandler on the pressed object; IPointerClickHandler when the release is
//             over the same click handler that was pressed; IEndDragHandler if dragging.
// Device events are queued by the front end and dispatched in the frame's input phase; tests
// and the autoplayer may dispatch at once.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine::UI {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;  // since the previous event of this pointer
    Vector2 pressPosition;
    float clickTime = 0;                    // unscaled time of the press
    Ref<GameObject> pointerCurrentRaycast;  // what is under the pointer now
    Ref<GameObject> pointerPressRaycast;    // what was under it at the press
    Ref<GameObject> pointerPress;           // receives up and click
    Ref<GameObject> pointerDrag;            // receives the drag events
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // an initialise-drag handler may turn it off
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem {
public:
    static EventSystem& Current();

    // Pixels a pointer moves from its press before a drag begins.
    float dragThreshold = 10;

    // Device events (screen pixels, origin bottom-left), dispatched in the next input phase.
    void QueuePointerDown(int pointerId, Vector2 position) {
        queue.push_back({Kind::Down, pointerId, position});
    }
    void QueuePointerMove(int pointerId, Vector2 position) {
        queue.push_back({Kind::Move, pointerId, position});
    }
    void QueuePointerUp(int pointerId, Vector2 position) { queue.push_back({Kind::Up, pointerId, position}); }
    // A pointer that went away without a release (focus lost): no click.
    void QueuePointerCancel(int pointerId) { queue.push_back({Kind::Cancel, pointerId, {}}); }
    // The input phase: lays the UI out if needed, then dispatches the queue in order.
    void ProcessQueue();

    // Immediate dispatch.
    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    void PointerCancel(int pointerId);
    // Cancels every pointer that is down (no clicks), e.g. when something covers the screen.
    void CancelAll();

    // Whether the pointer is down over a UI raycast target.
    bool IsPointerOverUI(int pointerId) const;
    bool IsPointerDown(int pointerId) const { return Find(pointerId) != nullptr; }
    // Null when that pointer is not down.
    const PointerEventData* Pointer(int pointerId) const { return Find(pointerId); }

    // The topmost raycast target under a screen point, or null.
    GameObject* Raycast(Vector2 screen) const;

    // Forgets every pointer and queued event (engine reset).
    void Reset();

private:
    enum class Kind : uint8_t { Down, Move, Up, Cancel };
    struct Queued {
        Kind kind;
        int pointerId;
        Vector2 position;
    };
    PointerEventData* Find(int pointerId);
    const PointerEventData* Find(int pointerId) const;
    void Release(int pointerId, Vector2 position, bool click);
    void Forget(int pointerId);

    std::vector<Queued> queue, dispatching;
    std::vector<PointerEventData> pointers;
};

}  // namespace Engine::UI
