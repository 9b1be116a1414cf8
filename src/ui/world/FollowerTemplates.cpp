#include "ui/world/FollowerTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/effects/IdleAnims.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/UIBuild.h"
#include "ui/world/LabelLayout.h"
#include "ui/world/TransformFollowerUI.h"

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

void PointerBob::Update() {
    UI::RectTransform* r = target.Get();
    if (!r || period <= 0) return;
    const float phase = std::fmod(Engine::Time::unscaledTime(), period) / period;
    r->SetAnchoredPosition(restPosition + Vector2{0, height * std::abs(std::sin(phase * Engine::Mathf::PI))});
}

void EdgeMarkerUI::LateUpdate() {
    ResetPos();
    UI::RectTransform* r = rect.Get();
    UI::RectTransform* layer = parent.Get();
    if (!r || !layer || !target) return;
    const Vector2 half = layer->size() * 0.5f;
    const Vector2 point = targetAnchorPos;
    const float left = -half.x + margin, right = half.x - margin;
    const float bottom = -half.y + margin, top = half.y - topMargin;
    const bool inView = point.x >= left && point.x <= right && point.y >= bottom && point.y + lift <= top;
    Vector2 at = point;
    Vector2 way{0, -1};
    if (inView) {
        at.y += lift;
    } else {
        at = {std::clamp(point.x, left, right), std::clamp(point.y, bottom, top)};
        const Vector2 d = point - at;
        const float length = d.magnitude();
        if (length > 1e-3f) way = d / length;
    }
    atEdge = !inView;
    const float phase = std::fmod(Engine::Time::unscaledTime(), bobPeriod) / bobPeriod;
    const float hop = bob * std::abs(std::sin(phase * Engine::Mathf::PI));
    r->SetAnchoredPosition(at - way * hop);
    if (UI::RectTransform* a = arrow.Get()) {
        // At the edge the arrow sits beside the badge, on the side of the target.
        a->SetAnchoredPosition(inView ? Vector2{} : way * 58.0f);
        a->transform()->SetLocalEulerAngles({0, 0, std::atan2(-way.x, way.y) / Engine::Mathf::Deg2Rad});
    }
    if (Engine::GameObject* b = badge.Get(); b && b->activeSelf() != atEdge) b->SetActive(atEdge);
}

namespace FollowerTemplates {

namespace {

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

// A label's root holds everything the label draws, since its box is what the layout keeps clear:
// the pill, the icon overlapping the pill's left end, the pill's shadow and `below` pixels under
// the pill (a bubble's tail). The root's pivot, the point it follows, stays at the pill's centre.
// Returns the pill's rectangle.
UI::RectTransform* LabelRoot(Engine::GameObject& root, Vector2 pill, float iconSize, float below) {
    const float overhang = iconSize * 0.2f;
    const float top = std::max(pill.y * 0.5f + 2, iconSize * 0.5f);
    const float bottom = std::max({pill.y * 0.5f + 6, iconSize * 0.5f, pill.y * 0.5f + below});
    const Vector2 size{pill.x + overhang, top + bottom};
    UI::RectTransform* r = Root(root, size);
    r->SetPivot({(overhang + pill.x * 0.5f) / size.x, bottom / size.y});
    return UIBuild::Rect("Pill", r->transform(), {1, 0}, {0, bottom - pill.y * 0.5f}, pill);
}

// Icon at the left, text filling the rest of the pill.
void IconAndText(Engine::GameObject& root, UI::RectTransform* pill, float iconSize, float textSize,
                 Color textColor, float outline, std::string_view icon, LabelLayout::LabelRank rank) {
    auto* label = root.AddComponent<RequirementUI>();
    label->layoutRank = static_cast<int>(rank);
    const Vector2 size = pill->size();
    UI::RectTransform* iconRect =
        UIBuild::Rect("Icon", root.transform(), {0, 0},
                      {0, pill->anchoredPosition().y + (size.y - iconSize) * 0.5f}, {iconSize, iconSize});
    label->iconImage = UIBuild::AddSprite(iconRect, icon);
    UI::RectTransform* textRect = UIBuild::Rect("Text", pill->transform(), {1, 0.5f}, {-10, 0},
                                                {size.x - iconSize * 0.8f - 14, size.y});
    UI::Text* text = UIBuild::AddText(textRect, "", textSize, textColor, outline);
    text->SetBestFit(true, textSize * 0.6f, textSize);
    label->orderText = text;
}

// The price of a buy zone: a coin and the coins still owed, on a dark pill with a gold rim.
void BuildPriceLabel(Engine::GameObject& root) {
    const Vector2 size{184, 64};
    UI::RectTransform* pill = LabelRoot(root, size, 72, 0);
    Pill(pill, size, Color::Hex(0x1D2B53, 0.92f), Color::Hex(0xFFD23F), 3);
    IconAndText(root, pill, 72, 42, Color::white(), 3, SpriteNames::Coin, LabelLayout::LabelRank::Price);
}

// A container's fill: the product's icon and the count over the limit.
void BuildFillLabel(Engine::GameObject& root) {
    const Vector2 size{136, 52};
    UI::RectTransform* pill = LabelRoot(root, size, 56, 0);
    Pill(pill, size, Color::Hex(0x263238, 0.85f), Color(1, 1, 1, 0.85f), 2.5f);
    IconAndText(root, pill, 56, 32, Color::white(), 3, SpriteNames::Box, LabelLayout::LabelRank::Fill);
}

// A customer's wish: a white speech bubble with a little tail, dark text.
void BuildOrderBubble(Engine::GameObject& root) {
    const Vector2 size{116, 52};
    UI::RectTransform* pill = LabelRoot(root, size, 50, 30);
    UI::RectTransform* tail = UIBuild::Rect("Tail", pill->transform(), {0.5f, 0}, {0, -14}, {22, 22});
    UIBuild::AddImage(tail, Color::white(), UI::ImageShape::Circle);
    UI::RectTransform* dot = UIBuild::Rect("TailDot", pill->transform(), {0.5f, 0}, {-10, -30}, {12, 12});
    UIBuild::AddImage(dot, Color::white(), UI::ImageShape::Circle);
    Pill(pill, size, Color::white(), kInk, 3);
    IconAndText(root, pill, 50, 30, kInk, 0, SpriteNames::Cart, LabelLayout::LabelRank::Order);
}

UI::RectTransform* FollowerRoot(Engine::GameObject& root, Vector2 size) {
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetPivot({0.5f, 0.5f});
    r->SetSizeDelta(size);
    return r;
}

const Engine::Template* FindOr(std::string_view name, const Engine::Template* (*registerFn)()) {
    const Engine::Template* t = Engine::Templates::Find(name);
    return t ? t : registerFn();
}

// A character's mood: happy, waiting to pay, or a thief's sneer.
void BuildEmojiBubble(Engine::GameObject& root) {
    UI::RectTransform* r = Root(root, {64, 64});
    auto* bubble = root.AddComponent<EmojiUI>();
    bubble->layoutRank = static_cast<int>(LabelLayout::LabelRank::Emoji);
    UI::RectTransform* back = UIBuild::Rect("Back", r->transform(), {0.5f, 0.5f}, {}, {64, 64});
    UIBuild::AddImage(back, Color(1, 1, 1, 0.9f), UI::ImageShape::Circle);
    UIBuild::AddImage(UIBuild::Stretch("Rim", back->transform()), kInk, UI::ImageShape::Circle)->borderWidth =
        3;
    bubble->emojiImage =
        UIBuild::AddSprite(UIBuild::Stretch("Emoji", r->transform(), 7), SpriteNames::EmojiHappy);
    const Engine::UI::SpriteAtlas& atlas = GameSprites::Atlas();
    bubble->emojiSprites = {atlas.Find(SpriteNames::EmojiHappy), atlas.Find(SpriteNames::EmojiCash),
                            atlas.Find(SpriteNames::EmojiStolen)};
}

void BuildThiefMarker(Engine::GameObject& root) {
    UI::RectTransform* r = FollowerRoot(root, {100, 100});
    auto* marker = root.AddComponent<EdgeMarkerUI>();
    UI::RectTransform* badge = UIBuild::Rect("Badge", r->transform(), {0.5f, 0.5f}, {}, {76, 76});
    badge->SetPivot({0.5f, 0.5f});
    UIBuild::AddImage(badge, Color::white(), UI::ImageShape::Circle)->raycastTarget = false;
    UI::Image* rim = UIBuild::AddImage(UIBuild::Stretch("Rim", badge->transform()), Color::Hex(0xE53935),
                                       UI::ImageShape::Circle);
    rim->borderWidth = 5;
    rim->raycastTarget = false;
    UIBuild::AddSprite(UIBuild::Stretch("Face", badge->transform(), 9), SpriteNames::EmojiStolen)
        ->raycastTarget = false;
    badge->gameObject()->SetActive(false);
    UI::RectTransform* arrow = UIBuild::Rect("Arrow", r->transform(), {0.5f, 0.5f}, {}, {84, 84});
    arrow->SetPivot({0.5f, 0.5f});
    // A white arrow behind a red one: readable on the pale floor and on the dark walls alike.
    UI::RectTransform* outline = UIBuild::Stretch("Outline", arrow->transform(), -7);
    UIBuild::AddSprite(outline, SpriteNames::Arrow, Color::white())->raycastTarget = false;
    UIBuild::AddSprite(UIBuild::Stretch("Body", arrow->transform()), SpriteNames::Arrow, Color::Hex(0xE53935))
        ->raycastTarget = false;
    marker->arrow = arrow;
    marker->badge = badge->gameObject();
}

}  // namespace

const Engine::Template* RegisterThiefMarker() {
    return Engine::Templates::Register({std::string(kThiefMarker), BuildThiefMarker});
}

const Engine::Template* RegisterTutorialPointer() {
    return Engine::Templates::Register(
        {std::string(kTutorialPointer), [](Engine::GameObject& root) {
             // The box covers the arrow over its whole hop (the layout keeps other labels out of
             // it): the followed point sits near its bottom, where the arrow's tip rests.
             UI::RectTransform* r = FollowerRoot(root, {150, 160});
             r->SetPivot({0.5f, 0.05f});
             root.AddComponent<TransformFollowerUI>()->layoutRank =
                 static_cast<int>(LabelLayout::LabelRank::Pointer);
             // The arrow's tip rests on the point and the arrow hops up from it.
             const Vector2 rest{0, -12};
             UI::RectTransform* arrow =
                 UIBuild::Rect("Arrow", r->transform(), {0.5f, 0.5f}, rest, {104, 104});
             arrow->SetPivot({0.5f, 0.5f});
             arrow->SetAnchoredPosition(rest);
             arrow->transform()->SetLocalEulerAngles({0, 0, 180});
             UI::RectTransform* glow =
                 UIBuild::Rect("Glow", arrow->transform(), {0.5f, 0.5f}, {}, {128, 128});
             glow->SetPivot({0.5f, 0.5f});
             UI::Image* glowImage =
                 UIBuild::AddImage(glow, Color::Hex(0xFFF3B0, 0.55f), UI::ImageShape::Circle);
             glowImage->softness = 40;
             glowImage->raycastTarget = false;
             auto* pulse = glow->gameObject()->AddComponent<ScaleAnim>();
             pulse->targetScale = {1.15f, 1.15f, 1};
             UI::RectTransform* body = UIBuild::Stretch("Body", arrow->transform());
             UI::Image* image = UIBuild::AddSprite(body, SpriteNames::Arrow, Color::Hex(0xFFC629));
             image->raycastTarget = false;
             auto* bob = root.AddComponent<PointerBob>();
             bob->target = arrow;
             bob->restPosition = rest;
         }});
}

const Engine::Template* RegisterTutorialHand() {
    return Engine::Templates::Register({std::string(kTutorialHand), [](Engine::GameObject& root) {
                                            // The sprite's fingertip is at (50, 10) of its 128-pixel cell (y
                                            // down): the box is the picture, with its pivot (the followed
                                            // point) on the fingertip, so the layout keeps other labels off
                                            // the whole hand.
                                            UI::RectTransform* r = FollowerRoot(root, {150, 150});
                                            r->SetPivot({50.0f / 128.0f, 1 - 10.0f / 128.0f});
                                            root.AddComponent<TransformFollowerUI>()->layoutRank =
                                                static_cast<int>(LabelLayout::LabelRank::Pointer);
                                            UI::RectTransform* picture =
                                                UIBuild::Stretch("Hand", r->transform());
                                            UIBuild::AddSprite(picture, SpriteNames::Hand)->raycastTarget =
                                                false;
                                        }});
}

const Engine::Template* RegisterEmojiBubble() {
    return Engine::Templates::Register({std::string(kEmojiBubble), BuildEmojiBubble});
}

void RegisterAll() {
    Engine::Templates::Register({std::string(kPriceLabel), BuildPriceLabel});
    Engine::Templates::Register({std::string(kFillLabel), BuildFillLabel});
    Engine::Templates::Register({std::string(kOrderBubble), BuildOrderBubble});
    RegisterEmojiBubble();
    RegisterTutorialPointer();
    RegisterTutorialHand();
    RegisterThiefMarker();
}

const Engine::Template* TutorialPointer() {
    return FindOr(kTutorialPointer, RegisterTutorialPointer);
}
const Engine::Template* TutorialHand() {
    return FindOr(kTutorialHand, RegisterTutorialHand);
}
const Engine::Template* EmojiBubble() {
    return FindOr(kEmojiBubble, RegisterEmojiBubble);
}
const Engine::Template* ThiefMarker() {
    return FindOr(kThiefMarker, RegisterThiefMarker);
}

}  // namespace FollowerTemplates
