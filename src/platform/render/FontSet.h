#pragma once
// The game's two faces (DejaVu Sans regular and bold) with everything text needs: metrics for UI
// layout, line breaking, glyph placement, and one signed-distance-field glyph atlas that draws
// crisp text and outlines at any size. All of it works without a window; the renderer only
// uploads the atlas.
//
// Sizes are em sizes in pixels. Layout output is in the UI's pixel space (origin bottom-left).
// Characters outside the built set (Latin-1 plus a few symbols) draw as '?'.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"

namespace Engine::Render {

struct GlyphQuad {
    Rect screen;  // pixels
    Rect uv;      // atlas part, x and y from the top-left, 0..1
};

struct TextSize {
    float width = 0;   // widest line
    float height = 0;  // line count times the line advance
    int lines = 0;
};

class FontSet {
public:
    // Size in pixels of an em in the atlas, and the distance (in atlas pixels) the field spans on
    // each side of a glyph's edge. Outlines wider than that, scaled to the text size, are capped.
    static constexpr float AtlasEmSize = 48.0f;
    static constexpr int SdfPadding = 8;

    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Debian's fonts-dejavu-core location.
    static std::string DefaultDirectory();
    // Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory`; false with a log line when a
    // face is missing or unreadable.
    bool Load(const std::string& directory = DefaultDirectory());
    bool IsLoaded() const;

    float LineHeight(float size, FontStyle style) const;  // baseline to baseline
    float Ascent(float size, FontStyle style) const;      // above the baseline
    float Descent(float size, FontStyle style) const;     // below the baseline (positive)
    // Width of the widest line, without wrapping.
    float MeasureWidth(std::string_view text, float size, FontStyle style) const;
    // The size of the laid-out block: with wrap, lines are broken to box.width.
    TextSize Measure(std::string_view text, const TextLayoutParams& params) const;
    // Appends the glyph quads of `text` laid out by `params` to `out`; returns the block size.
    TextSize Layout(std::string_view text, const TextLayoutParams& params, std::vector<GlyphQuad>& out) const;

    // The distance-field atlas (one channel, 128 on a glyph's edge), rasterised on first use.
    const Image& Atlas() const;
    // Screen pixels per atlas pixel for text of `size`: scales the field's distances.
    static float ScaleFor(float size) { return size / AtlasEmSize; }

private:
    struct Face;
    struct Line {
        size_t begin, end;  // byte range of the line's characters
        float width;        // em units
    };
    const Face& FaceOf(FontStyle style) const;
    void BreakLines(std::string_view text, const Face& face, float maxWidthEm, bool wrap) const;

    std::unique_ptr<Face> faces[2];
    mutable std::vector<Line> lines;  // scratch of the last layout, reused to avoid allocation
    mutable Image atlas;
    mutable bool atlasBuilt = false;
    int atlasWidth = 0, atlasHeight = 0;
};

}  // namespace Engine::Render
