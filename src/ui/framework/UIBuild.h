#pragma once
// Small helpers the screen templates use to lay out their widgets in code.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace UIBuild {

// A child pinned at `anchor` of its parent (pivot there too), `size` canvas units, offset `pos`.
Engine::UI::RectTransform* Rect(std::string_view name, Engine::Transform* parent, Engine::Vector2 anchor,
                                Engine::Vector2 pos, Engine::Vector2 size);
// A child stretched over its parent with insets.
Engine::UI::RectTransform* Stretch(std::string_view name, Engine::Transform* parent, float inset = 0);
Engine::UI::Image* AddImage(Engine::UI::RectTransform* r, Engine::Color color,
                            Engine::UI::ImageShape shape = Engine::UI::ImageShape::Rectangle,
                            float corner = 0);
Engine::UI::Image* AddSprite(Engine::UI::RectTransform* r, std::string_view sprite,
                             Engine::Color color = Engine::Color::white());
Engine::UI::Text* AddText(Engine::UI::RectTransform* r, std::string_view text, float size,
                          Engine::Color color = Engine::Color::white(), float outline = 3);

}  // namespace UIBuild
