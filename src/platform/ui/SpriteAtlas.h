#pragma once
// Sprites without asset files: a small atlas of pictures painted at start from shapes (circles,
// rings, rounded rectangles, a coin, a star, a pointing hand, an arrow, emoji faces, a lock, a
// shopping cart, a box, on/off switches, a gear, setting icons). The atlas is one RGBA picture;
// the front end uploads it and tells the atlas its texture, and images draw their sprite's part of
// it. The game paints further pictures (product icons) into free cells with Add; each addition
// bumps the revision, and the front end uploads the picture again when the revision it holds is old.
#include <array>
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

// The names of the generated sprites.
namespace SpriteNames {
inline constexpr std::string_view Circle = "circle";
inline constexpr std::string_view Ring = "ring";
inline constexpr std::string_view RoundedRect = "rounded";
inline constexpr std::string_view Coin = "coin";
inline constexpr std::string_view Star = "star";
inline constexpr std::string_view Hand = "hand";
inline constexpr std::string_view Arrow = "arrow";
inline constexpr std::string_view EmojiHappy = "emoji_happy";
inline constexpr std::string_view EmojiNeutral = "emoji_neutral";
inline constexpr std::string_view EmojiAngry = "emoji_angry";
inline constexpr std::string_view EmojiLove = "emoji_love";
inline constexpr std::string_view Lock = "lock";
inline constexpr std::string_view Cart = "cart";
inline constexpr std::string_view Box = "box";
inline constexpr std::string_view EmojiCash = "emoji_cash";      // a face holding out a coin: waiting to pay
inline constexpr std::string_view EmojiStolen = "emoji_stolen";  // a masked face: a thief with money
inline constexpr std::string_view SwitchOn = "switch_on";
inline constexpr std::string_view SwitchOff = "switch_off";
inline constexpr std::string_view Gear = "gear";
inline constexpr std::string_view Speaker = "speaker";
inline constexpr std::string_view Note = "note";
inline constexpr std::string_view Phone = "phone";
inline constexpr std::array<std::string_view, 22> All = {
    Circle,     Ring,      Coin, Star,    Hand, Arrow,       EmojiHappy, EmojiNeutral,
    EmojiAngry, EmojiLove, Lock, Cart,    Box,  RoundedRect, EmojiCash,  EmojiStolen,
    SwitchOn,   SwitchOff, Gear, Speaker, Note, Phone};
}  // namespace SpriteNames

// Drawing into one cell: a design space of 128 x 128 units, y pointing down. Shapes are signed
// distances (negative inside); layers blend over what is already painted, with smooth edges.
class SpriteCanvas {
public:
    using Shape = std::function<float(Vector2)>;
    static Shape Circle(Vector2 centre, float radius);
    static Shape Ellipse(Vector2 centre, Vector2 radii);
    // A box of half size `half` with corners rounded by `radius`.
    static Shape Box(Vector2 centre, Vector2 half, float radius = 0);
    static Shape Capsule(Vector2 a, Vector2 b, float radius);
    static Shape Polygon(std::vector<Vector2> points, float rounding = 0);
    static Shape Union(std::vector<Shape> parts);
    static Shape Intersect(Shape a, Shape b);
    static Shape Grow(Shape s, float by);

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

    // The generated atlas, painted on first use.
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
