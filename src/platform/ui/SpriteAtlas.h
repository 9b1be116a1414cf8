#pragma once
// Sprites without asset files: a small atlas of pictures painted at start from shapes (circles,
// rings, rounded rectangles, a coin, a star, a pointing hand, an arrow, emoji faces, a lock, a
// shopping cart, a box, on/off switches, a gear). The atlas is one RGBA picture; the front end uploads it and
// tells the atlas its texture, and images draw their sprite's part of it.
#include <array>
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

class SpriteAtlas {
public:
    // Cell size of one sprite in the atlas, in pixels.
    static constexpr int CellSize = 128;

    // The generated atlas, painted on first use.
    static SpriteAtlas& Default();

    const Render::Image& image() const { return picture; }
    // Null when there is no sprite of that name.
    const Sprite* Find(std::string_view name) const;
    const std::vector<Sprite>& sprites() const { return all; }

    // The renderer's texture of the atlas (0, plain white, until the front end uploads it).
    Render::TextureId texture() const { return textureId; }
    void SetTexture(Render::TextureId id) { textureId = id; }

private:
    SpriteAtlas();
    Render::Image picture;
    std::vector<Sprite> all;
    Render::TextureId textureId = 0;
};

}  // namespace Engine::UI
