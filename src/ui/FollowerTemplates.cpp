/*
 * Defines the templates of three widgets that hover at a point: the tutorial arrow, the tutorial
 * hand and the emoji bubble. Each builder takes its root from FollowerRoot, whose centre stands
 * for that point, and offsets the visible parts in a child, so the root itself stays free to be
 * moved. The accessors go through FindOr, which registers a template on first need, while a direct
 * call to a Register function registers it again. PointerBob animates the arrow within its root.
 */
#include "ui/FollowerTemplates.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/SpriteAtlas.h"
#include "stations/TransformFollowerUI.h"
#include "ui/UIBuild.h"

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

// One period is one hop: the sine runs over half a wave, from 0 up to height and back. With a
// period of 0.8 and a height of 22, time 0.2 gives phase 0.25 and 15.6 units, and time 0.4 the
// full 22. A period of 0 would divide by zero, hence the guard. The phase comes from the global
// clock, so pointers with equal periods move in step.
void PointerBob::Update() {
    UI::RectTransform* r = target.Get();
    if (!r || period <= 0) return;
    const float phase = std::fmod(Engine::Time::unscaledTime(), period) / period;
    r->SetAnchoredPosition(restPosition + Vector2{0, height * std::abs(std::sin(phase * Engine::Mathf::PI))});
}

namespace FollowerTemplates {

namespace {

// Anchors and pivot are all at the centre, so the builders measure their offsets from the followed
// point itself.
UI::RectTransform* FollowerRoot(Engine::GameObject& root, Vector2 size) {
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetPivot({0.5f, 0.5f});
    r->SetSizeDelta(size);
    return r;
}

// Registers only when the name is unknown, so a template put under that name earlier stays in use.
const Engine::Template* FindOr(const char* name, const Engine::Template* (*registerFn)()) {
    const Engine::Template* t = Engine::Templates::Find(name);
    return t ? t : registerFn();
}

}  // namespace

const Engine::Template* RegisterTutorialPointer() {
    return Engine::Templates::Register(
        {kTutorialPointer, [](Engine::GameObject& root) {
             UI::RectTransform* r = FollowerRoot(root, {120, 120});
             root.AddComponent<TransformFollowerUI>();
             // The arrow's tip rests on the point and the arrow hops up from it.
             const Vector2 rest{0, 60};
             UI::RectTransform* arrow =
                 UIBuild::Rect("Arrow", r->transform(), {0.5f, 0.5f}, rest, {104, 104});
             arrow->SetPivot({0.5f, 0.5f});
             arrow->SetAnchoredPosition(rest);
             // Turns the arrow to point down. With the pivot at its centre it turns in place, and
             // the glow and body turn with it as children.
             arrow->transform()->SetLocalEulerAngles({0, 0, 180});
             UI::RectTransform* glow =
                 UIBuild::Rect("Glow", arrow->transform(), {0.5f, 0.5f}, {}, {150, 150});
             glow->SetPivot({0.5f, 0.5f});
             UI::Image* glowImage =
                 UIBuild::AddImage(glow, Color::Hex(0xFFF3B0, 0.55f), UI::ImageShape::Circle);
             glowImage->softness = 40;
             glowImage->raycastTarget = false;
             UI::RectTransform* body = UIBuild::Stretch("Body", arrow->transform());
             UI::Image* image = UIBuild::AddSprite(body, UI::SpriteNames::Arrow, Color::Hex(0xFFC629));
             image->raycastTarget = false;
             auto* bob = root.AddComponent<PointerBob>();
             bob->target = arrow;
             // PointerBob writes the whole anchored position on each Update, so it has to know the
             // 60-unit offset; without it the arrow would drop onto the point.
             bob->restPosition = rest;
         }});
}

const Engine::Template* RegisterTutorialHand() {
    return Engine::Templates::Register(
        {kTutorialHand, [](Engine::GameObject& root) {
             UI::RectTransform* r = FollowerRoot(root, {150, 150});
             root.AddComponent<TransformFollowerUI>();
             // The sprite's fingertip is at (50, 10) of its 128-pixel cell (y down): shift the picture
             // so that point lands on the widget's centre.
             const float scale = 150.0f / 128.0f;
             UI::RectTransform* picture = UIBuild::Rect("Hand", r->transform(), {0.5f, 0.5f}, {}, {150, 150});
             picture->SetPivot({0.5f, 0.5f});
             // The fingertip lies 14 pixels left of the cell's centre and 54 above it. Scaled by
             // 150/128, about 1.17, that moves the picture 16.4 right and 63.3 down. Another
             // sprite needs its own numbers.
             picture->SetAnchoredPosition({(64 - 50) * scale, -(64 - 10) * scale});
             UIBuild::AddSprite(picture, UI::SpriteNames::Hand)->raycastTarget = false;
         }});
}

const Engine::Template* RegisterEmojiBubble() {
    return Engine::Templates::Register(
        {kEmojiBubble, [](Engine::GameObject& root) {
             UI::RectTransform* r = FollowerRoot(root, {84, 84});
             auto* emoji = root.AddComponent<EmojiUI>();
             // The bubble floats above its point.
             UI::RectTransform* bubble = UIBuild::Rect("Bubble", r->transform(), {0.5f, 0.5f}, {}, {84, 84});
             bubble->SetPivot({0.5f, 0.5f});
             // The lift is on the bubble and not on the root, so the shadow, back and face rise
             // together.
             bubble->SetAnchoredPosition({0, 24});
             UI::RectTransform* shadow =
                 UIBuild::Rect("Shadow", bubble->transform(), {0.5f, 0.5f}, {}, {88, 88});
             shadow->SetPivot({0.5f, 0.5f});
             shadow->SetAnchoredPosition({0, -4});
             UI::Image* shadowImage = UIBuild::AddImage(shadow, Color(0, 0, 0, 0.3f), UI::ImageShape::Circle);
             shadowImage->softness = 8;
             shadowImage->raycastTarget = false;
             UI::RectTransform* back = UIBuild::Stretch("Back", bubble->transform());
             UIBuild::AddImage(back, Color::white(), UI::ImageShape::Circle)->raycastTarget = false;
             UI::RectTransform* face = UIBuild::Stretch("Face", bubble->transform(), 8);
             UI::Image* faceImage = UIBuild::AddSprite(face, UI::SpriteNames::EmojiHappy);
             faceImage->raycastTarget = false;
             emoji->emojiImage = faceImage;
             const UI::SpriteAtlas& atlas = UI::SpriteAtlas::Default();
             // The order is that of the faces in the header: Happy, NeedCash, Stolen. Keep it when
             // changing sprites.
             emoji->emojiSprites = {atlas.Find(UI::SpriteNames::EmojiHappy),
                                    atlas.Find(UI::SpriteNames::EmojiCash),
                                    atlas.Find(UI::SpriteNames::EmojiStolen)};
         }});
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

}  // namespace FollowerTemplates
