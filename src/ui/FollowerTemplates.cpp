#include "ui/FollowerTemplates.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/SpriteAtlas.h"
#include "stations/TransformFollowerUI.h"
#include "ui/UIBuild.h"

namespace FollowerTemplates {

namespace {

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

constexpr Color kInk = Color::Hex(0x2B2D42);

UI::RectTransform* Root(Engine::GameObject& root, Vector2 size) {
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetSizeDelta(size);
    return r;
}

// A soft shadow, a body and a rim: the pill every label sits on.
void Pill(UI::RectTransform* r, Vector2 size, Color body, Color rim, float rimWidth) {
    const float radius = size.y * 0.5f;
    UI::RectTransform* shadow =
        UIBuild::Rect("Shadow", r->transform(), {0.5f, 0.5f}, {0, -4}, size + Vector2{4, 4});
    UIBuild::AddImage(shadow, Color(0, 0, 0, 0.3f), UI::ImageShape::RoundedRectangle, radius)->softness = 6;
    UIBuild::AddImage(UIBuild::Stretch("Body", r->transform()), body, UI::ImageShape::RoundedRectangle,
                      radius);
    if (rimWidth > 0)
        UIBuild::AddImage(UIBuild::Stretch("Rim", r->transform()), rim, UI::ImageShape::RoundedRectangle,
                          radius)
            ->borderWidth = rimWidth;
}

// Icon at the left, text filling the rest.
void IconAndText(Engine::GameObject& root, Vector2 size, float iconSize, float textSize, Color textColor,
                 float outline, std::string_view icon) {
    auto* label = root.AddComponent<RequirementUI>();
    UI::RectTransform* iconRect =
        UIBuild::Rect("Icon", root.transform(), {0, 0.5f}, {-iconSize * 0.2f, 0}, {iconSize, iconSize});
    label->iconImage = UIBuild::AddSprite(iconRect, icon);
    UI::RectTransform* textRect =
        UIBuild::Rect("Text", root.transform(), {1, 0.5f}, {-10, 0}, {size.x - iconSize * 0.8f - 14, size.y});
    UI::Text* text = UIBuild::AddText(textRect, "", textSize, textColor, outline);
    text->SetBestFit(true, textSize * 0.6f, textSize);
    label->orderText = text;
}

// The price of a buy zone: a coin and the coins still owed, on a dark pill with a gold rim.
void BuildPriceLabel(Engine::GameObject& root) {
    const Vector2 size{184, 64};
    UI::RectTransform* r = Root(root, size);
    Pill(r, size, Color::Hex(0x1D2B53, 0.92f), Color::Hex(0xFFD23F), 3);
    IconAndText(root, size, 72, 42, Color::white(), 3, UI::SpriteNames::Coin);
}

// A container's fill: the product's icon and the count over the limit.
void BuildFillLabel(Engine::GameObject& root) {
    const Vector2 size{136, 52};
    UI::RectTransform* r = Root(root, size);
    Pill(r, size, Color::Hex(0x263238, 0.85f), Color(1, 1, 1, 0.85f), 2.5f);
    IconAndText(root, size, 56, 32, Color::white(), 3, UI::SpriteNames::Box);
}

// A customer's wish: a white speech bubble with a little tail, dark text.
void BuildOrderBubble(Engine::GameObject& root) {
    const Vector2 size{116, 52};
    UI::RectTransform* r = Root(root, size);
    UI::RectTransform* tail = UIBuild::Rect("Tail", r->transform(), {0.5f, 0}, {0, -14}, {22, 22});
    UIBuild::AddImage(tail, Color::white(), UI::ImageShape::Circle);
    UI::RectTransform* dot = UIBuild::Rect("TailDot", r->transform(), {0.5f, 0}, {-10, -30}, {12, 12});
    UIBuild::AddImage(dot, Color::white(), UI::ImageShape::Circle);
    Pill(r, size, Color::white(), kInk, 3);
    IconAndText(root, size, 50, 30, kInk, 0, UI::SpriteNames::Cart);
}

// A character's mood: happy, waiting to pay, or a thief's sneer.
void BuildEmojiBubble(Engine::GameObject& root) {
    UI::RectTransform* r = Root(root, {64, 64});
    auto* bubble = root.AddComponent<EmojiUI>();
    UI::RectTransform* back = UIBuild::Rect("Back", r->transform(), {0.5f, 0.5f}, {}, {64, 64});
    UIBuild::AddImage(back, Color(1, 1, 1, 0.9f), UI::ImageShape::Circle);
    UIBuild::AddImage(UIBuild::Stretch("Rim", back->transform()), kInk, UI::ImageShape::Circle)->borderWidth =
        3;
    bubble->emojiImage =
        UIBuild::AddSprite(UIBuild::Stretch("Emoji", r->transform(), 7), UI::SpriteNames::EmojiHappy);
    const UI::SpriteAtlas& atlas = UI::SpriteAtlas::Default();
    bubble->emojiSprites = {atlas.Find(UI::SpriteNames::EmojiHappy), atlas.Find(UI::SpriteNames::Coin),
                            atlas.Find(UI::SpriteNames::EmojiAngry)};
}

}  // namespace

void RegisterAll() {
    Engine::Templates::Register({std::string(kPriceLabel), BuildPriceLabel});
    Engine::Templates::Register({std::string(kFillLabel), BuildFillLabel});
    Engine::Templates::Register({std::string(kOrderBubble), BuildOrderBubble});
    Engine::Templates::Register({std::string(kEmojiBubble), BuildEmojiBubble});
}

}  // namespace FollowerTemplates
