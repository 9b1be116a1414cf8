#pragma once
// A run of text on a canvas, laid out in its rectangle by alignment, optionally wrapped at
// spaces and outlined. Preferred sizes come from the font's measurement (headless too), so
// layout groups and size fitters can fit boxes to their words. Best fit shrinks the font size
// (between two bounds) until the text fits its rectangle.
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutUtility.h"

namespace Engine::UI {

using Render::FontStyle;
using Render::TextAnchor;

class Text : public Graphic, public ILayoutElement {
public:
    // Read when drawn.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color outlineColor = Color::Hex(0x2B2D42);
    float outlineWidth = 0;  // canvas units

    const std::string& text() const { return content; }
    void SetText(std::string_view value);
    float fontSize() const { return size; }
    void SetFontSize(float value);
    FontStyle fontStyle() const { return style; }
    void SetFontStyle(FontStyle value);
    bool wrap() const { return wrapLines; }
    void SetWrap(bool value);
    float lineSpacing() const { return spacing; }
    void SetLineSpacing(float value);
    bool bestFit() const { return fit; }
    // With best fit the size is the largest whole size in [minSize, maxSize] that fits.
    void SetBestFit(bool enabled, float minSize = 10, float maxSize = 40);

    // The font size it is drawn at (best fit applied), canvas units.
    float EffectiveFontSize() const;
    // The size the whole text needs: unwrapped width; height at the current width when wrapping.
    float preferredWidth() const;
    float preferredHeight() const;

    void Draw(Render::RenderFrame& frame, const ScreenGeometry& g, float alpha) const override;

    float GetMinSize(int axis) const override { return 0; }
    float GetPreferredSize(int axis) const override {
        return axis == 0 ? preferredWidth() : preferredHeight();
    }

private:
    void Changed();
    Render::TextLayoutParams Params(float fontSizeValue, float boxWidth) const;

    std::string content;
    float size = 32;
    FontStyle style = FontStyle::Bold;
    bool wrapLines = false;
    float spacing = 1;
    bool fit = false;
    float fitMin = 10, fitMax = 40;

    // Measurements, kept until the text or its settings change (or the width, where it matters).
    mutable bool widthValid = false;
    mutable float cachedWidth = 0;
    mutable bool heightValid = false;
    mutable float cachedHeight = 0, heightForWidth = 0;
    mutable bool fitValid = false;
    mutable float fitSize = 0;
    mutable Vector2 fitForSize;
};

}  // namespace Engine::UI
