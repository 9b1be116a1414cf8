/*
 * Feeds the settings of both components into the layout hash, and lets the fitter set its own
 * rectangle to the minimum or preferred size measured for it, one axis at a time.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/GameObject.h"

namespace Engine::UI {

void LayoutElement::HashSettings(LayoutHash& h) const {
    for (float v : {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight})
        h.Mix(v);
    h.Mix(ignoreLayout);
}

void ContentSizeFitter::HashSettings(LayoutHash& h) const {
    h.Mix(static_cast<int>(horizontalFit));
    h.Mix(static_cast<int>(verticalFit));
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = rectTransform();
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    // The cast relies on Axis numbering horizontal as 0 and vertical as 1.
    rt->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
}

}  // namespace Engine::UI
