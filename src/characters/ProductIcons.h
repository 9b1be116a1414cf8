#pragma once
// Product icons without asset files: each kind's Avatar becomes a picture in the sprite atlas,
// painted from shapes. Known goods have their own drawing; any other kind gets a badge in its
// look's colour and shape, so a new catalogue entry is never shown without an icon.
#include <memory>
#include <vector>

class ProductData;
namespace Engine::UI {
struct Sprite;
}

namespace ProductIcons {

// Paints the icon of every kind (once per Avatar name; painting again is a no-op).
void RegisterAll(const std::vector<std::shared_ptr<ProductData>>& kinds);
// Paints (or finds) one kind's icon; null when the kind has no Avatar or the atlas is full.
const Engine::UI::Sprite* Register(const ProductData& kind);

}  // namespace ProductIcons
