/*
 * Builds, in code, the widget templates for car orders, progress rings and the phone order screen,
 * plus a short puff effect. Each builder receives a root object, hangs rects, images and texts
 * under it, and stores pointers to the parts that change in the fields of a component on that
 * root, so later code can update them without searching the tree. RegisterAll ties the builders to
 * their names. The two list builders look up their row template by name while they run, so the row
 * templates have to be registered before a list is built. Small helpers share the root setup,
 * raycast, ring and button work.
 */
#include "progression/CarTemplates.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SpriteAtlas.h"
#include "progression/PhoneOrderGUI.h"
#include "progression/UIMultiRequirement.h"
#include "stations/StationLooks.h"
#include "ui/framework/GUIAnim.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/GuiName.h"
#include "ui/framework/UIBuild.h"
#include "ui/world/TransformFollowerUI.h"

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

void DisappearPuff::OnSpawn() {
    RecylableObject::OnSpawn();
    // The start size is set on each spawn because a reused puff still has the 2.2 that its last
    // tween left.
    transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
    // The callback holds a Ref and not a bare this, as the object may be gone before the tween
    // ends; Get() then gives null and the recycle is skipped.
    Engine::Ref<DisappearPuff> self(this);
    Engine::Tweening::DOScale(transform(), 2.2f, 0.45f).OnComplete([self] {
        if (DisappearPuff* p = self.Get()) p->Recyle();
    });
}

namespace CarTemplates {

namespace {

// The same 0x1D2B53 is written out again wherever a translucent version is needed, so a change of
// this colour has to be made there too.
constexpr Color kInk = Color::Hex(0x1D2B53);
constexpr Color kGold = Color::Hex(0xFFD23F);

// Both anchors sit on one point, so the size delta is the real size of the widget and does not
// depend on its parent. The pivot is the point of the rect that stays in place when its size
// changes.
UI::RectTransform* FollowerRoot(Engine::GameObject& root, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    return r;
}

// Turns off pointer hits for decoration, so that it doesn't catch taps meant for something beneath
// it. It returns its argument so that it can wrap the call that creates the image.
UI::Image* NoRaycast(UI::Image* i) {
    i->raycastTarget = false;
    return i;
}

// A backdrop under a layout group's object: drawn behind the rows, not laid out as one.
UI::Image* Backdrop(UI::Image* i) {
    // Without this the layout group would stack the backdrop as one more row and count it in the
    // height of the card.
    i->gameObject()->AddComponent<UI::LayoutElement>()->ignoreLayout = true;
    return NoRaycast(i);
}

// A ring that fills clockwise from the top over a dark disc.
UI::Image* Ring(UI::RectTransform* r, Color fill) {
    // The parts are added back to front: disc, track, then fill.
    NoRaycast(UIBuild::AddImage(UIBuild::Stretch("Disc", r->transform()), Color::Hex(0x1D2B53, 0.85f),
                                UI::ImageShape::Circle));
    UI::Image* track = NoRaycast(UIBuild::AddImage(UIBuild::Stretch("Track", r->transform(), 4),
                                                   Color(1, 1, 1, 0.25f), UI::ImageShape::Circle));
    // Track and fill share the inset of 4 and the border of 12, so the fill covers the track
    // exactly; change both together.
    track->borderWidth = 12;
    UI::Image* ring = NoRaycast(
        UIBuild::AddImage(UIBuild::Stretch("Fill", r->transform(), 4), fill, UI::ImageShape::Circle));
    ring->borderWidth = 12;
    ring->type = UI::ImageType::Filled;
    ring->fillMethod = UI::FillMethod::Radial360;
    ring->fillOrigin = UI::Origin360::Top;
    // Starts empty. The returned image is what the caller keeps for progress: a fillAmount of 0.25
    // shows the quarter from the top round to the right.
    ring->fillAmount = 0;
    return ring;
}

// The map car's ring: a cart in the middle, "Next map" under it.
void BuildMapCarRing(Engine::GameObject& root) {
    UI::RectTransform* r = FollowerRoot(root, {130, 130});
    auto* ui = root.AddComponent<ProgressUI>();
    ui->progressImage = Ring(r, Color::Hex(0x7CE35B));
    NoRaycast(UIBuild::AddSprite(UIBuild::Rect("Icon", r->transform(), {0.5f, 0.5f}, {}, {70, 70}),
                                 SpriteNames::Cart));
    UI::RectTransform* label = UIBuild::Rect("Label", r->transform(), {0.5f, 0}, {0, -44}, {240, 44});
    UIBuild::AddText(label, "Next map", 32, Color::white(), 3);
}

// The ATM's ring with the reward it pays and an "AD" badge.
void BuildAtmRing(Engine::GameObject& root) {
    UI::RectTransform* r = FollowerRoot(root, {140, 140});
    auto* ui = root.AddComponent<AtmProgressUI>();
    // Only the fill image is kept, since the disc and the track never change with progress.
    ui->progressImage = Ring(r, kGold);
    NoRaycast(UIBuild::AddSprite(UIBuild::Rect("Coin", r->transform(), {0.5f, 0.5f}, {0, 8}, {64, 64}),
                                 SpriteNames::Coin));
    UI::RectTransform* badge = UIBuild::Rect("Badge", r->transform(), {0.5f, 0.5f}, {0, -34}, {58, 30});
    NoRaycast(UIBuild::AddImage(badge, kGold, UI::ImageShape::RoundedRectangle, 10));
    UIBuild::AddText(UIBuild::Stretch("Text", badge->transform()), "AD", 22, kInk, 0);
    UI::RectTransform* reward = UIBuild::Rect("Reward", r->transform(), {0.5f, 0}, {0, -46}, {220, 56});
    NoRaycast(UIBuild::AddImage(reward, Color::Hex(0x1D2B53, 0.9f), UI::ImageShape::RoundedRectangle, 28));
    // The text pointer is kept so that the reward can be rewritten; "+10" is what the template
    // shows until then.
    ui->moneyRewardText =
        UIBuild::AddText(UIBuild::Stretch("Text", reward->transform()), "+10", 40, kGold, 3);
}

// One line over the car: the product, "n/m" and a bar that fills as units arrive.
void BuildCarOrderRow(Engine::GameObject& root) {
    // Uses no FollowerRoot, because the layout group of the list places the row.
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetSizeDelta({190, 50});
    auto* element = root.AddComponent<UI::LayoutElement>();
    // The preferred size repeats the size delta above, and the two should stay equal: the list's
    // fitter adds up preferred heights. The width also ties in with the list, as 190 plus its side
    // padding of 12 and 12 gives its 214.
    element->preferredWidth = 190;
    element->preferredHeight = 50;
    auto* item = root.AddComponent<CarRequirementItem>();
    item->iconImage = NoRaycast(UIBuild::AddSprite(
        UIBuild::Rect("Icon", r->transform(), {0, 0.5f}, {4, 0}, {46, 46}), SpriteNames::Box));
    UI::RectTransform* bar = UIBuild::Rect("Bar", r->transform(), {1, 0.5f}, {-6, -13}, {128, 14});
    NoRaycast(UIBuild::AddImage(bar, Color(1, 1, 1, 0.22f), UI::ImageShape::RoundedRectangle, 7));
    UI::Image* fill = NoRaycast(UIBuild::AddImage(UIBuild::Stretch("Fill", bar->transform()),
                                                  Color::Hex(0x7CE35B), UI::ImageShape::RoundedRectangle, 7));
    // The bar is cut from the right by fillAmount and not resized: 0.75 shows 96 of its 128 units.
    fill->type = UI::ImageType::Filled;
    fill->fillMethod = UI::FillMethod::Horizontal;
    fill->fillOrigin = UI::OriginHorizontal::Left;
    fill->fillAmount = 0;
    item->progressImage = fill;
    UI::RectTransform* text = UIBuild::Rect("Text", r->transform(), {1, 0.5f}, {-6, 9}, {128, 30});
    item->quantityText = UIBuild::AddText(text, "0/0", 28, Color::white(), 3);
}

// The car's order: a dark card whose rows stack upwards from the point over the car.
void BuildCarOrderList(Engine::GameObject& root) {
    // With the pivot at the bottom centre, the lower edge stays over the car while the fitter
    // changes the height, so added rows push the card upwards.
    UI::RectTransform* r = FollowerRoot(root, {214, 80}, {0.5f, 0});
    auto* list = root.AddComponent<UIMultiRequirement>();
    // The negative inset makes the shadow reach 3 units beyond the card on each side. Shadow, body
    // and rim are created in drawing order, ahead of any row.
    Backdrop(UIBuild::AddImage(UIBuild::Stretch("Shadow", r->transform(), -3), Color(0, 0, 0, 0.3f),
                               UI::ImageShape::RoundedRectangle, 22))
        ->softness = 6;
    Backdrop(UIBuild::AddImage(UIBuild::Stretch("Body", r->transform()), Color::Hex(0x1D2B53, 0.9f),
                               UI::ImageShape::RoundedRectangle, 20));
    Backdrop(UIBuild::AddImage(UIBuild::Stretch("Rim", r->transform()), Color::Hex(0x2F9BFF),
                               UI::ImageShape::RoundedRectangle, 20))
        ->borderWidth = 3;
    auto* layout = root.AddComponent<UI::VerticalLayoutGroup>();
    layout->padding = {12, 12, 10, 10};
    layout->spacing = 4;
    layout->childAlignment = Engine::Render::TextAnchor::UpperCenter;
    auto* fitter = root.AddComponent<UI::ContentSizeFitter>();
    // The height follows the rows and replaces the initial 80: two rows give 10 + 50 + 4 + 50 + 10
    // = 124.
    fitter->verticalFit = UI::FitMode::PreferredSize;
    // The root for rows is the card itself, which already has the three backdrops as children, so
    // its child count is not the number of rows.
    list->rootRequirements = root.transform();
    list->requirementItemTemplate = Engine::Templates::Find(kCarOrderRow);
}

// One line of the phone screen: a tile with the product and "n/m".
void BuildPhoneOrderRow(Engine::GameObject& root) {
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetSizeDelta({500, 96});
    auto* element = root.AddComponent<UI::LayoutElement>();
    // Matches the size delta, as in the car's row, so that the screen's list can add up its height
    // from the rows.
    element->preferredWidth = 500;
    element->preferredHeight = 96;
    NoRaycast(UIBuild::AddImage(UIBuild::Stretch("Tile", r->transform()), Color::Hex(0xEEF2F8),
                                UI::ImageShape::RoundedRectangle, 26));
    auto* item = root.AddComponent<RequirementItem>();
    item->iconImage = NoRaycast(UIBuild::AddSprite(
        UIBuild::Rect("Icon", r->transform(), {0, 0.5f}, {16, 0}, {80, 80}), SpriteNames::Box));
    UI::RectTransform* text = UIBuild::Rect("Text", r->transform(), {1, 0.5f}, {-24, 0}, {300, 70});
    UI::Text* t = UIBuild::AddText(text, "0/0", 48, kInk, 0);
    // Right alignment keeps the end of the count at the same place however many digits it has.
    t->alignment = UI::TextAnchor::MiddleRight;
    item->quantityText = t;
}

// Makes a pill anchored to the bottom centre of its parent: the corner radius is half the height,
// so 52 for a height of 104. The image keeps its raycast target, because it is the area that the
// button is pressed on.
UI::Button* WideButton(std::string_view name, Engine::Transform* parent, Vector2 pos, Vector2 size,
                       Color color, std::string_view caption) {
    UI::RectTransform* r = UIBuild::Rect(name, parent, {0.5f, 0}, pos, size);
    UIBuild::AddImage(r, color, UI::ImageShape::RoundedRectangle, size.y * 0.5f);
    UIBuild::AddText(UIBuild::Stretch("Label", r->transform()), caption, 40, Color::white(), 3);
    return r->gameObject()->AddComponent<UI::Button>();
}

// The phone order screen: a dimmed backdrop and a phone-like card with the order, the reward and
// the collect buttons.
void BuildPhoneOrder(Engine::GameObject& root) {
    auto* canvas = root.AddComponent<UI::Canvas>();
    canvas->sortingOrder = 40;
    auto* scaler = root.AddComponent<UI::CanvasScaler>();
    // The layout below is measured in these units: the 600 by 1000 card leaves 60 free at each
    // side and 140 above and below.
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    auto* gui = root.AddComponent<PhoneOrderGUI>();
    // Not wrapped in NoRaycast, so the dimmed area catches taps instead of letting them through to
    // what lies behind the screen.
    UIBuild::AddImage(UIBuild::Stretch("Backdrop", root.transform()), Color(0.05f, 0.08f, 0.16f, 0.6f));

    UI::RectTransform* card = UIBuild::Rect("Card", root.transform(), {0.5f, 0.5f}, {}, {600, 1000});
    UIBuild::AddImage(UIBuild::Stretch("Shadow", card->transform(), -6), Color(0, 0, 0, 0.35f),
                      UI::ImageShape::RoundedRectangle, 60)
        ->softness = 18;
    UIBuild::AddImage(UIBuild::Stretch("Case", card->transform()), Color::Hex(0x263238),
                      UI::ImageShape::RoundedRectangle, 58);
    // The inset of 16 leaves a strip of the case visible as the frame of the phone. The header's
    // width follows from it: 600 - 2 * 16 = 568.
    UIBuild::AddImage(UIBuild::Stretch("Screen", card->transform(), 16), Color::white(),
                      UI::ImageShape::RoundedRectangle, 44);
    UI::RectTransform* header = UIBuild::Rect("Header", card->transform(), {0.5f, 1}, {0, -16}, {568, 140});
    NoRaycast(UIBuild::AddImage(header, Color::Hex(0x2F9BFF), UI::ImageShape::RoundedRectangle, 44));
    NoRaycast(UIBuild::AddSprite(UIBuild::Rect("Phone", header->transform(), {0, 0.5f}, {30, 0}, {84, 84}),
                                 SpriteNames::Phone));
    UI::Text* title =
        UIBuild::AddText(UIBuild::Rect("Title", header->transform(), {0.5f, 0.5f}, {-6, 0}, {300, 80}),
                         "Car order", 50, Color::white(), 4);
    // Texts can catch taps as well as images, so this is switched off by hand; NoRaycast takes
    // images only.
    title->raycastTarget = false;

    UI::RectTransform* close =
        UIBuild::Rect("CloseButton", header->transform(), {1, 0.5f}, {-20, 0}, {84, 84});
    // Left as a raycast target because it is the hit area of the close button.
    UIBuild::AddImage(close, Color::Hex(0xFF7A45), UI::ImageShape::Circle);
    UIBuild::AddText(UIBuild::Stretch("Label", close->transform()), "X", 46, Color::white(), 3);
    gui->closeButton = close->gameObject()->AddComponent<UI::Button>();

    UI::RectTransform* list =
        UIBuild::Rect("Requirements", card->transform(), {0.5f, 1}, {0, -176}, {500, 100});
    auto* layout = list->gameObject()->AddComponent<UI::VerticalLayoutGroup>();
    layout->spacing = 14;
    layout->childAlignment = Engine::Render::TextAnchor::UpperCenter;
    auto* fitter = list->gameObject()->AddComponent<UI::ContentSizeFitter>();
    // Three rows ask for 3 * 96 + 2 * 14 = 316. The reward and the buttons are placed from the
    // bottom of the card, so a longer list does not push them down; check the space between when
    // changing row sizes.
    fitter->verticalFit = UI::FitMode::PreferredSize;
    gui->rootRequirements = list->transform();
    gui->contentSizeFitter = fitter;
    // Looked up once, while the screen is being built, so the row template must be registered by
    // then.
    gui->requirementItemTemplate = Engine::Templates::Find(kPhoneOrderRow);

    UI::RectTransform* reward = UIBuild::Rect("Reward", card->transform(), {0.5f, 0}, {0, 290}, {360, 96});
    NoRaycast(UIBuild::AddImage(reward, kInk, UI::ImageShape::RoundedRectangle, 48));
    NoRaycast(UIBuild::AddSprite(UIBuild::Rect("Coin", reward->transform(), {0, 0.5f}, {-10, 0}, {110, 110}),
                                 SpriteNames::Coin));
    gui->rewardCoinText = UIBuild::AddText(
        UIBuild::Rect("Amount", reward->transform(), {0.5f, 0.5f}, {36, 0}, {240, 80}), "0", 56, kGold, 3);

    gui->multipleCollectButton = WideButton("MultipleCollectButton", card->transform(), {0, 160}, {480, 104},
                                            Color::Hex(0xF28C28), "x3  Collect");
    // The badge is a child of the button and moves with it. Its image and text ignore raycasts so
    // that a tap on the badge still reaches the button.
    UI::RectTransform* ad =
        UIBuild::Rect("Badge", gui->multipleCollectButton->transform(), {0, 0.5f}, {18, 0}, {66, 40});
    NoRaycast(UIBuild::AddImage(ad, kGold, UI::ImageShape::RoundedRectangle, 12));
    UIBuild::AddText(UIBuild::Stretch("Text", ad->transform()), "AD", 28, kInk, 0)->raycastTarget = false;
    gui->collectButton =
        WideButton("CollectButton", card->transform(), {0, 44}, {480, 96}, Color::Hex(0x3FB950), "Collect");

    auto* anim = root.AddComponent<GUIScaleAnim>();
    // The animation targets the card and not the root, so the dimmed backdrop keeps covering the
    // screen while the card scales.
    anim->target = card->transform();
    gui->anim = anim;
}

void BuildDisappear(Engine::GameObject& root) {
    root.AddComponent<DisappearPuff>();
    // The sphere sits one unit above the root, and the root is what gets scaled, so its centre
    // rises from 0.4 to 2.2 as it grows.
    StationLooks::Shape(root.transform(), "Puff", Engine::Render::PrimitiveKind::Sphere, Color(1, 1, 1, 0.7f),
                        {0, 1, 0}, {1, 1, 1});
}

}  // namespace

// Rows are registered ahead of the lists that look them up. A repeated call passes the same names
// with the same builders again. The names are copied into strings because the constants are string
// views.
void RegisterAll() {
    Engine::Templates::Register({std::string(kCarOrderRow), BuildCarOrderRow});
    Engine::Templates::Register({std::string(kCarOrderList), BuildCarOrderList});
    Engine::Templates::Register({std::string(kPhoneOrderRow), BuildPhoneOrderRow});
    Engine::Templates::Register({std::string(kMapCarRing), BuildMapCarRing});
    Engine::Templates::Register({std::string(kAtmRing), BuildAtmRing});
    Engine::Templates::Register({std::string(kDisappear), BuildDisappear});
    Engine::Templates::Register({"GUI/" + std::string(GuiName::PhoneOrder), BuildPhoneOrder, false});
}

}  // namespace CarTemplates
