/*
 * Draws the local ad network's current banner and makes room for it in the HUD. Each Update asks
 * the network what is visible, re-anchors the strip if the position or colour changed, then
 * publishes the covered pixels and the drawn box in static members. BannerClearance reads those
 * statics in LateUpdate and moves its rectangle's edges inward, without needing a reference to the
 * strip. Taps go back to the network under the ad unit last seen. The statics are shared by the
 * whole program, so the design assumes a single strip.
 */
#include "ui/AdBannerStrip.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/outside/OutsideServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/UIBuild.h"

using Engine::AdBannerPosition;
using Engine::Color;
namespace UI = Engine::UI;

namespace {

// The window only draws the local stand-in's banners; another network draws its own.
Engine::LocalAdNetwork* LocalNetwork() {
    // Null when another network is in use; Update then treats it as no banner and hides the strip.
    return dynamic_cast<Engine::LocalAdNetwork*>(&Engine::OutsideServices::Ads());
}

// Vertical anchor of the strip and horizontal anchor of the creative inside it.
float RowOf(AdBannerPosition p) {
    switch (p) {
        case AdBannerPosition::TopLeft:
        case AdBannerPosition::TopCenter:
        case AdBannerPosition::TopRight:
            return 1;
        case AdBannerPosition::Centered:
        case AdBannerPosition::CenterLeft:
        case AdBannerPosition::CenterRight:
            return 0.5f;
        // The bottom positions, and any value not listed, land on the lower edge.
        default:
            return 0;
    }
}

float ColumnOf(AdBannerPosition p) {
    switch (p) {
        case AdBannerPosition::TopLeft:
        case AdBannerPosition::CenterLeft:
        case AdBannerPosition::BottomLeft:
            return 0;
        case AdBannerPosition::TopRight:
        case AdBannerPosition::CenterRight:
        case AdBannerPosition::BottomRight:
            return 1;
        default:
            return 0.5f;
    }
}

}  // namespace

AdBannerStrip* AdBannerStrip::Build(Engine::Transform* parent) {
    UI::RectTransform* holder = UIBuild::Stretch("Banner", parent);
    auto* view = holder->gameObject()->AddComponent<AdBannerStrip>();

    UI::RectTransform* s = UIBuild::Stretch("Strip", holder->transform());
    view->strip = s;
    view->background = UIBuild::AddImage(s, Color(0, 0, 0, 1));
    view->background->raycastTarget = false;  // only the creative takes taps

    // The anchor given here is provisional, as Place sets it per banner, but the size stays: 84 in
    // a strip of 100 leaves 8 units above and below.
    UI::RectTransform* c = UIBuild::Rect("Creative", s->transform(), {0.5f, 0.5f}, {}, {640, 84});
    view->creative = c;
    UIBuild::AddImage(c, Color::Hex(0xFFFDF5), UI::ImageShape::RoundedRectangle, 16);
    view->button = c->gameObject()->AddComponent<UI::Button>();
    view->button->pressedScale = 0.97f;

    UI::RectTransform* badge = UIBuild::Rect("Badge", c->transform(), {0, 0.5f}, {28, 0}, {54, 32});
    // The decorations don't catch taps themselves, so a tap on them reaches the creative's button.
    UIBuild::AddImage(badge, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 8)->raycastTarget =
        false;
    UI::Text* badgeText =
        UIBuild::AddText(UIBuild::Stretch("Text", badge->transform()), "AD", 20, Color::Hex(0x1D2B53), 0);
    badgeText->alignment = UI::TextAnchor::MiddleCenter;
    UI::RectTransform* icon = UIBuild::Rect("Icon", c->transform(), {0, 0.5f}, {92, 0}, {64, 64});
    UIBuild::AddSprite(icon, SpriteNames::EmojiLove)->raycastTarget = false;
    UI::RectTransform* copy = UIBuild::Rect("Copy", c->transform(), {0, 0.5f}, {168, 12}, {330, 36});
    UI::Text* title = UIBuild::AddText(copy, "Fresh Farm Juice", 28, Color::Hex(0x1D2B53), 0);
    title->alignment = UI::TextAnchor::MiddleLeft;
    UI::RectTransform* sub = UIBuild::Rect("Subline", c->transform(), {0, 0.5f}, {168, -20}, {330, 28});
    UI::Text* subText = UIBuild::AddText(sub, "Two bottles for one, today only", 20, Color::Hex(0x6C7A96), 0);
    subText->alignment = UI::TextAnchor::MiddleLeft;
    subText->SetFontStyle(Engine::Render::FontStyle::Regular);
    UI::RectTransform* cta = UIBuild::Rect("Open", c->transform(), {1, 0.5f}, {-16, 0}, {112, 52});
    UIBuild::AddImage(cta, Color::Hex(0x3FB950), UI::ImageShape::RoundedRectangle, 26)->raycastTarget = false;
    UIBuild::AddText(UIBuild::Stretch("Text", cta->transform()), "OPEN", 24, Color::white(), 0);

    view->button->onClick.Add(view, &AdBannerStrip::OnClick);
    // Only the strip is switched off. The component sits on the holder, which stays active, so
    // Update keeps running and can show the strip again.
    s->gameObject()->SetActive(false);
    return view;
}

void AdBannerStrip::Update() {
    Engine::LocalAdNetwork* network = LocalNetwork();
    auto shown = network ? network->VisibleBanner() : std::nullopt;
    UI::RectTransform* s = strip.Get();
    if (!s) return;
    if (!shown) {
        shownUnit.clear();
        // The coverage must be cleared along with the strip, or the HUD would keep its gap for a
        // banner that is gone.
        coveredTop = coveredBottom = 0;
        drawn = false;
        if (s->gameObject()->activeSelf()) s->gameObject()->SetActive(false);
        return;
    }
    shownUnit = shown->adUnitId;
    // The placed flag forces the first layout: a first banner at the bottom centre on opaque black
    // would match the default fields and otherwise never be anchored.
    if (!placed || shown->view.position != position || !(shown->view.background == color))
        Place(shown->view.position, shown->view.background);
    if (!s->gameObject()->activeSelf()) s->gameObject()->SetActive(true);
    s->SyncChain();
    const float pixels = s->Geometry().size.y;
    const float row = RowOf(position);
    // Exact comparison works because RowOf returns the literals 0, 0.5 and 1. A middle banner
    // gives 0.5 and so covers neither edge.
    coveredTop = row == 1 ? pixels : 0;
    coveredBottom = row == 0 ? pixels : 0;
    Engine::Vector3 corners[4];
    s->GetWorldCorners(corners);
    // Two opposite corners are enough for the box; min and max make the result independent of
    // which corner comes first.
    drawnMin = {std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y)};
    drawnMax = {std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
    drawn = true;
}

// Update no longer runs once disabled, so the shared values are reset here; otherwise the HUD
// would go on avoiding the banner.
void AdBannerStrip::OnDisable() {
    coveredTop = coveredBottom = 0;
    drawn = false;
}

void BannerClearance::LateUpdate() {
    if (!Engine::Screen::presented()) return;
    auto* rect = UI::RectTransform::Ensure(gameObject());
    UI::Canvas* canvas = rect->gameObject()->GetComponentInParent<UI::Canvas>();
    const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
    const Engine::ScreenInsets device = Engine::Screen::safeAreaInsets();
    // Pixels the device inset already keeps clear are not counted twice, and the scale turns the
    // rest into canvas units. A banner of 150 pixels over an inset of 50 at scale 2 gives 50
    // units; one smaller than the inset gives 0.
    const float top = std::max(0.0f, AdBannerStrip::CoveredTop() - device.top) / scale;
    const float bottom = std::max(0.0f, AdBannerStrip::CoveredBottom() - device.bottom) / scale;
    // The safe area sets the anchors and zero offsets; only the offsets are ours.
    const Engine::Vector2 min{rect->offsetMin().x, bottom}, max{rect->offsetMax().x, -top};
    if (rect->offsetMin() == min && rect->offsetMax() == max) return;
    rect->SetOffsetMin(min);
    rect->SetOffsetMax(max);
}

void AdBannerStrip::Place(AdBannerPosition at, Color c) {
    placed = true;
    position = at;
    color = c;
    UI::RectTransform* s = strip.Get();
    float row = RowOf(at);
    // The anchors span the parent's full width, and the pivot shares their row, so the strip grows
    // inward from its edge: at row 1 its top edge lies on the parent's top and it hangs down 100
    // units.
    s->SetAnchors({0, row}, {1, row});
    s->SetPivot({0.5f, row});
    s->SetSizeDelta({0, Height});
    s->SetAnchoredPosition({0, 0});
    if (UI::Image* bg = background.Get()) bg->color = c;
    if (UI::RectTransform* cr = creative.Get()) {
        // Anchor and pivot share the column in the same way, so the creative's own left edge,
        // centre or right edge is what gets aligned.
        float column = ColumnOf(at);
        cr->SetAnchors({column, 0.5f}, {column, 0.5f});
        cr->SetPivot({column, 0.5f});
        // Corners keep a small margin; the centred creative sits in the middle.
        cr->SetAnchoredPosition({column == 0 ? 8.0f : column == 1 ? -8.0f : 0.0f, 0});
    }
}

void AdBannerStrip::OnClick() {
    // No unit is recorded when no banner is visible, so there is nothing to credit a click to.
    if (shownUnit.empty()) return;
    if (Engine::LocalAdNetwork* network = LocalNetwork()) network->ClickBanner(shownUnit);
}
