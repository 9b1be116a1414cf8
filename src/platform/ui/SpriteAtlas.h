#pragma once
// Sprites without asset files: one RGBA atlas picture whose cells are painted from shapes at run
// time. The front end uploads it and tells the atlas its texture, and images draw their sprite's
// part of it. The game paints its pictures into free cells with Add; each addition bumps the
// revision, and the front end uploads the picture again when the revision it holds is old.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"

namespace Engine::UI {

class SpriteAtlas;

struct Sprite {
    std::string name;
    const SpriteAtlas* atlas = nullptr;
    Render::Rect uv;  // part of the atlas: x, y from the top-left, 0..1
    Vector2 size;     // native size in pixels
};

// Drawing into one cell: a design space of 128 x 128 units, y pointing down. Shapes are signed
// distances (negative inside); layers blend over what is already painted, with smooth edges.
class SpriteCanvas {
public:
    using Shape = std::function<float(Vector2)>;
    using Paint = std::function<Color(Vector2)>;
    static Shape Circle(Vector2 centre, float radius);
    static Shape Ellipse(Vector2 centre, Vector2 radii);
    // A box of half size `half` with corners rounded by `radius`.
    static Shape Box(Vector2 centre, Vector2 half, float radius = 0);
    static Shape Capsule(Vector2 a, Vector2 b, float radius);
    static Shape Polygon(std::vector<Vector2> points, float rounding = 0);
    static Shape Union(std::vector<Shape> parts);
    static Shape Intersect(Shape a, Shape b);
    static Shape Grow(Shape s, float by);

    // Blends `paint` over the cell inside `shape`, smoothly at its edge, at `opacity`.
    void Layer(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void Fill(const Shape& shape, Color color);
    // A vertical gradient from `top` at y0 to `bottom` at y1.
    void Fill(const Shape& shape, Color top, Color bottom, float y0 = 0, float y1 = 128);
    // The shape over a rim `width` wide in `rim`: the look of the game's icons.
    void Outlined(const Shape& shape, Color top, Color bottom, Color rim, float width = 5);

    explicit SpriteCanvas(std::vector<float>& rgba) : px(rgba) {}
    std::vector<float>& pixels() { return px; }

private:
    std::vector<float>& px;  // CellSize x CellSize straight-alpha RGBA floats
};

class SpriteAtlas {
public:
    // Cell size of one sprite in the atlas, in pixels.
    static constexpr int CellSize = 128;
    static constexpr int Columns = 8;
    static constexpr int Rows = 8;

    // The shared atlas, empty until the game adds its pictures.
    static SpriteAtlas& Default();

    // The picture, with every sprite added so far painted in (painting waits for this first read,
    // so runs that never draw never paint).
    const Render::Image& image() const;
    // Null when there is no sprite of that name.
    const Sprite* Find(std::string_view name) const;
    const std::deque<Sprite>& sprites() const { return all; }

    // Gives a new sprite a free cell and returns it (pointers stay valid for the atlas's life);
    // `paint` runs when image() is next read. An existing name returns the existing sprite unpainted; a full
    // atlas returns null.
    const Sprite* Add(std::string_view name, const std::function<void(SpriteCanvas&)>& paint);
    // Bumped by every Add: the picture the front end uploaded is stale when its revision differs.
    int revision() const { return changes; }

    // The renderer's texture of the atlas (0, plain white, until the front end uploads it).
    Render::TextureId texture() const { return textureId; }
    void SetTexture(Render::TextureId id) { textureId = id; }

private:
    SpriteAtlas();
    // Takes the next free cell (row by row from the top-left) and records the sprite.
    const Sprite* TakeCell(std::string_view name, std::function<void(SpriteCanvas&)> paint);
    void PaintCell(int index, const std::function<void(SpriteCanvas&)>& paint) const;
    struct Unpainted {
        int index;
        std::function<void(SpriteCanvas&)> paint;
    };
    mutable Render::Image picture;
    mutable std::vector<Unpainted> unpainted;
    std::deque<Sprite> all;
    Render::TextureId textureId = 0;
    int changes = 0;
};

}  // namespace Engine::UI
