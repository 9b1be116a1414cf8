#include "ui/GuiTemplates.h"

#include <string>

#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/GuiName.h"
#include "ui/LoadingGUI.h"
#include "ui/UIBuild.h"

namespace GuiTemplates {

namespace {

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

void Screen(Engine::GameObject& root, int sortingOrder) {
    auto* canvas = root.AddComponent<UI::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = root.AddComponent<UI::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
}

// A full-screen cover in the game's colours: title, cart, and a rounded bar that fills.
void BuildLoading(Engine::GameObject& root) {
    Screen(root, 100);
    auto* gui = root.AddComponent<LoadingGUI>();
    UI::RectTransform* bg = UIBuild::Stretch("Background", root.transform());
    gui->graphics.emplace_back(UIBuild::AddImage(bg, Color::Hex(0x2F6FDE)));
    UI::RectTransform* glow = UIBuild::Rect("Glow", root.transform(), {0.5f, 0.62f}, {}, {620, 620});
    UI::Image* glowImage = UIBuild::AddImage(glow, Color::Hex(0x5B9BFF, 0.55f), UI::ImageShape::Circle);
    glowImage->softness = 120;
    gui->graphics.emplace_back(glowImage);

    UI::RectTransform* cart = UIBuild::Rect("Cart", root.transform(), {0.5f, 0.62f}, {}, {300, 300});
    gui->graphics.emplace_back(UIBuild::AddSprite(cart, UI::SpriteNames::Cart));
    UI::RectTransform* title = UIBuild::Rect("Title", root.transform(), {0.5f, 0.8f}, {}, {640, 150});
    UI::Text* titleText = UIBuild::AddText(title, "AISLES", 112, Color::Hex(0xFFD23F), 7);
    gui->graphics.emplace_back(titleText);
    UI::RectTransform* sub = UIBuild::Rect("Subtitle", root.transform(), {0.5f, 0.73f}, {}, {640, 60});
    gui->graphics.emplace_back(UIBuild::AddText(sub, "Run your own supermarket", 34, Color::white(), 3));

    UI::RectTransform* bar = UIBuild::Rect("LoadingBar", root.transform(), {0.5f, 0.2f}, {}, {520, 56});
    gui->loadingBar = bar->gameObject();
    gui->graphics.emplace_back(
        UIBuild::AddImage(bar, Color::Hex(0x1B2A4A, 0.9f), UI::ImageShape::RoundedRectangle, 28));
    UI::RectTransform* fillRect = UIBuild::Stretch("Fill", bar->transform(), 7);
    UI::Image* fill = UIBuild::AddImage(fillRect, Color::Hex(0x7CE35B), UI::ImageShape::RoundedRectangle, 21);
    fill->type = UI::ImageType::Filled;
    fill->fillMethod = UI::FillMethod::Horizontal;
    fill->fillOrigin = UI::OriginHorizontal::Left;
    fill->fillAmount = 0;
    gui->loadingBarFill = fill;
    gui->graphics.emplace_back(fill);
    UI::RectTransform* label = UIBuild::Rect("Label", bar->transform(), {0.5f, 1}, {0, 50}, {520, 50});
    gui->graphics.emplace_back(UIBuild::AddText(label, "Loading...", 34, Color::white(), 3));
    bar->gameObject()->SetActive(false);
}

}  // namespace

void RegisterAll() {
    // Screens are authored hidden: the controller opens them.
    Engine::Templates::Register({"GUI/" + std::string(GuiName::Loading), BuildLoading, false});
}

}  // namespace GuiTemplates
