#pragma once
// LayoutElement overrides the sizes an object reports to layout groups (or takes it out of its
// group's layout altogether); ContentSizeFitter makes an object's own rectangle as big as its
// content wants (a text's words, a group's children).
#include "platform/ui/LayoutUtility.h"

namespace Engine::UI {

class LayoutElement : public LayoutBehaviour, public ILayoutElement {
public:
    // Negative: no opinion (the object's other layout elements decide).
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;

    float GetMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float GetPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float GetFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int layoutPriority() const override { return 1; }
    bool ignoresLayout() const override { return ignoreLayout; }
    void HashSettings(LayoutHash& h) const override;
};

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public LayoutBehaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    Role role() const override { return Role::SelfController; }
    void HashSettings(LayoutHash& h) const override;
    void SetLayout(int axis) override;
};

}  // namespace Engine::UI
