/*
 * Holds the shared machinery of layout groups and the row and column layout built on it. For each
 * axis, CalculateLayoutInput sums up the children's sizes into totals, and SetLayout later divides
 * the group's actual size using those totals. The child list is collected in the horizontal input
 * pass and reused by the rest, so that pass has to come first. Positions are measured from the
 * left or top edge and converted to anchored positions when a child is placed.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Engine::UI {

namespace {
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Put(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

void LayoutGroup::HashSettings(LayoutHash& h) const {
    h.Mix(padding.left);
    h.Mix(padding.right);
    h.Mix(padding.top);
    h.Mix(padding.bottom);
    h.Mix(static_cast<int>(childAlignment));
    HashOwnSettings(h);
    // Children coming, going, moving or (de)activating re-lay the group.
    for (const Transform* c : transform()->Children()) {
        h.Mix(static_cast<const void*>(c));
        h.Mix(c->gameObject()->activeSelf());
    }
}

void LayoutGroup::CollectChildren() {
    children.clear();
    for (Transform* c : transform()->Children()) {
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
        children.push_back(rt);
    }
}

// Reads the alignment as a three by three table, row by row: value 5 gives 1 across (right) and
// 0.5 down (middle).
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Get(rectTransform()->size(), axis);
    // In a width of 300 with padding 10 on each side and content of 200, the surplus is 80, so
    // centred content starts at 10 + 40 = 50. A negative surplus makes centred content overflow
    // evenly on both sides.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Vector2 amin = child->anchorMin(), amax = child->anchorMax(), sd = child->sizeDelta();
    // Both anchors go to the left or top edge, which makes the size delta the child's size and
    // gives positions a fixed origin.
    float edge = axis == 0 ? 0.0f : 1.0f;
    Put(amin, axis, edge);
    Put(amax, axis, edge);
    Put(sd, axis, size);
    child->SetAnchors(amin, amax);
    child->SetSizeDelta(sd);
    Vector2 p = child->anchoredPosition();
    float pv = Get(child->pivot(), axis);
    // Positions run down from the top while y runs up, hence the signs: position 10, size 100 and
    // pivot 0.5 give 60 on x and -60 on y.
    Put(p, axis, axis == 0 ? pos + size * pv : -pos - size * (1.0f - pv));
    child->SetAnchoredPosition(p);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Get(child->sizeDelta(), axis));
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin[axis] = min;
    // Keeps preferred at or above minimum, so SetLayout's interpolation range cannot be negative.
    totalPreferred[axis] = std::max(min, preferred);
    totalFlexible[axis] = flexible;
}

void HorizontalOrVerticalLayoutGroup::HashOwnSettings(LayoutHash& h) const {
    h.Mix(spacing);
    h.Mix(childControlWidth);
    h.Mix(childControlHeight);
    h.Mix(childForceExpandWidth);
    h.Mix(childForceExpandHeight);
}

// A child whose size is not controlled reports its current size as both minimum and preferred, so
// it neither shrinks nor stretches. Forced expansion still gives it a flexible share, which widens
// its slot rather than the child.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = preferred = Get(child->sizeDelta(), axis);
        flexible = 0;
    }
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when this axis is perpendicular to the stacking direction: axis 0 for a vertical group,
    // axis 1 for a horizontal one.
    bool across = isVertical != (axis == 1);
    float tMin = pad, tPref = pad, tFlex = 0;
    for (RectTransform* child : children) {
        float min, pref, flex;
        ChildSizes(child, axis, control, expand, min, pref, flex);
        if (across) {
            // Across the stack, children overlap in extent, so the largest one decides; along it
            // their sizes add up.
            tMin = std::max(min + pad, tMin);
            tPref = std::max(pref + pad, tPref);
            tFlex = std::max(flex, tFlex);
        } else {
            tMin += min + spacing;
            tPref += pref + spacing;
            tFlex += flex;
        }
    }
    if (!across && !children.empty()) {
        // Each child added a gap, one too many: two children of 50 with spacing 10 and padding 20
        // total 20 + 60 + 60 - 10 = 130.
        tMin -= spacing;
        tPref -= spacing;
    }
    SetTotals(axis, tMin, tPref, tFlex);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    float size = Get(rectTransform()->size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool across = isVertical != (axis == 1);
    if (across) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min, pref, flex;
            ChildSizes(child, axis, control, expand, min, pref, flex);
            // With size 200 and inner 180, a child preferring 120 gets 120, or 180 if it is
            // flexible. Its minimum wins even when that overflows the inner size.
            float required = std::max(min, std::min(inner, flex > 0 ? size : pref));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned in its slot: 100 in a slot of 180,
                // centred, is shifted by 40.
                float offsetInCell = (required - Get(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    float surplus = size - totalPreferred[axis];
    if (surplus > 0) {
        // With nothing flexible to absorb the surplus, the children are aligned as one block.
        // StartOffset adds the padding itself, so it is taken off the total here.
        if (totalFlexible[axis] == 0)
            pos = StartOffset(axis,
                              totalPreferred[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexMultiplier = surplus / totalFlexible[axis];
    }
    // Between the minimum and preferred totals, every child shrinks by the same share.
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise totals of 100 and 200 in a size of 150 give
    // 0.5, halfway for each child; below the minimum the result is 0 and the children overflow.
    if (totalMin[axis] != totalPreferred[axis])
        minMaxLerp = Mathf::Clamp01((size - totalMin[axis]) / (totalPreferred[axis] - totalMin[axis]));
    for (RectTransform* child : children) {
        float min, pref, flex;
        ChildSizes(child, axis, control, expand, min, pref, flex);
        // At most one part departs from the plain sizes: a surplus has the interpolation at its
        // upper end or totals that are equal, and a shortage leaves the multiplier at 0.
        float childSize = Mathf::LerpUnclamped(min, pref, minMaxLerp) + flex * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Get(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the slot rather than the child's own size, so children that keep their size
        // still start from evenly computed slots.
        pos += childSize + spacing;
    }
}

}  // namespace Engine::UI
