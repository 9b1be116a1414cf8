/*
 * Measures and draws a run of text, keeping the measurements between calls. Setters that affect
 * size go through Changed(), which drops the kept width, height and fitted size and asks for a new
 * layout. The const getters then measure again when next asked. Draw turns the effective size into
 * screen scale and adds one text item to the frame.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/ui/Fonts.h"

namespace Engine::UI {

void Text::Changed() {
    // A new setting that affects measuring must end up here too, or the getters go on returning
    // old sizes.
    widthValid = heightValid = fitValid = false;
    RectTransform::MarkLayoutDirty();
}

void Text::SetText(std::string_view value) {
    // Setting the same text each frame costs only this comparison and causes no layout.
    if (value == content) return;
    content.assign(value);
    Changed();
}

void Text::SetFontSize(float value) {
    if (value == size) return;
    size = value;
    Changed();
}

void Text::SetFontStyle(FontStyle value) {
    if (value == style) return;
    style = value;
    Changed();
}

void Text::SetWrap(bool value) {
    if (value == wrapLines) return;
    wrapLines = value;
    Changed();
}

void Text::SetLineSpacing(float value) {
    if (value == spacing) return;
    spacing = value;
    Changed();
}

void Text::SetBestFit(bool enabled, float minSize, float maxSize) {
    if (enabled == fit && minSize == fitMin && maxSize == fitMax) return;
    fit = enabled;
    // Swapped bounds are put in order, and the smallest size is held at 1 or more.
    fitMin = std::max(1.0f, std::min(minSize, maxSize));
    fitMax = std::max(minSize, maxSize);
    Changed();
}

Render::TextLayoutParams Text::Params(float fontSizeValue, float boxWidth) const {
    Render::TextLayoutParams p;
    p.box = {0, 0, boxWidth, 0};
    p.size = fontSizeValue;
    p.style = style;
    p.anchor = alignment;
    p.wrap = wrapLines;
    p.lineSpacing = spacing;
    return p;
}

float Text::EffectiveFontSize() const {
    if (!fit) return size;
    Vector2 box = rectTransform()->size();
    // The fit depends on both width and height of the box, so a change in either forces a new
    // search.
    if (fitValid && box == fitForSize) return fitSize;
    // The largest whole size that fits, by bisection (measured size grows with the font size).
    const Render::FontSet& fonts = Fonts();
    auto fits = [&](float s) {
        Render::TextSize m = fonts.Measure(content, Params(s, box.x));
        return m.width <= box.x + 0.01f && m.height <= box.y + 0.01f;
    };
    int lo = static_cast<int>(std::ceil(fitMin)), hi = static_cast<int>(std::floor(fitMax));
    // If nothing fits, the lower bound is used and the text overflows.
    int best = lo;
    while (lo <= hi) {
        // From 10..40 with 30 the largest that fits, it tries 25, 33, 29, 31 and 30.
        int mid = (lo + hi) / 2;
        if (fits(static_cast<float>(mid))) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fitSize = static_cast<float>(best);
    fitForSize = box;
    fitValid = true;
    return fitSize;
}

float Text::preferredWidth() const {
    if (!widthValid) {
        Render::TextLayoutParams p = Params(size, 0);
        // Wrapping is turned off so the width does not depend on the present box, which layout may
        // itself derive from this value.
        p.wrap = false;
        cachedWidth = Fonts().Measure(content, p).width;
        widthValid = true;
    }
    return cachedWidth;
}

float Text::preferredHeight() const {
    // Only wrapped text depends on the width; a fixed 0 otherwise keeps the cached height good
    // when the box is resized.
    float width = wrapLines ? rectTransform()->size().x : 0;
    if (!heightValid || width != heightForWidth) {
        if (content.empty()) {
            // Empty text still asks for one line, so its box does not collapse.
            cachedHeight = Fonts().LineHeight(size, style) * spacing;
        } else {
            cachedHeight = Fonts().Measure(content, Params(size, width)).height;
        }
        heightForWidth = width;
        heightValid = true;
    }
    return cachedHeight;
}

void Text::Draw(Render::RenderFrame& frame, const ScreenGeometry& g, float alpha) const {
    Color c = DrawColor();
    c.a *= alpha;
    if (c.a <= 0 || content.empty()) return;
    float unit = g.scale.y;
    // Font size and outline are both scaled by g.scale.y, which keeps their proportion at any
    // canvas scale.
    Render::TextLayoutParams p = Params(EffectiveFontSize() * unit, g.size.x);
    p.box = g.AxisAligned();
    Render::UiItem& item = frame.AddText(content, p, c);
    item.outlineWidth = outlineWidth * unit;
    Color oc = outlineColor;
    // The outline has its own colour, so the tint's alpha is applied here to make it fade together
    // with the letters.
    oc.a *= alpha * tint.a;
    item.outlineColor = oc;
}

}  // namespace Engine::UI
