#pragma once
// The game's built-in pictures, painted from shapes into the engine's sprite atlas the first time
// the atlas is asked for here: circles, rings, rounded rectangles, a coin, a star, a pointing hand,
// an arrow, emoji faces, a lock, a shopping cart, a box, on/off switches, a gear, setting icons.
// They take the first cells; product icons (ProductIcons) are added after them.
#include <array>
#include <string_view>

#include "platform/ui/SpriteAtlas.h"

// The names of the built-in pictures.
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

class GameSprites {
public:
    // The shared atlas, with the built-in pictures painted once.
    static Engine::UI::SpriteAtlas& Atlas();
};
