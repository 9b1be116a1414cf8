/*
 * Draws full-screen adverts on a canvas above the game and reports how each one closed. Create
 * builds all widgets once and Awake registers the screen with OutsideServices, so that adverts
 * arrive through Show. Show records the length, the start time and the callback; Update then
 * repaints through Refresh until the time runs out or the close button ends it early. Both
 * endings, and a second Show during an advert, go through Finish, which hides the layer, unblocks
 * input and answers the callback. Time left is worked out from the real-time clock on each call,
 * so no countdown is stored.
 */
#include "ui/AdOverlayScreen.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/outside/OutsideServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/SpriteAtlas.h"
#include "ui/AdBannerStrip.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/UIBuild.h"

using Engine::AdFormat;
using Engine::Color;
namespace UI = Engine::UI;

namespace {

// Above every screen of the game, the loading screen included.
constexpr int kSortingOrder = 1000;

// Pretend products, shown in turn; none of them exists.
struct Creative {
    std::string_view headline;
    std::string_view tagline;
    std::string_view action;
    // A name that ApplyCreative looks up in the GameSprites atlas when the advert is shown; the
    // picture itself is not held here.
    std::string_view sprite;
    // Written as 0xRRGGBB. ApplyCreative gives it to the card in full and to the glow at 0.22
    // opacity.
    uint32_t color;
};
constexpr Creative kCreatives[] = {
    {"FRESH FARM JUICE", "Squeezed at dawn. Two bottles for the price of one!", "ORDER NOW",
     SpriteNames::EmojiLove, 0xF28C28},
    {"COIN QUEST", "Match three, win a mountain of coins. Free to play!", "PLAY FREE", SpriteNames::Coin,
     0x8E5CF6},
    {"SPEEDY BOXES", "Anything you want, at your door within the hour.", "INSTALL", SpriteNames::Box,
     0x2F9BFF},
    {"STAR SNACKS", "The crunchiest crisps this side of the galaxy.", "LEARN MORE", SpriteNames::Star,
     0xE5484D},
};

// A format without a case of its own, the interstitial among them, gets the last caption. Refresh
// replaces the rewarded caption once closing is allowed.
std::string_view CaptionOf(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "Watch to the end to earn your reward";
        case AdFormat::AppOpen:
            return "Your mart opens right after this advert";
        default:
            return "The game carries on after this advert";
    }
}

UI::Text* Label(UI::RectTransform* r, std::string_view text, float size, Color color,
                UI::TextAnchor align = UI::TextAnchor::MiddleCenter, float outline = 0) {
    UI::Text* t = UIBuild::AddText(r, text, size, color, outline);
    t->alignment = align;
    return t;
}

}  // namespace

AdOverlayScreen* AdOverlayScreen::Create() {
    // The root starts switched off and is switched on as the last step of the build, when every
    // widget the behaviour refers to is in place.
    Engine::GameObject* root = Engine::GameObject::Create("AdScreen", nullptr, false);
    auto* canvas = root->AddComponent<UI::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<UI::CanvasScaler>();
    // The same 720 by 1280 reference and 0.5 match as the screens in GuiTemplates.cpp, so sizes
    // here are in the same units as theirs.
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    auto* screen = root->AddComponent<AdOverlayScreen>();

    // Built before the advert layer and outside it: the layer lies over the strip, and hiding the
    // layer leaves the strip alone.
    screen->banner = AdBannerStrip::Build(root->transform());

    UI::RectTransform* layer = UIBuild::Stretch("Advert", root->transform());
    // The whole advert hangs under this one object, so Show and Finish have a single switch to
    // flip.
    screen->layer = layer->gameObject();
    // The cover takes every press, so nothing under it hears one.
    UIBuild::AddImage(layer, Color::Hex(0x0E1424));
    UI::RectTransform* glow = UIBuild::Rect("Glow", layer->transform(), {0.5f, 0.56f}, {}, {820, 820});
    UI::Image* glowImage = UIBuild::AddImage(glow, Color::Hex(0xF28C28, 0.22f), UI::ImageShape::Circle);
    glowImage->softness = 220;
    glowImage->raycastTarget = false;
    screen->glow = glowImage;

    // Only the top row sits in the safe area. The card, caption, progress bar and status hang from
    // the layer itself and are placed against the full screen.
    UI::RectTransform* safe = UIBuild::Stretch("SafeArea", layer->transform());
    safe->gameObject()->AddComponent<UI::SafeArea>();

    // Top row: the advert badge on the left, the close button on the right.
    UI::RectTransform* badge = UIBuild::Rect("Badge", safe->transform(), {0, 1}, {28, -40}, {68, 40});
    UIBuild::AddImage(badge, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 10)->raycastTarget =
        false;
    Label(UIBuild::Stretch("Text", badge->transform()), "AD", 26, Color::Hex(0x1D2B53));
    UI::RectTransform* kind = UIBuild::Rect("Kind", safe->transform(), {0, 1}, {112, -40}, {420, 40});
    Label(kind, "Advertisement", 26, Color(1, 1, 1, 0.7f), UI::TextAnchor::MiddleLeft)
        ->SetFontStyle(Engine::Render::FontStyle::Regular);

    UI::RectTransform* close = UIBuild::Rect("Close", safe->transform(), {1, 1}, {-22, -22}, {92, 92});
    // This disc stays a raycast target, unlike the ring drawn over it, because it gives the button
    // its press area.
    UIBuild::AddImage(close, Color(0, 0, 0, 0.55f), UI::ImageShape::Circle);
    screen->closeButton = close->gameObject()->AddComponent<UI::Button>();
    UI::RectTransform* ring = UIBuild::Stretch("Ring", close->transform(), 4);
    UI::Image* ringImage = UIBuild::AddImage(ring, Color(1, 1, 1, 0.95f), UI::ImageShape::Circle);
    ringImage->borderWidth = 6;
    ringImage->type = UI::ImageType::Filled;
    ringImage->fillMethod = UI::FillMethod::Radial360;
    ringImage->fillOrigin = UI::Origin360::Top;
    ringImage->raycastTarget = false;
    screen->closeRing = ringImage;
    screen->closeLabel = Label(UIBuild::Stretch("Label", close->transform()), "X", 40, Color::white());

    // The card: a bright pretend product.
    UI::RectTransform* shadow =
        UIBuild::Rect("CardShadow", layer->transform(), {0.5f, 0.545f}, {0, -12}, {620, 860});
    UIBuild::AddImage(shadow, Color(0, 0, 0, 0.5f), UI::ImageShape::RoundedRectangle, 44)->softness = 28;
    UI::RectTransform* card = UIBuild::Rect("Card", layer->transform(), {0.5f, 0.545f}, {}, {600, 840});
    screen->card = UIBuild::AddImage(card, Color::Hex(0xF28C28), UI::ImageShape::RoundedRectangle, 40);
    screen->card->raycastTarget = false;
    UI::RectTransform* disc = UIBuild::Rect("Hero", card->transform(), {0.5f, 1}, {0, -56}, {380, 380});
    UIBuild::AddImage(disc, Color(1, 1, 1, 0.24f), UI::ImageShape::Circle)->raycastTarget = false;
    UI::RectTransform* icon = UIBuild::Stretch("Icon", disc->transform(), 62);
    screen->heroIcon = UIBuild::AddSprite(icon, SpriteNames::EmojiLove);
    screen->heroIcon->raycastTarget = false;
    UI::RectTransform* headline =
        UIBuild::Rect("Headline", card->transform(), {0.5f, 1}, {0, -462}, {560, 84});
    screen->headline = Label(headline, "", 58, Color::white(), UI::TextAnchor::MiddleCenter, 5);
    // Headlines differ in length, so the size may fall from 58 to 34 to keep one inside its
    // 560-wide box.
    screen->headline->SetBestFit(true, 34, 58);
    UI::RectTransform* tagline =
        UIBuild::Rect("Tagline", card->transform(), {0.5f, 1}, {0, -556}, {540, 120});
    screen->tagline = Label(tagline, "", 32, Color::white(), UI::TextAnchor::UpperCenter, 1.5f);
    screen->tagline->SetWrap(true);
    UI::RectTransform* cta = UIBuild::Rect("Action", card->transform(), {0.5f, 0}, {0, 52}, {400, 104});
    screen->callToActionBack =
        UIBuild::AddImage(cta, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 52);
    // The action is only a picture of a button: it has no Button component, and presses pass
    // through it.
    screen->callToActionBack->raycastTarget = false;
    screen->callToAction = Label(UIBuild::Stretch("Text", cta->transform()), "", 40, Color::Hex(0x1D2B53));

    // Under the card: what this advert means for the player, and how long it still runs.
    UI::RectTransform* caption = UIBuild::Rect("Caption", layer->transform(), {0.5f, 0}, {0, 176}, {660, 44});
    screen->caption = Label(caption, "", 30, Color(1, 1, 1, 0.9f));
    UI::RectTransform* bar = UIBuild::Rect("Progress", layer->transform(), {0.5f, 0}, {0, 124}, {600, 22});
    UIBuild::AddImage(bar, Color(1, 1, 1, 0.16f), UI::ImageShape::RoundedRectangle, 11)->raycastTarget =
        false;
    UI::Image* fill = UIBuild::AddImage(UIBuild::Stretch("Fill", bar->transform()), Color::Hex(0xFFD23F),
                                        UI::ImageShape::RoundedRectangle, 11);
    fill->type = UI::ImageType::Filled;
    fill->fillMethod = UI::FillMethod::Horizontal;
    fill->fillOrigin = UI::OriginHorizontal::Left;
    fill->raycastTarget = false;
    screen->progressFill = fill;
    UI::RectTransform* status = UIBuild::Rect("Status", layer->transform(), {0.5f, 0}, {0, 70}, {600, 40});
    screen->status = Label(status, "", 28, Color::white());
    UI::RectTransform* small = UIBuild::Rect("SmallPrint", layer->transform(), {0.5f, 0}, {0, 22}, {680, 30});
    Label(small, "A pretend advert from the local test network", 20, Color(1, 1, 1, 0.45f))
        ->SetFontStyle(Engine::Render::FontStyle::Regular);

    screen->closeButton->onClick.Add(screen, &AdOverlayScreen::OnCloseButton);
    // Only the layer starts hidden. The root stays on, so the banner can show while no advert is
    // up.
    layer->gameObject()->SetActive(false);
    Engine::DontDestroyOnLoad(root);
    root->SetActive(true);
    return screen;
}

void AdOverlayScreen::Awake() {
    Engine::OutsideServices::SetOverlay(this);
}

void AdOverlayScreen::OnDestroy() {
    // No Finish follows from here, so without this line the game would stay without input after
    // the screen is gone.
    if (showing) Engine::Input::SetBlocked(false);
    // Whoever asked is not answered: the screen only goes when the engine does.
    pending = nullptr;
    // AdOverlay is the second base class, so its address can differ from that of the whole object;
    // the cast makes the two pointers comparable. The registration is cleared only while it is
    // still this screen, which leaves an overlay set later in place.
    if (&Engine::OutsideServices::Overlay() == static_cast<Engine::AdOverlay*>(this))
        Engine::OutsideServices::SetOverlay(nullptr);
}

void AdOverlayScreen::Show(AdFormat f, float seconds, std::function<void(bool completed)> onClosed) {
    // The network shows one advert at a time; a second one replaces the first, unearned.
    if (showing) Finish(false);
    showing = true;
    format = f;
    // A negative length becomes 0, which also keeps the clamp in CloseDelay valid, since its upper
    // bound may not lie below 0. An advert of 0 seconds ends as completed at the next Update.
    length = std::max(0.0f, seconds);
    shownAt = Engine::Time::realtimeSinceStartupAsDouble();
    pending = std::move(onClosed);
    ApplyCreative();
    // Counted after the creative is picked, so the first advert uses entry 0. With four entries
    // the fifth advert, at count 4, is back at entry 0.
    ++shownCount;
    if (Engine::GameObject* l = layer.Get()) l->SetActive(true);
    // Fingers already down (a joystick drag) end here, and keys and sticks stop reaching the game.
    UI::EventSystem::Current().CancelAll();
    Engine::Input::SetBlocked(true);
    // Paints the new state at once; until the next Update the button, ring and texts would
    // otherwise be those of the last advert.
    Refresh();
}

// The rule is capped at the advert's length: a rewarded advert of 3 s under the 5 s rule gives 3,
// so the wait never outlasts the advert. Formats without a branch of their own use the
// interstitial rule.
float AdOverlayScreen::CloseDelay() const {
    float rule = format == AdFormat::Rewarded  ? closeAfter.rewarded
                 : format == AdFormat::AppOpen ? closeAfter.appOpen
                                               : closeAfter.interstitial;
    return std::clamp(rule, 0.0f, length);
}

bool AdOverlayScreen::CanClose() const {
    if (!showing) return false;
    return Engine::Time::realtimeSinceStartupAsDouble() - shownAt >= CloseDelay();
}

float AdOverlayScreen::Remaining() const {
    if (!showing) return 0;
    double left = length - (Engine::Time::realtimeSinceStartupAsDouble() - shownAt);
    // The clock can pass the end between two frames: a 15 s advert shown 15.02 s ago has 0 left,
    // not -0.02.
    return static_cast<float>(std::max(0.0, left));
}

void AdOverlayScreen::Update() {
    if (!showing) return;
    // Running out of time counts as completed for every format; the caller decides what that is
    // worth.
    if (Remaining() <= 0) {
        Finish(true);
        return;
    }
    Refresh();
}

void AdOverlayScreen::OnCloseButton() {
    // The button's interactable state is only as fresh as the last Refresh, so the rule is tested
    // again on the clock. CanClose is also false when no advert is up.
    if (!CanClose()) return;
    // Ended early unless its time ran out in this very frame.
    Finish(Remaining() <= 0);
}

// State is reset before the answer goes out, and the callback is moved into a local first. When it
// opens the next advert through Show, the new callback lands in pending and is not wiped here. An
// empty callback is skipped.
void AdOverlayScreen::Finish(bool completed) {
    showing = false;
    if (Engine::GameObject* l = layer.Get()) l->SetActive(false);
    Engine::Input::SetBlocked(false);
    std::function<void(bool)> answer = std::move(pending);
    pending = nullptr;
    if (answer) answer(completed);
}

void AdOverlayScreen::ApplyCreative() {
    const Creative& c = kCreatives[static_cast<size_t>(shownCount) % std::size(kCreatives)];
    if (UI::Image* i = card.Get()) i->color = Color::Hex(c.color);
    if (UI::Image* i = heroIcon.Get()) i->SetSprite(GameSprites::Atlas().Find(c.sprite));
    if (UI::Text* t = headline.Get()) t->SetText(c.headline);
    if (UI::Text* t = tagline.Get()) t->SetText(c.tagline);
    if (UI::Text* t = callToAction.Get()) t->SetText(c.action);
    if (UI::Image* i = glow.Get()) i->color = Color::Hex(c.color, 0.22f);
}

void AdOverlayScreen::Refresh() {
    // Read once, so that the button, ring and label agree within one repaint.
    const double elapsed = Engine::Time::realtimeSinceStartupAsDouble() - shownAt;
    const float delay = CloseDelay();
    const bool canClose = elapsed >= delay;
    if (UI::Button* b = closeButton.Get()) b->SetInteractable(canClose);
    // With a delay of 5 s the ring is 0.4 full after 2 s. The first branch also keeps a delay of 0
    // out of the division.
    if (UI::Image* ring = closeRing.Get())
        ring->fillAmount = canClose || delay <= 0 ? 1.0f : static_cast<float>(elapsed / delay);
    // Rounded up, so the label does not read 0 while closing is still barred: 4.2 s into a 5 s
    // delay leaves 0.8 and shows 1.
    if (UI::Text* t = closeLabel.Get())
        t->SetText(canClose ? std::string("X")
                            : std::to_string(static_cast<int>(std::ceil(delay - elapsed))));
    // An advert of no length shows a full bar instead of dividing by 0.
    if (UI::Image* f = progressFill.Get())
        f->fillAmount = length > 0 ? std::clamp(static_cast<float>(elapsed / length), 0.0f, 1.0f) : 1.0f;
    // Once a rewarded advert may be closed, the caption says what closing costs.
    if (UI::Text* t = caption.Get())
        t->SetText(format == AdFormat::Rewarded && canClose ? "Close it now and you get no reward"
                                                            : CaptionOf(format));
    if (UI::Text* t = status.Get()) {
        // Rounded up like the close label, so 2.1 s left reads as 3 s.
        const int left = static_cast<int>(std::ceil(Remaining()));
        std::string text = format == AdFormat::Rewarded ? "Reward in " + std::to_string(left) + " s"
                                                        : "Ends in " + std::to_string(left) + " s";
        t->SetText(text);
    }
}
