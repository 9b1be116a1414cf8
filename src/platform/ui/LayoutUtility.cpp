/*
 * Answers size questions about an object from the layout elements attached to its rectangle, and
 * runs the layout pass. Layout components enter a shared list while enabled, and those that are
 * layout elements also attach to their object's rectangle, where the size queries find them.
 * Update compares a hash of that list and the rectangles' layout version with what the last pass
 * left; on a difference it sorts the groups and fitters by depth and drives them one axis at a
 * time.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>
#include <bit>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Engine::UI {

namespace {
enum class Property { Min, Preferred, Flexible };

float Query(const RectTransform* rt, int axis, Property prop) {
    if (!rt) return 0;
    float best = -1;
    int bestPriority = 0;
    bool any = false;
    for (int i = 0; i < rt->layoutElementCount(); ++i) {
        const ILayoutElement* e = rt->layoutElement(i);
        float v = prop == Property::Min         ? e->GetMinSize(axis)
                  : prop == Property::Preferred ? e->GetPreferredSize(axis)
                                                : e->GetFlexibleSize(axis);
        // A negative answer drops out before priorities are compared, so a high-priority element
        // without an opinion does not hide a lower one. On equal priority the larger value wins:
        // 40 and 60 at priority 0 give 60, but 20 at priority 1 beats both.
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (!any || p > bestPriority) {
            best = v;
            bestPriority = p;
            any = true;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return std::max(best, 0.0f);
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return Query(rt, axis, Property::Min);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    return std::max(Query(rt, axis, Property::Min), Query(rt, axis, Property::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return Query(rt, axis, Property::Flexible);
}

void LayoutHash::Mix(float f) {
    // Hashes the exact bits, so even a tiny change counts. The widening cast selects the 64-bit
    // overload; a plain uint32_t would be ambiguous among the overloads.
    Mix(static_cast<uint64_t>(std::bit_cast<uint32_t>(f)));
}

RectTransform* LayoutBehaviour::rectTransform() const {
    if (!rect) rect = RectTransform::Ensure(gameObject());
    return rect;
}

void LayoutBehaviour::Awake() {
    rectTransform();
}

void LayoutBehaviour::OnEnable() {
    enabled.push_back(this);
    if (auto* e = dynamic_cast<ILayoutElement*>(this)) rectTransform()->AttachLayoutElement(e);
    RectTransform::MarkLayoutDirty();
}

void LayoutBehaviour::OnDisable() {
    std::erase(enabled, this);
    if (auto* e = dynamic_cast<ILayoutElement*>(this)) rectTransform()->DetachLayoutElement(e);
    RectTransform::MarkLayoutDirty();
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    for (int i = 0; i < rt->layoutElementCount(); ++i)
        if (rt->layoutElement(i)->ignoresLayout()) return true;
    return false;
}

void LayoutRebuilder::Update() {
    // Runs ahead of the check, so a layout version moved here is noticed in this same call.
    for (Canvas* c : Canvas::All()) c->FitToScreen();
    LayoutHash h;
    for (const LayoutBehaviour* b : LayoutBehaviour::Enabled()) {
        // Mixing the address in makes enabling, disabling or reordering components change the hash
        // even when their settings are equal.
        h.Mix(static_cast<const void*>(b));
        b->HashSettings(h);
    }
    if (!forced && h.value == lastHash && RectTransform::LayoutVersion() == lastVersion) return;
    forced = false;
    ++passes;

    controllers.clear();
    for (LayoutBehaviour* b : LayoutBehaviour::Enabled()) {
        if (b->role() == LayoutBehaviour::Role::Element) continue;
        int depth = 0;
        for (Transform* t = b->transform()->parent(); t; t = t->parent()) ++depth;
        controllers.push_back({b, depth});
    }
    // Parents before children; on one object the fitter sizes the rectangle before the group
    // fills it. Insertion sort: stable and allocation-free.
    auto before = [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.component->role() == LayoutBehaviour::Role::SelfController &&
               b.component->role() == LayoutBehaviour::Role::GroupController;
    };
    for (size_t i = 1; i < controllers.size(); ++i) {
        Entry e = controllers[i];
        size_t j = i;
        while (j > 0 && before(e, controllers[j - 1])) {
            controllers[j] = controllers[j - 1];
            --j;
        }
        controllers[j] = e;
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Walks the sorted list backwards, so children have their totals ready before their
        // parent's group reads them.
        for (size_t i = controllers.size(); i-- > 0;) controllers[i].component->CalculateLayoutInput(axis);
        for (Entry& e : controllers) e.component->SetLayout(axis);
    }
    // What the pass itself wrote is the new clean state.
    lastVersion = RectTransform::LayoutVersion();
    // Hashed again because SetLayout may have changed something the hash covers; keeping the
    // earlier value could set off another pass next frame.
    LayoutHash after;
    for (const LayoutBehaviour* b : LayoutBehaviour::Enabled()) {
        after.Mix(static_cast<const void*>(b));
        b->HashSettings(after);
    }
    lastHash = after.value;
}

}  // namespace Engine::UI
