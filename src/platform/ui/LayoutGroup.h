#pragma once
// Layout groups place their object's direct children (active ones with a rectangle, not ignoring
// layout) inside the rectangle less its padding, in sibling order.
//
// Horizontal and vertical groups line children up with `spacing` between them. Along the line a
// child gets its preferred size when there is room, shrinks towards its minimum when there is
// not, and shares any surplus by flexible size; across it, it takes the free height (or width)
// up to its preferred size, or all of it when flexible. With childControl off for an axis the
// child keeps its own size on that axis; childForceExpand makes every child flexible. Leftover
// space is distributed by childAlignment.
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/ui/LayoutUtility.h"

namespace Engine::UI {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public LayoutBehaviour, public ILayoutElement {
public:
    RectOffset padding;
    Render::TextAnchor childAlignment = Render::TextAnchor::UpperLeft;

    Role role() const override { return Role::GroupController; }
    void HashSettings(LayoutHash& h) const override;

    float GetMinSize(int axis) const override { return totalMin[axis]; }
    float GetPreferredSize(int axis) const override { return totalPreferred[axis]; }
    float GetFlexibleSize(int axis) const override { return totalFlexible[axis]; }

    // The children the last pass laid out.
    const std::vector<RectTransform*>& rectChildren() const { return children; }

protected:
    void CollectChildren();
    // 0 start (left or top), 0.5 middle, 1 end, from childAlignment.
    float AlignmentOnAxis(int axis) const;
    // Offset from the start edge at which content `requiredWithoutPadding` long starts.
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // Pins a child to the top-left and places it `pos` in from the start edge along axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    void SetTotals(int axis, float min, float preferred, float flexible);
    virtual void HashOwnSettings(LayoutHash& h) const = 0;

    std::vector<RectTransform*> children;
    float totalMin[2] = {0, 0};
    float totalPreferred[2] = {0, 0};
    float totalFlexible[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}
    void HashOwnSettings(LayoutHash& h) const override;

private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min, float& preferred,
                    float& flexible) const;
    bool isVertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace Engine::UI
