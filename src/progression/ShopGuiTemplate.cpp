/*
 * Builds the shop screen and its tile in code, widget by widget, and hands both builders to the
 * template registry. Register paints the button picture, then registers the tile ahead of the
 * screen, which looks the tile up by name while it is being built. Each builder adds its component
 * to the root first and fills that component's references as the widgets come into being, so
 * HatItem and ShopGUI find them set. Children are made back to front, a later sibling lying over
 * an earlier one. The tile and the preview both show their 3D part through AddModelView.
 */
#include "progression/ShopGuiTemplate.h"

#include <string>

#include "characters/PlayerSkinController.h"
#include "characters/PlayerTemplate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteAtlas.h"
#include "progression/ShopGUI.h"
#include "ui/framework/GUIAnim.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/GuiName.h"
#include "ui/framework/UIBuild.h"

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
namespace UI = Engine::UI;
using Canvas = UI::SpriteCanvas;

namespace {

// Used both to register the tile and to find it in BuildScreen; the two must agree or the shop has
// no tile to copy.
constexpr const char* kTileTemplate = "GUI/HatItem";
constexpr Color Ink = Color::Hex(0x2B2D42);
constexpr Color Navy = Color::Hex(0x1D2B53);
constexpr Color Orange = Color::Hex(0xF28C28);
constexpr int kLayer = Engine::MeshRenderer::kModelViewLayer;

// A top hat for the HUD's button.
void PaintButton() {
    UI::SpriteAtlas::Default().Add(ShopGuiTemplate::kButtonSprite, [](Canvas& c) {
        // Brim and crown are joined into one shape first, so the outline runs round the whole hat
        // and not across the line where they meet.
        auto hat = Canvas::Union({Canvas::Ellipse({64, 94}, {50, 13}), Canvas::Box({64, 58}, {30, 36}, 6)});
        // The grown shape goes down first and the hat over it, which leaves a rim of ink 5 wide.
        c.Fill(Canvas::Grow(hat, 5), Ink);
        c.Fill(hat, Color::Hex(0x3A3F58), Color::Hex(0x23263A), 20, 108);
        c.Fill(Canvas::Box({64, 80}, {30, 7}), Color::Hex(0xE0453A));
        c.Fill(Canvas::Box({50, 48}, {5, 20}, 4), Color(1, 1, 1, 0.25f));
    });
}

// A 3D view under `parent` of whatever is put under its subject, which is returned. The subject
// and what a hat holder adds under it are on the model view's layer, so the world leaves them out.
Engine::Transform* AddModelView(UI::RectTransform* r, Vector3 cameraAt, Vector3 lookAt, float fov,
                                bool fit = false) {
    // The view and its subject get the same layer: with two different ones the view would look for
    // objects on a layer where the subject is not.
    auto* view = r->gameObject()->AddComponent<UI::ModelView>();
    Engine::GameObject* subject = Engine::GameObject::Create("Subject", r->transform());
    subject->SetLayer(kLayer);
    view->subject = subject->transform();
    view->layer = kLayer;
    view->cameraPosition = cameraAt;
    view->lookAt = lookAt;
    view->fieldOfView = fov;
    view->fitToBounds = fit;
    return subject->transform();
}

// ---- The tile ----

void BuildTile(Engine::GameObject& root) {
    UI::RectTransform* tile = UI::RectTransform::Ensure(&root);
    // The same size as the grid's cellSize in BuildScreen; change both together, as the widgets
    // below are placed for 136 by 168.
    tile->SetSizeDelta({136, 168});
    auto* item = root.AddComponent<HatItem>();
    // This background is left to receive touches while the pictures laid over it give theirs up,
    // so a tap on the hat or the price still reaches the tile's button.
    item->bgImage = UIBuild::AddImage(tile, Color::Hex(0xEEF2F8), UI::ImageShape::RoundedRectangle, 26);
    item->m_Button = root.AddComponent<UI::Button>();

    UI::RectTransform* name = UIBuild::Rect("Name", tile->transform(), {0.5f, 1}, {0, -6}, {128, 28});
    item->nameText = UIBuild::AddText(name, "", 22, Navy, 0);
    // A long name shrinks from 22 down to 14 to stay within its 128 wide box.
    item->nameText->SetBestFit(true, 14, 22);

    // The hat itself, turned a little towards the viewer and framed whatever its shape, over a
    // pale disc.
    UI::RectTransform* spot = UIBuild::Rect("Spot", tile->transform(), {0.5f, 1}, {0, -34}, {92, 92});
    UIBuild::AddImage(spot, Color::white(), UI::ImageShape::Circle)->raycastTarget = false;
    UI::RectTransform* model = UIBuild::Rect("Model", tile->transform(), {0.5f, 1}, {0, -32}, {128, 96});
    // From 1.2 up and 3 back, aimed at 0.1, the camera looks down on the hat by about 20 degrees
    // (a drop of 1.1 over 3).
    Engine::Transform* subject = AddModelView(model, {0, 1.2f, -3.0f}, {0, 0.1f, 0}, 30, true);
    // The turn sits on an object of its own that also serves as the hat root, so whatever hat is
    // put under it is turned without its own rotation being touched.
    Engine::GameObject* turn = Engine::GameObject::Create("Turn", subject);
    turn->SetLayer(kLayer);
    turn->transform()->SetLocalEulerAngles({0, 200, 0});
    auto* holder = turn->AddComponent<PlayerSkinController>();
    holder->HatRoot = turn->transform();
    item->modelHolder = holder;
    // Same place and size as the disc, so a picture covers it exactly.
    UI::RectTransform* icon = UIBuild::Rect("Icon", tile->transform(), {0.5f, 1}, {0, -34}, {92, 92});
    item->iconImage = UIBuild::AddImage(icon, Color::white());
    item->iconImage->raycastTarget = false;
    icon->gameObject()->SetActive(false);  // only for hats with a picture of their own

    // The price, a coin and the number, on a green pill.
    UI::RectTransform* price = UIBuild::Rect("CoinGroup", tile->transform(), {0.5f, 0}, {0, 6}, {124, 38});
    UIBuild::AddImage(price, Color::Hex(0x3FB950), UI::ImageShape::RoundedRectangle, 19)->raycastTarget =
        false;
    UI::RectTransform* coin = UIBuild::Rect("Coin", price->transform(), {0, 0.5f}, {0, 0}, {40, 40});
    UIBuild::AddSprite(coin, SpriteNames::Coin)->raycastTarget = false;
    UI::RectTransform* value = UIBuild::Rect("Value", price->transform(), {0.5f, 0.5f}, {14, 0}, {80, 34});
    item->coinValueText = UIBuild::AddText(value, "0", 28, Color::white(), 3);
    // Prices with many digits shrink to 16 at the smallest instead of running out of the pill.
    item->coinValueText->SetBestFit(true, 16, 28);
    item->coinGroup = price->gameObject();

    // The advert badge.
    UI::RectTransform* ads = UIBuild::Rect("AdsGroup", tile->transform(), {0.5f, 0}, {0, 6}, {124, 38});
    UIBuild::AddImage(ads, Color::Hex(0x8E5CF6), UI::ImageShape::RoundedRectangle, 19)->raycastTarget = false;
    UI::RectTransform* adBadge = UIBuild::Rect("Badge", ads->transform(), {0.5f, 0.5f}, {0, 0}, {60, 30});
    UIBuild::AddImage(adBadge, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 8)->raycastTarget =
        false;
    UIBuild::AddText(UIBuild::Stretch("Text", adBadge->transform()), "AD", 22, Navy, 0);
    item->adsGroup = ads->gameObject();

    // Made last to lie over the rest of the tile. Its radius of 30 is the tile's 26 plus the 4 of
    // the negative margin, so the two outlines run parallel.
    UI::RectTransform* frame = UIBuild::Stretch("SelectedFrame", tile->transform(), -4);
    UI::Image* ring = UIBuild::AddImage(frame, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 30);
    // With a border only the edge is drawn, and the hat stays visible inside the frame.
    ring->borderWidth = 7;
    ring->raycastTarget = false;
    item->SelectedFrame = frame->gameObject();
    // Matches isSelected, which starts false; Select shows the frame.
    frame->gameObject()->SetActive(false);
}

// ---- The screen ----

void BuildScreen(Engine::GameObject& root) {
    auto* canvas = root.AddComponent<UI::Canvas>();
    canvas->sortingOrder = 40;
    auto* scaler = root.AddComponent<UI::CanvasScaler>();
    // The sizes below are in units of this 720 by 1280 screen.
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    auto* gui = root.AddComponent<ShopGUI>();
    // Looked up once, when the screen is built, so the tile must be registered by then.
    gui->hatItemTemplate = Engine::Templates::Find(kTileTemplate);

    UI::RectTransform* dim = UIBuild::Stretch("Backdrop", root.transform());
    // Covers the whole screen and keeps receiving touches, so a tap beside the card does not fall
    // through to what lies behind.
    UIBuild::AddImage(dim, Color(0.05f, 0.08f, 0.16f, 0.6f));

    // Low enough on the screen that the coin bar shows above it.
    UI::RectTransform* card = UIBuild::Rect("Card", root.transform(), {0.5f, 0.5f}, {0, -24}, {660, 1000});
    // Made before the body so that it lies under it. It is 5 larger on each side and moved 10
    // down: 15 show below the card and nothing above it.
    UI::RectTransform* shadow =
        UIBuild::Rect("Shadow", card->transform(), {0.5f, 0.5f}, {0, -10}, {670, 1010});
    UIBuild::AddImage(shadow, Color(0, 0, 0, 0.35f), UI::ImageShape::RoundedRectangle, 56)->softness = 18;
    UI::RectTransform* body = UIBuild::Stretch("Body", card->transform());
    UIBuild::AddImage(body, Color::white(), UI::ImageShape::RoundedRectangle, 52);
    // Down the card's 1000 units the header takes 0 to 110, the stage 124 to 424 and the tiles 436
    // to 988; a change to one height moves the others.
    UI::RectTransform* header = UIBuild::Rect("Header", card->transform(), {0.5f, 1}, {}, {660, 110});
    UIBuild::AddImage(header, Orange, UI::ImageShape::RoundedRectangle, 52)->raycastTarget = false;
    // A square strip over the lower part of the header: its 56 cover the rounded corners of 52, so
    // the header ends in a straight edge.
    UI::RectTransform* foot = UIBuild::Rect("Foot", header->transform(), {0.5f, 0}, {}, {660, 56});
    UIBuild::AddImage(foot, Orange)->raycastTarget = false;
    UI::RectTransform* badge = UIBuild::Rect("Icon", header->transform(), {0.5f, 0.5f}, {-180, 0}, {80, 80});
    UIBuild::AddSprite(badge, ShopGuiTemplate::kButtonSprite)->raycastTarget = false;
    UI::RectTransform* title = UIBuild::Rect("Title", header->transform(), {0.5f, 0.5f}, {20, 0}, {320, 90});
    UIBuild::AddText(title, "Hat Shop", 56, Color::white(), 4);
    UI::RectTransform* close =
        UIBuild::Rect("CloseButton", header->transform(), {1, 0.5f}, {-18, 0}, {80, 80});
    // The circle is the button's touch area, so unlike the header's other images it keeps its
    // raycastTarget.
    UIBuild::AddImage(close, Color::Hex(0xE0453A), UI::ImageShape::Circle);
    UIBuild::AddText(UIBuild::Stretch("X", close->transform()), "X", 46, Color::white(), 3);
    gui->CloseButton = close->gameObject()->AddComponent<UI::Button>();

    // The preview: the player's body turned three quarters to the viewer, on a stage.
    UI::RectTransform* stage = UIBuild::Rect("Stage", card->transform(), {0.5f, 1}, {0, -124}, {600, 300});
    UIBuild::AddImage(stage, Color::Hex(0xFFF1E2), UI::ImageShape::RoundedRectangle, 36)->raycastTarget =
        false;
    UI::RectTransform* glow = UIBuild::Rect("Glow", stage->transform(), {0.5f, 0.5f}, {0, 10}, {260, 260});
    UI::Image* glowImage = UIBuild::AddImage(glow, Color(1, 1, 1, 0.9f), UI::ImageShape::Circle);
    glowImage->softness = 60;
    glowImage->raycastTarget = false;
    UI::RectTransform* floor = UIBuild::Rect("Floor", stage->transform(), {0.5f, 0}, {0, 8}, {200, 40});
    UIBuild::AddImage(floor, Color::Hex(0xF2C27B, 0.8f), UI::ImageShape::Circle)->raycastTarget = false;
    UI::RectTransform* preview = UIBuild::Stretch("Preview", stage->transform());
    // Framed for the tallest hat, so the character keeps its size whatever it wears.
    Engine::Transform* subject = AddModelView(preview, {0, 1.55f, -5.8f}, {0, 1.22f, 0}, 26);
    Engine::GameObject* model = Engine::GameObject::Create("PreviewPlayer", subject);
    model->transform()->SetLocalEulerAngles({0, 160, 0});
    // BuildBody returns the transform that hats hang from, which the holder below needs as its
    // HatRoot.
    Engine::Transform* hatRoot = PlayerTemplate::BuildBody(model->transform());
    // Has to follow BuildBody, which creates the body parts: parts added later would stay on their
    // own layer and be absent from the preview.
    UI::ModelView::SetLayerRecursively(model, kLayer);
    auto* holder = model->AddComponent<PlayerSkinController>();
    holder->HatRoot = hatRoot;
    gui->playerSkinController = holder;

    // The tiles, four a row, scrolling when the catalogue outgrows the card.
    UI::RectTransform* viewport = UIBuild::Rect("Tiles", card->transform(), {0.5f, 1}, {0, -436}, {600, 552});
    viewport->gameObject()->AddComponent<UI::RectMask2D>();
    // Fully transparent, but it gives a drag that starts in a gap between tiles something to land
    // on.
    UIBuild::AddImage(viewport, Color(1, 1, 1, 0));
    UI::RectTransform* content = UIBuild::Rect("Content", viewport->transform(), {0.5f, 1}, {}, {600, 552});
    auto* grid = content->gameObject()->AddComponent<UI::GridLayoutGroup>();
    // Four cells and three gaps take 4 x 136 + 3 x 18 = 598 of the 600 width. Three rows take 10 +
    // 3 x 168 + 2 x 14 = 542 of the 552 height, so scrolling starts with the thirteenth hat.
    grid->cellSize = {136, 168};
    grid->spacing = {18, 14};
    grid->padding.top = 10;
    grid->constraint = UI::GridConstraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = Engine::Render::TextAnchor::UpperCenter;
    // Makes the content as tall as its rows; with a fixed height of 552 the scroll view would have
    // nothing to scroll.
    auto* fitter = content->gameObject()->AddComponent<UI::ContentSizeFitter>();
    fitter->verticalFit = UI::FitMode::PreferredSize;
    auto* scroll = viewport->gameObject()->AddComponent<UI::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->movementType = UI::MovementType::Clamped;
    // Tiles must be created under the content, where the grid places them and the scroll view
    // moves them.
    gui->itemParent = content->transform();

    auto* anim = root.AddComponent<GUIScaleAnim>();
    // The card alone is scaled; the backdrop keeps covering the screen during the animation.
    anim->target = card->transform();
    gui->anim = anim;
}

}  // namespace

namespace ShopGuiTemplate {

// The tile is registered active, so its copies show as soon as they are made.
void Register() {
    PaintButton();
    Engine::Templates::Register({kTileTemplate, BuildTile, true});
    // Screens are authored hidden: the controller opens them.
    Engine::Templates::Register({"GUI/" + std::string(GuiName::Shop), BuildScreen, false});
}

}  // namespace ShopGuiTemplate
