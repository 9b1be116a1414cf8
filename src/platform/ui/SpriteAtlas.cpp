/*
 * Builds sprites from distance functions. Small functions return closures giving the distance from
 * a point to a shape; Cell::Layer turns that distance into coverage and blends a paint over float
 * pixels. SpriteCanvas offers these to callers for a single cell. SpriteAtlas hands out cells at
 * once but queues the painting: Add records the sprite and its uv, and image() later runs the
 * queue, bleeds colour outwards and writes bytes into the shared picture.
 */
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"

namespace Engine::UI {

namespace {

// ---- Signed distances in a cell's design space: 0..128 on each axis, y down, negative inside.

using Sdf = std::function<float(Vector2)>;

float Len(Vector2 v) {
    return v.magnitude();
}

// Captures by value, here and in the shapes below, because the closure outlives this call.
Sdf Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Len(p - c) - r; };
}
Sdf Box(Vector2 c, Vector2 half, float radius) {
    return [=](Vector2 p) {
        // Folds the point into one quadrant around the inner box left after taking radius off each
        // side, so rounding stays within `half`. With half.x 40 and radius 10, the middle of the
        // right edge has q.x 10 and distance 10 - 10 = 0.
        Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Sdf Capsule(Vector2 a, Vector2 b, float r) {
    return [=](Vector2 p) {
        Vector2 pa = p - a, ba = b - a;
        // h is the nearest place along the segment, 0 at a and 1 at b. The floor on the divisor
        // lets a equal b, which gives a circle.
        float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-6f));
        return Len(pa - ba * h) - r;
    };
}
// An ellipse, approximately (exact on the axes; good enough for eyes).
Sdf Ellipse(Vector2 c, Vector2 radii) {
    return [=](Vector2 p) {
        Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
        return (Len(q) - 1.0f) * std::min(radii.x, radii.y);
    };
}
// Needs distinct neighbouring points, since each edge's squared length is a divisor. Squared
// distances are compared so that only one root is taken per pixel.
Sdf Polygon(std::vector<Vector2> pts, float rounding = 0) {
    return [pts = std::move(pts), rounding](Vector2 p) {
        float d = Vector2::Dot(p - pts[0], p - pts[0]);
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vector2 e = pts[j] - pts[i], w = p - pts[i];
            Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
            d = std::min(d, Vector2::Dot(b, b));
            // Counts edges crossed by a horizontal line from p; an odd count means inside, so
            // point order does not matter. Using >= at one end and < at the other counts a shared
            // corner once.
            bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
        }
        // Rounding pushes the outline outwards, so the polygon grows by that much, unlike Box.
        return (inside ? -std::sqrt(d) : std::sqrt(d)) - rounding;
    };
}
Sdf Union(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](Vector2 p) {
        // An empty union stays this far from every point and so paints nothing.
        float d = 1e9f;
        for (const Sdf& s : parts) d = std::min(d, s(p));
        return d;
    };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}
Sdf Grow(Sdf s, float by) {
    // A circle of radius 40 grown by 5 measures as one of radius 45; a negative `by` shrinks the
    // shape.
    return [=](Vector2 p) { return s(p) - by; };
}
// ---- Painting into one cell, straight alpha, float precision.

using Paint = std::function<Color(Vector2)>;

Paint Solid(Color c) {
    return [=](Vector2) { return c; };
}
Paint Vertical(Color top, Color bottom, float y0, float y1) {
    // y0 and y1 must differ, as their difference is the divisor.
    return [=](Vector2 p) { return Color::Lerp(top, bottom, (p.y - y0) / (y1 - y0)); };
}

// Addresses one cell inside a larger picture. SpriteCanvas uses it with a buffer of just one cell,
// hence its zero origin.
struct Cell {
    std::vector<float>& px;  // RGBA floats of the whole atlas
    int atlasWidth;
    int x0, y0;

    void Layer(const Sdf& shape, const Paint& paint, float opacity = 1.0f) {
        const int n = SpriteAtlas::CellSize;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples at the pixel's centre. One design unit is one pixel, so distances can
                // serve directly as coverage.
                Vector2 p{x + 0.5f, y + 0.5f};
                float d = shape(p);
                // The edge fades over one pixel: distance 0 gives half coverage, 0.25 gives a
                // quarter, and 0.5 or more gives none.
                float coverage = Mathf::Clamp01(0.5f - d);
                if (coverage <= 0) continue;
                Color c = paint(p);
                float sa = c.a * coverage * opacity;
                float* dst = &px[(size_t(y0 + y) * size_t(atlasWidth) + size_t(x0 + x)) * 4];
                float da = dst[3];
                // Source-over blending. Colours are weighted by alpha and divided by the result
                // because the buffer holds straight alpha; half-opaque paint on an opaque pixel
                // gives alpha 1 and an even mix.
                float outA = sa + da * (1 - sa);
                if (outA <= 0) continue;
                dst[0] = (c.r * sa + dst[0] * da * (1 - sa)) / outA;
                dst[1] = (c.g * sa + dst[1] * da * (1 - sa)) / outA;
                dst[2] = (c.b * sa + dst[2] * da * (1 - sa)) / outA;
                dst[3] = outA;
            }
        }
    }
};

// Gives fully transparent pixels near a shape the average colour of their neighbours and leaves
// their alpha at 0. Texture filtering mixes neighbouring pixels, and would otherwise draw black
// into the edges.
void BleedColour(std::vector<float>& px, int w, int h) {
    std::vector<float> src;
    for (int pass = 0; pass < 3; ++pass) {
        // Reading from a copy limits each pass to one pixel of spread, so three passes reach three
        // pixels whatever the scan direction.
        src = px;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float* d = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                if (src[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] > 0) continue;
                float r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const float* s = &src[(size_t(ny) * size_t(w) + size_t(nx)) * 4];
                        // A transparent neighbour counts only if an earlier pass has coloured it.
                        if (s[3] <= 0 && !(s[0] > 0 || s[1] > 0 || s[2] > 0)) continue;
                        r += s[0];
                        g += s[1];
                        b += s[2];
                        ++n;
                    }
                if (n > 0) {
                    d[0] = r / n;
                    d[1] = g / n;
                    d[2] = b / n;
                }
            }
        }
    }
}

}  // namespace

SpriteAtlas& SpriteAtlas::Default() {
    static SpriteAtlas atlas;
    return atlas;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    for (const Sprite& s : all)
        if (s.name == name) return &s;
    return nullptr;
}

SpriteAtlas::SpriteAtlas() = default;

const Sprite* SpriteAtlas::Add(std::string_view name, const std::function<void(SpriteCanvas&)>& paint) {
    // The name is checked before capacity, so asking again for an existing sprite works even in a
    // full atlas and leaves the revision alone.
    if (const Sprite* existing = Find(name)) return existing;
    if (all.size() >= size_t(Columns * Rows)) {
        Log::Warn("Sprite atlas is full; \"{}\" is not painted", name);
        return nullptr;
    }
    const Sprite* s = TakeCell(name, paint);
    // The revision rises before any pixel exists. That is enough, because image() finishes all
    // queued painting before it returns.
    ++changes;
    return s;
}

const Render::Image& SpriteAtlas::image() const {
    // Four megabytes that a run which never draws need not clear.
    if (picture.empty()) picture = Render::Image(Columns * CellSize, Rows * CellSize, 4);
    // Runs each queued paint once. Anything a paint captured by reference must still be alive at
    // this point, which may be long after Add.
    for (const Unpainted& u : unpainted) PaintCell(u.index, u.paint);
    unpainted.clear();
    return picture;
}

const Sprite* SpriteAtlas::TakeCell(std::string_view name, std::function<void(SpriteCanvas&)> paint) {
    const int index = static_cast<int>(all.size());
    // Index 10 is column 2, row 1: pixel origin 256, 128 and uv origin 0.25, 0.125.
    const int x0 = (index % Columns) * CellSize, y0 = (index / Columns) * CellSize;
    unpainted.push_back({index, std::move(paint)});
    const float w = float(Columns * CellSize), h = float(Rows * CellSize);
    Sprite s;
    s.name = std::string(name);
    s.atlas = this;
    s.uv = {float(x0) / w, float(y0) / h, float(CellSize) / w, float(CellSize) / h};
    s.size = {float(CellSize), float(CellSize)};
    all.push_back(std::move(s));
    // A deque keeps its elements in place when it grows at the end, so this pointer survives later
    // additions.
    return &all.back();
}

void SpriteAtlas::PaintCell(int index, const std::function<void(SpriteCanvas&)>& paint) const {
    const int x0 = (index % Columns) * CellSize, y0 = (index / Columns) * CellSize;
    // A separate buffer for the cell keeps strokes and bled colour from reaching neighbouring
    // sprites, and holds full precision until the final rounding to bytes.
    std::vector<float> px(size_t(CellSize) * size_t(CellSize) * 4, 0.0f);
    SpriteCanvas canvas(px);
    // An empty function is allowed and leaves the cell transparent.
    if (paint) paint(canvas);
    BleedColour(px, CellSize, CellSize);
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x)
            for (int c = 0; c < 4; ++c)
                picture.At(x0 + x, y0 + y)[c] = static_cast<uint8_t>(std::lround(
                    Mathf::Clamp01(px[(size_t(y) * CellSize + size_t(x)) * 4 + size_t(c)]) * 255.0f));
}

// ---- SpriteCanvas

SpriteCanvas::Shape SpriteCanvas::Circle(Vector2 centre, float radius) {
    return UI::Circle(centre, radius);
}
SpriteCanvas::Shape SpriteCanvas::Ellipse(Vector2 centre, Vector2 radii) {
    return UI::Ellipse(centre, radii);
}
SpriteCanvas::Shape SpriteCanvas::Box(Vector2 centre, Vector2 half, float radius) {
    return UI::Box(centre, half, radius);
}
SpriteCanvas::Shape SpriteCanvas::Capsule(Vector2 a, Vector2 b, float radius) {
    return UI::Capsule(a, b, radius);
}
SpriteCanvas::Shape SpriteCanvas::Polygon(std::vector<Vector2> points, float rounding) {
    return UI::Polygon(std::move(points), rounding);
}
SpriteCanvas::Shape SpriteCanvas::Union(std::vector<Shape> parts) {
    return UI::Union(std::move(parts));
}
SpriteCanvas::Shape SpriteCanvas::Intersect(Shape a, Shape b) {
    return UI::Intersect(std::move(a), std::move(b));
}
SpriteCanvas::Shape SpriteCanvas::Grow(Shape s, float by) {
    return UI::Grow(std::move(s), by);
}

void SpriteCanvas::Layer(const Shape& shape, const Paint& paint, float opacity) {
    Cell{px, SpriteAtlas::CellSize, 0, 0}.Layer(shape, paint, opacity);
}

void SpriteCanvas::Fill(const Shape& shape, Color color) {
    Cell{px, SpriteAtlas::CellSize, 0, 0}.Layer(shape, Solid(color));
}

void SpriteCanvas::Fill(const Shape& shape, Color top, Color bottom, float y0, float y1) {
    Cell{px, SpriteAtlas::CellSize, 0, 0}.Layer(shape, Vertical(top, bottom, y0, y1));
}

void SpriteCanvas::Outlined(const Shape& shape, Color top, Color bottom, Color rim, float width) {
    Cell cell{px, SpriteAtlas::CellSize, 0, 0};
    // The rim goes first, so only the part reaching beyond the shape stays visible.
    cell.Layer(UI::Grow(shape, width), Solid(rim));
    // The gradient spans the whole cell, not the shape: one covering y 32 to 96 shows only the
    // middle half of the blend.
    cell.Layer(shape, Vertical(top, bottom, 0, 128));
}

}  // namespace Engine::UI
