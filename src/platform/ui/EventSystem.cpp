/*
 * Turns queued pointer input into handler calls on UI objects. Each pointer that is down has a
 * record, made on press and dropped on release or cancel, which remembers the object pressed, the
 * object that may be dragged and whether a click is still possible. Raycasts pick the topmost
 * object under a point, and the event goes to the nearest ancestor that handles it. Handlers can
 * change the pointer list, so records are looked up again by id after each round of calls instead
 * of being held by reference.
 */
#include "platform/ui/EventSystem.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutUtility.h"

namespace Engine::UI {

namespace {

// Disabled components do not count, so a search for a handler passes over an object whose only
// handler is switched off and goes on to its parent.
template <class I>
bool HasHandler(GameObject* go) {
    for (const auto& c : go->Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

// The nearest object from `go` up that handles I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls `fn` on every enabled handler of I on `go`. A handler that throws is logged and the
// others still run, as with any component callback.
template <class I, class F>
void Execute(GameObject* go, F&& fn) {
    if (!go) return;
    // A handler may destroy the object or add and remove components, so the loop goes by index,
    // reads the size afresh and stops once the Ref is empty.
    Ref<GameObject> alive(go);
    for (size_t i = 0; alive && i < go->Components().size(); ++i) {
        Component* c = go->Components()[i].get();
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || !b->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<I*>(c);
        if (!h) continue;
        try {
            fn(*h);
        } catch (const std::exception& e) {
            Log::Error("UI event in {}: {}", go->name(), e.what());
        }
    }
}

// Finds the frontmost graphic under p in this subtree, or null. An inactive object, a group that
// does not block raycasts, or a mask that p falls outside rules out the node and everything below
// it.
GameObject* RaycastNode(const RectTransform* rt, Vector2 p, bool layerRoot) {
    GameObject* go = rt->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    if (!layerRoot && rt->canvas() && rt->canvas()->overrideSorting) return nullptr;  // its own layer
    rt->SyncPosition();
    if (CanvasGroup* g = rt->group(); g && !g->blocksRaycasts()) return nullptr;
    if (rt->mask() && !rt->rect().Contains(rt->ScreenToLocalPoint(p))) return nullptr;
    const auto& kids = rt->transform()->Children();
    // Children are tried last to first and before the node's own graphic, so a later sibling wins
    // over an earlier one and a child over its parent. A child without a RectTransform is skipped
    // together with its subtree.
    for (size_t i = kids.size(); i-- > 0;) {
        auto* child = kids[i]->gameObject()->GetComponent<RectTransform>();
        if (!child) continue;
        if (GameObject* hit = RaycastNode(child, p, false)) return hit;
    }
    if (Graphic* gr = rt->graphic(); gr && gr->raycastTarget && gr->HitTest(p)) return go;
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem system;
    return system;
}

void EventSystem::Reset() {
    queue.clear();
    dispatching.clear();
    pointers.clear();
}

PointerEventData* EventSystem::Find(int pointerId) {
    for (auto& p : pointers)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

const PointerEventData* EventSystem::Find(int pointerId) const {
    for (auto& p : pointers)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

GameObject* EventSystem::Raycast(Vector2 screen) const {
    const auto& layers = Canvas::Layers();
    // Layers are listed bottom first, so going backwards lets the topmost one with a hit take the
    // pointer.
    for (size_t i = layers.size(); i-- > 0;)
        if (GameObject* hit = RaycastNode(layers[i]->rectTransform(), screen, true)) return hit;
    return nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    const PointerEventData* p = Find(pointerId);
    return p && p->pointerCurrentRaycast;
}

void EventSystem::ProcessQueue() {
    if (queue.empty()) return;
    // Layout is updated before the events run, since the raycasts below test against the
    // rectangles.
    LayoutRebuilder::Update();
    // Handlers may queue more; those wait for the next frame.
    dispatching.swap(queue);
    for (const Queued& q : dispatching) {
        switch (q.kind) {
            case Kind::Down:
                PointerDown(q.pointerId, q.position);
                break;
            case Kind::Move:
                PointerMove(q.pointerId, q.position);
                break;
            case Kind::Up:
                PointerUp(q.pointerId, q.position);
                break;
            case Kind::Cancel:
                PointerCancel(q.pointerId);
                break;
        }
    }
    dispatching.clear();
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    // A second down without an up (a lost release) ends the first press quietly.
    if (Find(pointerId)) Release(pointerId, Find(pointerId)->position, false);
    pointers.push_back({});
    PointerEventData& e = pointers.back();
    e.pointerId = pointerId;
    e.position = e.pressPosition = position;
    e.clickTime = Time::unscaledTime();
    e.eligibleForClick = true;
    GameObject* hit = Raycast(position);
    e.pointerCurrentRaycast = hit;
    e.pointerPressRaycast = hit;
    // Handlers may press more pointers (growing the list): look this one up again after each.
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // An object that handles the press is preferred. Without one, the nearest click handler is
    // remembered, so an object that handles only clicks can still be clicked.
    if (press)
        Execute<IPointerDownHandler>(press,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(*Find(pointerId)); });
    else
        press = FindHandler<IPointerClickHandler>(hit);
    // The record may be gone if a down handler cancelled this pointer; then there is nothing left
    // to fill in.
    if (PointerEventData* p = Find(pointerId)) {
        p->pointerPress = press;
        GameObject* drag = FindHandler<IDragHandler>(hit);
        p->pointerDrag = drag;
        if (drag)
            Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
                h.OnInitializePotentialDrag(*Find(pointerId));
            });
    }
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    PointerEventData* e = Find(pointerId);
    if (!e) return;
    e->delta = position - e->position;
    e->position = position;
    e->pointerCurrentRaycast = Raycast(position);
    GameObject* drag = e->pointerDrag.Get();
    if (!drag) return;
    if (!e->dragging) {
        float moved = (position - e->pressPosition).magnitude();
        // Until the pointer has moved far enough from where it was pressed, the move only updates
        // the record, so a slightly shaky tap can remain a click.
        if (e->useDragThreshold && moved < dragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(*Find(pointerId)); });
        e = Find(pointerId);
        if (!e) return;
        e->dragging = true;
    }
    GameObject* press = e->pointerPress.Get();
    // Once a drag is under way, a different object that held the press gets its up event early and
    // loses the click. A button inside a draggable list springs back this way when the list starts
    // to move. Clearing pointerPress first keeps the final release from sending a second up.
    if (press && press != drag) {
        e->pointerPress.Reset();
        e->eligibleForClick = false;
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(*Find(pointerId)); });
    }
    if (Find(pointerId)) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(*Find(pointerId)); });
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    PointerEventData* e = Find(pointerId);
    if (!e) return;
    // A release at a new position counts as a move first, so the drag handler sees the last
    // stretch and a quick swipe can still pass the threshold.
    if (position != e->position) PointerMove(pointerId, position);
    Release(pointerId, position, true);
}

void EventSystem::PointerCancel(int pointerId) {
    if (PointerEventData* e = Find(pointerId)) Release(pointerId, e->position, false);
}

void EventSystem::CancelAll() {
    // Release handlers may press or release pointers themselves: work from a copy of the ids.
    std::vector<int> ids;
    ids.reserve(pointers.size());
    for (const PointerEventData& p : pointers) ids.push_back(p.pointerId);
    // Ids that a handler has already released are not found and do nothing.
    for (int id : ids) PointerCancel(id);
}

// Ends a pointer in a fixed order: up, then click, then end of drag, and only then is the record
// dropped, so the handlers can still read it. With click false, as for a cancel, the up and end of
// drag still go out, so nothing stays pressed.
void EventSystem::Release(int pointerId, Vector2 position, bool click) {
    PointerEventData* e = Find(pointerId);
    if (!e) return;
    // Copy what we need: handlers may press or release other pointers, moving the list.
    Ref<GameObject> press = e->pointerPress, drag = e->pointerDrag;
    bool dragging = e->dragging, eligible = e->eligibleForClick;
    GameObject* over = Raycast(position);
    e->pointerCurrentRaycast = over;
    if (press)
        Execute<IPointerUpHandler>(press.Get(), [&](IPointerUpHandler& h) {
            if (auto* p = Find(pointerId)) h.OnPointerUp(*p);
        });
    // The click needs the release point to lead to the same handler as the press, not to the same
    // graphic: pressing a button's label and releasing on its background still counts.
    if (click && press && eligible && FindHandler<IPointerClickHandler>(over) == press.Get())
        Execute<IPointerClickHandler>(press.Get(), [&](IPointerClickHandler& h) {
            if (auto* p = Find(pointerId)) h.OnPointerClick(*p);
        });
    if (drag && dragging)
        Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) {
            if (auto* p = Find(pointerId)) h.OnEndDrag(*p);
        });
    Forget(pointerId);
}

void EventSystem::Forget(int pointerId) {
    for (size_t i = 0; i < pointers.size(); ++i)
        if (pointers[i].pointerId == pointerId) {
            // Erasing shifts the later records down, so pointers and references into the list must
            // not be used after this.
            pointers.erase(pointers.begin() + static_cast<long>(i));
            return;
        }
}

}  // namespace Engine::UI
