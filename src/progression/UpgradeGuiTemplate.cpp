/*
 * Draws the upgrade pictures into the default sprite atlas and describes how the upgrade screen
 * and one of its rows are built. Registering stores two builder functions; a builder runs when its
 * template is instantiated, creates the object tree and fills the public references of
 * UpgradeItem, UpgradeTab and UpgradeGUI. Clicks, prices and switching between states are left to
 * those classes. The screen looks up the row template by name while it is being built, so the row
 * has to be registered by then. Siblings paint in order of creation, so the order of the build
 * steps is part of the look.
 */
#include "progression/UpgradeGuiTemplate.h"

#include <string>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SpriteAtlas.h"
#include "progression/UpgradeGUI.h"
#include "ui/framework/GUIAnim.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/GuiName.h"
#include "ui/framework/UIBuild.h"

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;
using Canvas = UI::SpriteCanvas;

namespace {

// Shared by the registration and by the lookup in BuildScreen; both must use the same name or the
// screen gets no row template.
constexpr const char* kRowTemplate = "GUI/UpgradeItem";
constexpr Color Ink = Color::Hex(0x2B2D42);
constexpr Color Navy = Color::Hex(0x1D2B53);

// ---- Pictures ----

void UpArrow(Canvas& c, Vector2 at, float s, Color colour) {
    // The point given is the middle of the head's base, and y grows downwards. Boxes take half
    // sizes, so at (104, 36) with scale 1 the tip is at y 14 and the shaft runs from 34 to 62,
    // overlapping the head by 2 so the two join.
    auto arrow =
        Canvas::Union({Canvas::Polygon({{at.x, at.y - 22 * s}, {at.x + 20 * s, at.y}, {at.x - 20 * s, at.y}}),
                       Canvas::Box({at.x, at.y + 12 * s}, {8 * s, 14 * s})});
    // The grown shape goes down first and the plain one over it, which leaves a dark rim. Growing
    // the union rather than its parts keeps a rim from crossing between head and shaft.
    c.Fill(Canvas::Grow(arrow, 4), Ink);
    c.Fill(arrow, colour);
}

void Crates(Canvas& c) {
    const Color wood = Color::Hex(0xE0A458);
    // Two crates below, one on top, painted in that order. The lower ones span x 25 to 63 and 65
    // to 103, so the second one's rim of 4 covers the last 2 units of the first and no gap shows
    // between them.
    for (auto [x, y] : {std::pair{44.0f, 92.0f}, {84.0f, 92.0f}, {64.0f, 56.0f}}) {
        auto box = Canvas::Box({x, y}, {19, 17}, 3);
        c.Fill(Canvas::Grow(box, 4), Ink);
        c.Fill(box, Color::Hex(0xF2C27B), wood, y - 17, y + 17);
        c.Fill(Canvas::Box({x, y}, {19, 3}), Color::Hex(0xB7773A));
    }
}

void Shoe(Canvas& c, Color body) {
    auto shoe = Canvas::Union({Canvas::Box({58, 84}, {40, 14}, 10), Canvas::Box({42, 64}, {22, 22}, 8)});
    c.Fill(Canvas::Grow(shoe, 5), Ink);
    c.Fill(shoe, body);
    c.Fill(Canvas::Box({58, 98}, {42, 5}, 3), Color::white());
    for (float y : {32.0f, 48.0f, 64.0f}) c.Fill(Canvas::Capsule({96, y}, {118, y}, 3.5f), Ink);
}

void Gear(Canvas& c, Color body) {
    // A disc of radius 34 with a tooth at every eighth of a turn (0.785398 rad), centred 38 out.
    // The teeth are not rotated. The first spans x 93 to 111 while the disc ends at 98, so the
    // union is one solid piece and takes a single rim.
    std::vector<Canvas::Shape> teeth{Canvas::Circle({64, 64}, 34)};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        teeth.push_back(Canvas::Box({64 + std::cos(a) * 38, 64 + std::sin(a) * 38}, {9, 9}, 2));
    }
    auto gear = Canvas::Union(teeth);
    c.Fill(Canvas::Grow(gear, 4), Ink);
    c.Fill(gear, Color::Lerp(body, Color::white(), 0.3f), body, 20, 108);
    // The hole is painted in the rim colour, not cut out, so it must come after the body.
    c.Fill(Canvas::Circle({64, 64}, 13), Ink);
}

void Bolt(Canvas& c, Vector2 at) {
    // The points are symmetric about the given centre: each has a partner with both offsets
    // negated, so change them in pairs.
    auto bolt = Canvas::Polygon({{at.x + 6, at.y - 26},
                                 {at.x - 14, at.y + 4},
                                 {at.x, at.y + 4},
                                 {at.x - 6, at.y + 26},
                                 {at.x + 14, at.y - 4},
                                 {at.x, at.y - 4}});
    c.Fill(Canvas::Grow(bolt, 4), Ink);
    c.Fill(bolt, Color::Hex(0xFFD23F));
}

void Worker(Canvas& c) {
    // The head ends at y 58 and the body starts at 62; growing both by 4 fills that gap with ink
    // as the neck line. The figure stands left of centre to leave room for the bolt or arrow
    // PaintIcons adds on the right.
    c.Fill(
        Canvas::Grow(Canvas::Union({Canvas::Circle({56, 40}, 18), Canvas::Box({56, 88}, {28, 26}, 12)}), 4),
        Ink);
    c.Fill(Canvas::Box({56, 88}, {28, 26}, 12), Color::Hex(0xFFB300));
    c.Fill(Canvas::Circle({56, 40}, 18), Color::Hex(0xF1C27D));
    c.Fill(Canvas::Box({56, 24}, {20, 6}, 3), Color::Hex(0xE0453A));
}

void Tray(Canvas& c) {
    auto tray = Canvas::Box({56, 92}, {44, 10}, 4);
    c.Fill(Canvas::Grow(tray, 4), Ink);
    c.Fill(tray, Color::Hex(0x90A4AE));
    // The goods reach down to y 81, and to 84 with their rim, while the tray starts at 82. They
    // are painted after it so that they appear to stand on it.
    for (float x : {30.0f, 56.0f, 82.0f}) {
        c.Fill(Canvas::Grow(Canvas::Circle({x, 70}, 11), 3), Ink);
        c.Fill(Canvas::Circle({x, 70}, 11), Color::Hex(0xFF8A3D));
    }
}

// The strings are the keys the pictures are found by, so a renamed key must change wherever it is
// used. Pictures are layered: the subject first, then an arrow for capacity or a bolt for speed.
// The shoe carries its own speed strokes instead.
void PaintIcons() {
    UI::SpriteAtlas& atlas = UI::SpriteAtlas::Default();
    atlas.Add("upgrades/player_capacity", [](Canvas& c) {
        Crates(c);
        UpArrow(c, {104, 36}, 1.0f, Color::Hex(0x3FB950));
    });
    atlas.Add("upgrades/player_speed", [](Canvas& c) { Shoe(c, Color::Hex(0x2F6FDE)); });
    atlas.Add("upgrades/worker_speed", [](Canvas& c) {
        Worker(c);
        Bolt(c, {100, 70});
    });
    atlas.Add("upgrades/worker_capacity", [](Canvas& c) {
        Worker(c);
        UpArrow(c, {102, 72}, 1.0f, Color::Hex(0x3FB950));
    });
    atlas.Add("upgrades/machine_speed", [](Canvas& c) {
        Gear(c, Color::Hex(0x5B7DB1));
        Bolt(c, {98, 96});
    });
    atlas.Add("upgrades/machine_capacity", [](Canvas& c) {
        Tray(c);
        UpArrow(c, {104, 36}, 1.0f, Color::Hex(0x3FB950));
    });
}

// ---- The row ----

UI::Button* BuyButton(UI::RectTransform* row, const char* name, Color colour) {
    // Both buy buttons get the same anchor, offset and size, so they lie exactly on top of each
    // other and the row is meant to show one at a time.
    UI::RectTransform* r = UIBuild::Rect(name, row->transform(), {1, 0.5f}, {-16, 0}, {164, 92});
    UIBuild::AddImage(r, colour, UI::ImageShape::RoundedRectangle, 30);
    return r->gameObject()->AddComponent<UI::Button>();
}

void BuildRow(Engine::GameObject& root) {
    UI::RectTransform* row = UI::RectTransform::Ensure(&root);
    row->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->SetPivot({0.5f, 1});
    // The list's layout group does not resize its children, so this size is final. Four rows with
    // gaps of 16 take 648 of the list's 700 units of height.
    row->SetSizeDelta({600, 150});
    auto* item = root.AddComponent<UpgradeItem>();
    item->bgImage = UIBuild::AddImage(row, Color::Hex(0xEEF2F8), UI::ImageShape::RoundedRectangle, 30);

    UI::RectTransform* badge = UIBuild::Rect("Badge", row->transform(), {0, 0.5f}, {16, 0}, {118, 118});
    UIBuild::AddImage(badge, Color::white(), UI::ImageShape::Circle)->raycastTarget = false;
    UI::RectTransform* icon = UIBuild::Rect("Icon", badge->transform(), {0.5f, 0.5f}, {}, {96, 96});
    item->iconImage = UIBuild::AddSprite(icon, SpriteNames::Star);

    // Names and levels of any length fit the room left of the buttons.
    UI::RectTransform* owner = UIBuild::Rect("Owner", row->transform(), {0, 0.5f}, {148, 30}, {262, 40});
    UI::Text* ownerText = UIBuild::AddText(owner, "", 28, Color::Hex(0x6C7A96), 0);
    // The text starts at 148 and is 262 wide, ending at 410; the buttons begin at 600 - 16 - 164 =
    // 420. Longer text shrinks within the given font sizes instead of running under them.
    ownerText->SetBestFit(true, 18, 28);
    ownerText->alignment = UI::TextAnchor::MiddleLeft;
    item->ownerText = ownerText;
    UI::RectTransform* name = UIBuild::Rect("Name", row->transform(), {0, 0.5f}, {148, -18}, {262, 56});
    UI::Text* nameText = UIBuild::AddText(name, "", 34, Navy, 0);
    nameText->SetBestFit(true, 20, 34);
    nameText->alignment = UI::TextAnchor::MiddleLeft;
    item->nameText = nameText;

    UI::Button* coin = BuyButton(row, "CoinButton", Color::Hex(0x3FB950));
    UI::RectTransform* coinIcon = UIBuild::Rect("Coin", coin->transform(), {0, 0.5f}, {8, 0}, {62, 62});
    UIBuild::AddSprite(coinIcon, SpriteNames::Coin)->raycastTarget = false;
    item->coinUpgradeButton = coin;
    UI::Button* ads = BuyButton(row, "AdsButton", Color::Hex(0x8E5CF6));
    UI::RectTransform* adBadge = UIBuild::Rect("Badge", ads->transform(), {0, 0.5f}, {10, 0}, {62, 40});
    UIBuild::AddImage(adBadge, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 10)->raycastTarget =
        false;
    UIBuild::AddText(UIBuild::Stretch("Text", adBadge->transform()), "AD", 26, Navy, 0);
    item->adsUpgradeButton = ads;
    // One price over whichever button shows.
    UI::RectTransform* price = UIBuild::Rect("Price", row->transform(), {1, 0.5f}, {-22, 0}, {92, 70});
    // Belongs to the row and not to a button, so hiding a button does not hide the price with it.
    item->upgradePriceText = UIBuild::AddText(price, "0", 40, Color::white(), 3);
    item->upgradePriceText->SetBestFit(true, 22, 40);

    // 8 units larger each way than a buy button and created later, so it covers the place of the
    // price and buttons.
    UI::RectTransform* max = UIBuild::Rect("Max", row->transform(), {1, 0.5f}, {-12, 0}, {172, 100});
    UIBuild::AddImage(max, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 32);
    UIBuild::AddText(UIBuild::Stretch("Text", max->transform()), "MAX", 46, Color::Hex(0xE0453A), 4);
    item->maxObject = max->gameObject();

    // Created last, so it paints over the whole row. Unlike the decorations, its image is not
    // taken out of pointer hits.
    UI::RectTransform* locked = UIBuild::Stretch("Locked", row->transform());
    UIBuild::AddImage(locked, Color(0.11f, 0.14f, 0.24f, 0.55f), UI::ImageShape::RoundedRectangle, 30);
    UI::RectTransform* lockIcon = UIBuild::Rect("Lock", locked->transform(), {1, 0.5f}, {-70, 12}, {76, 76});
    UIBuild::AddSprite(lockIcon, SpriteNames::Lock)->raycastTarget = false;
    UI::RectTransform* hint = UIBuild::Rect("Hint", locked->transform(), {1, 0.5f}, {-16, -48}, {250, 30});
    UI::Text* hintText = UIBuild::AddText(hint, "Grow the mart to find it", 20, Color::white(), 2);
    hintText->alignment = UI::TextAnchor::MiddleRight;
    item->lockedGroup = locked->gameObject();
}

// ---- The screen ----

UpgradeTab* MakeTab(Engine::Transform* strip, int i, const char* caption, Color colour, Color rowColour) {
    // A step of 196 is the tab's width of 186 plus a gap of 10. The third tab starts at 392 and
    // ends at 578, inside the strip's 586.
    UI::RectTransform* r = UIBuild::Rect(std::string("Tab") + std::to_string(i), strip, {0, 0.5f},
                                         {static_cast<float>(i) * 196.0f, 0}, {186, 84});
    UIBuild::AddImage(r, colour, UI::ImageShape::RoundedRectangle, 26);
    // Must be on the object before UpgradeTab is added, because UpgradeTab's Awake wires the
    // button it finds there.
    r->gameObject()->AddComponent<UI::Button>();
    auto* tab = r->gameObject()->AddComponent<UpgradeTab>();
    // Keeps 18% of the tab's colour: a red of 47 becomes about 218, pale enough to lie behind the
    // rows.
    tab->bgColor = Color::Lerp(colour, Color::white(), 0.82f);
    tab->itemBGColor = rowColour;
    // The negative margin pushes the ring 5 units outside the tab, half the gap to its neighbour.
    // It starts hidden and is shown through UpgradeTab::ShowAsCurrent.
    UI::RectTransform* mark = UIBuild::Stretch("Current", r->transform(), -5);
    UI::Image* ring = UIBuild::AddImage(mark, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 30);
    ring->borderWidth = 6;
    ring->raycastTarget = false;
    tab->highlight = ring;
    mark->gameObject()->SetActive(false);
    UIBuild::AddText(UIBuild::Stretch("Caption", r->transform()), caption, 32, Color::white(), 3);
    return tab;
}

void BuildScreen(Engine::GameObject& root) {
    auto* canvas = root.AddComponent<UI::Canvas>();
    canvas->sortingOrder = 40;
    auto* scaler = root.AddComponent<UI::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    auto* gui = root.AddComponent<UpgradeGUI>();
    gui->upgradeItemTemplate = Engine::Templates::Find(kRowTemplate);
    // Without an audio manager the screen is still built, just with no clip set.
    if (AudioManager* audio = AudioManager::Ins()) gui->upgradeAudio = audio->FindClip("Upgrade");

    UI::RectTransform* popup = UIBuild::Stretch("MainPopup", root.transform());
    // Everything visible hangs under this object while UpgradeGUI sits on the root, so hiding the
    // panel after a purchase leaves the component itself active.
    gui->mainPopup = popup->gameObject();
    UI::RectTransform* dim = UIBuild::Stretch("Backdrop", popup->transform());
    UIBuild::AddImage(dim, Color(0.05f, 0.08f, 0.16f, 0.6f));

    UI::RectTransform* card = UIBuild::Rect("Card", popup->transform(), {0.5f, 0.5f}, {}, {660, 1000});
    UI::RectTransform* shadow =
        UIBuild::Rect("Shadow", card->transform(), {0.5f, 0.5f}, {0, -10}, {670, 1010});
    UIBuild::AddImage(shadow, Color(0, 0, 0, 0.35f), UI::ImageShape::RoundedRectangle, 56)->softness = 18;
    UI::RectTransform* body = UIBuild::Stretch("Body", card->transform());
    gui->backgroundImage = UIBuild::AddImage(body, Color::white(), UI::ImageShape::RoundedRectangle, 52);
    UI::RectTransform* header = UIBuild::Rect("Header", card->transform(), {0.5f, 1}, {}, {660, 140});
    UIBuild::AddImage(header, Color::Hex(0x3FB950), UI::ImageShape::RoundedRectangle, 52)->raycastTarget =
        false;
    // Same colour as the header and square: its 56 units of height cover the header's lower
    // corners of radius 52, so just the top looks rounded.
    UI::RectTransform* foot = UIBuild::Rect("Foot", header->transform(), {0.5f, 0}, {}, {660, 56});
    UIBuild::AddImage(foot, Color::Hex(0x3FB950))->raycastTarget = false;
    UI::RectTransform* arrow = UIBuild::Rect("Arrow", header->transform(), {0.5f, 0.5f}, {-205, 0}, {76, 76});
    UIBuild::AddSprite(arrow, SpriteNames::Arrow)->raycastTarget = false;
    UI::RectTransform* title = UIBuild::Rect("Title", header->transform(), {0.5f, 0.5f}, {10, 0}, {330, 90});
    UIBuild::AddText(title, "Upgrades", 60, Color::white(), 4);

    UI::RectTransform* close =
        UIBuild::Rect("ExitButton", header->transform(), {1, 0.5f}, {-22, 0}, {84, 84});
    UIBuild::AddImage(close, Color::Hex(0xFF7A45), UI::ImageShape::Circle);
    UIBuild::AddText(UIBuild::Stretch("X", close->transform()), "X", 46, Color::white(), 3);
    gui->ExitButton = close->gameObject()->AddComponent<UI::Button>();

    UI::RectTransform* strip = UIBuild::Rect("Tabs", card->transform(), {0.5f, 1}, {-293, -160}, {586, 84});
    strip->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With the pivot at the left edge, the x offset of -293, half the width of 586, centres the
    // strip on the card. Change the two together.
    strip->SetPivot({0, 1});
    // UpgradeGUI numbers the tabs, so their order here must agree with the index passed to MakeTab
    // and with the order of the map's upgrade lists.
    gui->tabs.emplace_back(
        MakeTab(strip->transform(), 0, "Player", Color::Hex(0x2F6FDE), Color::Hex(0xE8F0FE)));
    gui->tabs.emplace_back(
        MakeTab(strip->transform(), 1, "Workers", Color::Hex(0xF28C28), Color::Hex(0xFFF1E2)));
    gui->tabs.emplace_back(
        MakeTab(strip->transform(), 2, "Machines", Color::Hex(0x5B7DB1), Color::Hex(0xEAF0F8)));

    UI::RectTransform* list = UIBuild::Rect("Rows", card->transform(), {0.5f, 1}, {0, -268}, {600, 700});
    auto* layout = list->gameObject()->AddComponent<UI::VerticalLayoutGroup>();
    layout->spacing = 16;
    // The group places the rows but leaves them the size BuildRow gave them.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childAlignment = Engine::Render::TextAnchor::UpperCenter;
    gui->upgradeItemsParent = list->transform();

    auto* anim = root.AddComponent<GUIScaleAnim>();
    // Scales the card and not the popup, so the backdrop keeps filling the screen during the
    // animation.
    anim->target = card->transform();
    gui->anim = anim;
}

}  // namespace

namespace UpgradeGuiTemplate {

void Register() {
    PaintIcons();
    // The last argument is whether an instance starts active: rows do, the screen does not.
    Engine::Templates::Register({kRowTemplate, BuildRow, true});
    // Screens are authored hidden: the controller opens them.
    Engine::Templates::Register({"GUI/" + std::string(GuiName::Upgrade), BuildScreen, false});
}

}  // namespace UpgradeGuiTemplate
