/*
 * Builds the game's screens in code: the play HUD, the loading cover and the settings popup, plus
 * the coin and the star that belong to the coin bar. RegisterAll stores the builders by name in
 * Engine::Templates, and SpawnPlayGUI makes a HUD from its template. A builder receives a root,
 * adds canvas, widgets and behaviours, and hands the widgets to the behaviours through their
 * fields; what happens in play is left to those behaviours. Creation order matters, because later
 * siblings lie over earlier ones and because the HUD builder looks up the two small templates
 * while it runs.
 */
#include "ui/GuiTemplates.h"

#include <string>

#include "characters/ControlPositionJoyStick.h"
#include "characters/CustomDynamicJoystick.h"
#include "characters/Player.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/SpriteAtlas.h"
#include "progression/ShopGuiTemplate.h"
#include "ui/AdBannerStrip.h"
#include "ui/CoinBar.h"
#include "ui/InterAdsWaiter.h"
#include "ui/PlayGUI.h"
#include "ui/SettingGUI.h"
#include "ui/effects/IdleAnims.h"
#include "ui/effects/RewardEffects.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/GuiName.h"
#include "ui/framework/LoadingGUI.h"
#include "ui/framework/UIBuild.h"
#include "ui/world/FollowerTemplates.h"

namespace GuiTemplates {

namespace {

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

// RegisterAll registers under these names and BuildPlayGUI looks them up; the shared constants
// keep the two sides from drifting apart.
constexpr const char* kFlyingCoin = "UI/FlyingCoin";
constexpr const char* kSparkle = "UI/Sparkle";

// A coin flying into the coin bar.
void BuildFlyingCoin(Engine::GameObject& root) {
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetSizeDelta({54, 54});
    // A coin in flight must not catch a press meant for whatever lies under it.
    UIBuild::AddSprite(r, SpriteNames::Coin)->raycastTarget = false;
    root.AddComponent<RecylableObject>();
}

// A star that hops off the coin bar as a coin lands.
void BuildSparkle(Engine::GameObject& root) {
    UI::RectTransform* r = UI::RectTransform::Ensure(&root);
    r->SetSizeDelta({34, 34});
    UI::Image* star = UIBuild::AddSprite(r, SpriteNames::Star, Color::Hex(0xFFE066));
    star->raycastTarget = false;
    auto* icon = root.AddComponent<JumpIcon>();
    icon->mainImage = star;
    icon->range = 60;
    icon->forceJump = 30;
}

// Gives a root its canvas and scaler. The sorting order decides which screen covers which: the HUD
// uses 10, the settings 40 and the loading cover 100, all below the advert screen's 1000. Sizes
// and offsets in the builders are in units of the 720 by 1280 reference.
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
    // Every image and text of this screen is also added to graphics, so LoadingGUI can reach the
    // whole cover through one list. A widget added here later has to join it too.
    gui->graphics.emplace_back(UIBuild::AddImage(bg, Color::Hex(0x2F6FDE)));
    UI::RectTransform* glow = UIBuild::Rect("Glow", root.transform(), {0.5f, 0.58f}, {}, {620, 620});
    UI::Image* glowImage = UIBuild::AddImage(glow, Color::Hex(0x5B9BFF, 0.55f), UI::ImageShape::Circle);
    glowImage->softness = 120;
    gui->graphics.emplace_back(glowImage);

    UI::RectTransform* cart = UIBuild::Rect("Cart", root.transform(), {0.5f, 0.58f}, {}, {300, 300});
    gui->graphics.emplace_back(UIBuild::AddSprite(cart, SpriteNames::Cart));
    auto* bob = cart->gameObject()->AddComponent<UpDownAnimation>();
    bob->distance = 14;
    bob->timeDo = 0.6f;
    UI::RectTransform* title = UIBuild::Rect("Title", root.transform(), {0.5f, 0.82f}, {}, {640, 150});
    UI::Text* titleText = UIBuild::AddText(title, "AISLES", 112, Color::Hex(0xFFD23F), 7);
    gui->graphics.emplace_back(titleText);
    UI::RectTransform* sub = UIBuild::Rect("Subtitle", root.transform(), {0.5f, 0.715f}, {}, {640, 60});
    gui->graphics.emplace_back(UIBuild::AddText(sub, "Run your own supermarket", 34, Color::white(), 3));

    UI::RectTransform* bar = UIBuild::Rect("LoadingBar", root.transform(), {0.5f, 0.2f}, {}, {520, 56});
    gui->loadingBar = bar->gameObject();
    gui->graphics.emplace_back(
        UIBuild::AddImage(bar, Color::Hex(0x1B2A4A, 0.9f), UI::ImageShape::RoundedRectangle, 28));
    UI::RectTransform* fillRect = UIBuild::Stretch("Fill", bar->transform(), 7);
    // The corner radii follow from the heights: the bar is 56 high with corners of 28, and an
    // inset of 7 on both sides leaves 42 for the fill, whose corners are 21. Both keep half-round
    // ends, so a new height or inset needs new radii.
    UI::Image* fill = UIBuild::AddImage(fillRect, Color::Hex(0x7CE35B), UI::ImageShape::RoundedRectangle, 21);
    fill->type = UI::ImageType::Filled;
    fill->fillMethod = UI::FillMethod::Horizontal;
    fill->fillOrigin = UI::OriginHorizontal::Left;
    fill->fillAmount = 0;
    gui->loadingBarFill = fill;
    gui->graphics.emplace_back(fill);
    UI::RectTransform* label = UIBuild::Rect("Label", bar->transform(), {0.5f, 1}, {0, 50}, {520, 50});
    UI::Text* loadingText = UIBuild::AddText(label, "Loading...", 34, Color::white(), 3);
    gui->graphics.emplace_back(loadingText);
    auto* dots = label->gameObject()->AddComponent<LoadingTextAnim>();
    dots->mainText = loadingText;
    dots->prefix = "Loading";
    dots->parttern = ".";
    dots->time = 0.3f;
    // Hides the bar together with its fill and label, which are its children. The background, cart
    // and titles are not affected, and LoadingGUI holds the bar in loadingBar.
    bar->gameObject()->SetActive(false);
}

// A joystick widget: a soft ring background with a round handle; its images join `images`.
template <class T>
T* MakeJoystick(std::string_view name, Engine::Transform* parent, Vector2 anchor, Vector2 pos,
                std::vector<Engine::Ref<UI::Image>>& images) {
    // The root has no size and serves only as the stick's position. The background is centred on
    // it and the handle on the background, so moving the background carries the handle along.
    UI::RectTransform* root = UIBuild::Rect(name, parent, anchor, pos, {0, 0});
    root->SetPivot({0.5f, 0.5f});
    // T has to be a component with background and handle fields. BuildPlayGUI uses the template
    // for the plain joystick and for the dynamic one.
    auto* stick = root->gameObject()->AddComponent<T>();
    UI::RectTransform* bg = UIBuild::Rect("Background", root->transform(), {0.5f, 0.5f}, {}, {230, 230});
    UI::Image* bgFill = UIBuild::AddImage(bg, Color::Hex(0x1D2B53, 0.28f), UI::ImageShape::Circle);
    // None of the stick's pictures takes presses, so they cannot get between a finger and the
    // touch area below.
    bgFill->raycastTarget = false;
    UI::RectTransform* rim = UIBuild::Stretch("Rim", bg->transform());
    UI::Image* rimImage = UIBuild::AddImage(rim, Color(1, 1, 1, 0.9f), UI::ImageShape::Circle);
    // A border width turns the disc into a ring, which leaves the translucent fill visible inside
    // it.
    rimImage->borderWidth = 6;
    rimImage->raycastTarget = false;
    UI::RectTransform* handle = UIBuild::Rect("Handle", bg->transform(), {0.5f, 0.5f}, {}, {104, 104});
    UI::RectTransform* shadow =
        UIBuild::Rect("Shadow", handle->transform(), {0.5f, 0.5f}, {0, -6}, {112, 112});
    UI::Image* shadowImage = UIBuild::AddImage(shadow, Color(0, 0, 0, 0.35f), UI::ImageShape::Circle);
    shadowImage->softness = 12;
    shadowImage->raycastTarget = false;
    UI::RectTransform* knob = UIBuild::Stretch("Knob", handle->transform());
    UI::Image* knobImage = UIBuild::AddImage(knob, Color::Hex(0xFFFFFF, 0.95f), UI::ImageShape::Circle);
    knobImage->raycastTarget = false;
    stick->background = bg;
    stick->handle = handle;
    // Appended and not assigned, because both sticks are built with the same vector. It ends up
    // with eight entries, the four of the fixed stick first.
    for (UI::Image* i : {bgFill, rimImage, shadowImage, knobImage}) images.emplace_back(i);
    return stick;
}

// A round HUD button with an icon and a caption under it.
UI::Button* MakeRoundButton(std::string_view name, Engine::Transform* parent, Vector2 anchor, Vector2 pos,
                            std::string_view icon, std::string_view caption, Color color) {
    UI::RectTransform* r = UIBuild::Rect(name, parent, anchor, pos, {112, 112});
    // The disc is the button's press area. It keeps its raycasts, while the icon above it gives
    // them up so as not to take the press.
    UIBuild::AddImage(r, color, UI::ImageShape::Circle);
    auto* button = r->gameObject()->AddComponent<UI::Button>();
    // The name is used again: BuildPlayGUI searches for "Icon" to make two of the buttons bounce,
    // and after a rename the bounce would be missing without an error.
    UI::RectTransform* iconRect = UIBuild::Rect("Icon", r->transform(), {0.5f, 0.5f}, {0, 4}, {72, 72});
    UIBuild::AddSprite(iconRect, icon)->raycastTarget = false;
    UI::RectTransform* label = UIBuild::Rect("Caption", r->transform(), {0.5f, 0}, {0, -30}, {160, 40});
    UIBuild::AddText(label, caption, 26, Color::white(), 3);
    return button;
}

// The map's HUD: touch area and joysticks at the bottom of the stack, the follower layer above
// them, then the coin pill and the buttons, and the interstitial countdown on top.
void BuildPlayGUI(Engine::GameObject& root) {
    Screen(root, 10);
    auto* hud = root.AddComponent<PlayGUI>();
    // Needs the call to Screen above, which adds the Canvas fetched here.
    hud->mainCavas = root.GetComponent<UI::Canvas>();

    // The first child of the root, because it covers the whole screen: created after the buttons,
    // it would lie over them and take their presses.
    UI::RectTransform* area = UIBuild::Stretch("TouchArea", root.transform());
    // Fully transparent but not redundant: the image gives the area a surface that can be pressed.
    UIBuild::AddImage(area, Color(0, 0, 0, 0));
    auto* control = area->gameObject()->AddComponent<ControlPositionJoyStick>();
    control->disableWhenNotUse = true;
    hud->joystickController = control;

    UI::RectTransform* followers = UIBuild::Stretch("WorldFollowers", root.transform());
    // Switches raycasts off for the layer as a whole, so widgets put into it later cannot block
    // the touch area either, whatever their own images say.
    followers->gameObject()->AddComponent<UI::CanvasGroup>()->SetBlocksRaycasts(false);
    hud->worldFollowerParent = followers;

    auto* fixed = MakeJoystick<UI::Joystick>("FixedJoystick", root.transform(), {0.5f, 0}, {0, 260},
                                             hud->joystickImages);
    auto* dynamic = MakeJoystick<CustomDynamicJoystick>("DynamicJoystick", root.transform(), {0.5f, 0.5f}, {},
                                                        hud->joystickImages);
    hud->joysticks = {fixed, dynamic};
    // The dynamic stick is named twice: here as the HUD's default and in _mJoyStick as the one the
    // touch area holds. Change both together, or the two start out on different sticks.
    hud->defaultJoystick = ControlJoyStickType::Dynamic;
    control->_mJoyStick = dynamic;

    // Holds the coin pill, the guide, the combo badge and the buttons. The touch area, the sticks,
    // the followers and the countdown stay outside and are laid out against the full screen.
    UI::RectTransform* safe = UIBuild::Stretch("SafeArea", root.transform());
    safe->gameObject()->AddComponent<UI::SafeArea>();
    safe->gameObject()->AddComponent<BannerClearance>();  // the buttons stay clear of a banner

    // The coin pill, top centre.
    UI::RectTransform* pill = UIBuild::Rect("CoinBar", safe->transform(), {0.5f, 1}, {0, -28}, {300, 84});
    UI::RectTransform* pillShadow =
        UIBuild::Rect("Shadow", pill->transform(), {0.5f, 0.5f}, {0, -5}, {304, 88});
    UIBuild::AddImage(pillShadow, Color(0, 0, 0, 0.28f), UI::ImageShape::RoundedRectangle, 44)->softness = 8;
    UI::RectTransform* pillBody = UIBuild::Stretch("Body", pill->transform());
    // The radius of 42 is half the pill's height of 84, and the shadow's 44 is half of its 88, so
    // both have round ends.
    UI::Image* body =
        UIBuild::AddImage(pillBody, Color::Hex(0x1D2B53, 0.88f), UI::ImageShape::RoundedRectangle, 42);
    body->raycastTarget = false;
    UI::RectTransform* pillRim = UIBuild::Stretch("Rim", pill->transform());
    // Only a border, drawn over the body with the same radius so that the two outlines match.
    UI::Image* rim = UIBuild::AddImage(pillRim, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 42);
    rim->borderWidth = 4;
    rim->raycastTarget = false;
    // Inside the pill: the pill's box is what world labels keep clear of. The pivot sits at the
    // icon's centre so its punch grows it in place.
    UI::RectTransform* coinIcon = UIBuild::Rect("Coin", pill->transform(), {0, 0.5f}, {46, 0}, {74, 74});
    coinIcon->SetPivot({0.5f, 0.5f});
    UIBuild::AddSprite(coinIcon, SpriteNames::Coin)->raycastTarget = false;
    UI::RectTransform* coinTextRect =
        UIBuild::Rect("Amount", pill->transform(), {0.5f, 0.5f}, {28, 0}, {200, 70});
    UI::Text* coinText = UIBuild::AddText(coinTextRect, "0", 50, Color::white(), 4);
    auto* coinBar = pill->gameObject()->AddComponent<CoinBar>();
    coinBar->coinText = coinText;
    coinBar->mainRender = pill->transform();
    // GetPointBar flies the coins, while CoinBar decides how many and from where. CoinBar also
    // works without one; income then moves only the number and the combo badge.
    auto* points = pill->gameObject()->AddComponent<GetPointBar>();
    points->icon = coinIcon->transform();
    // Looked up while the HUD is being built, so the coin and sparkle templates must be registered
    // by then. RegisterAll puts them ahead of the HUD for this reason.
    points->iconTemplate = Engine::Templates::Find(kFlyingCoin);
    points->jumpPower = 60;
    points->jumpRange = 70;
    coinBar->pointBar = points;
    coinBar->sparkleTemplate = Engine::Templates::Find(kSparkle);
    // The tutorial's line of guidance under the pill, between the side buttons.
    UI::RectTransform* guide = UIBuild::Rect("Guide", safe->transform(), {0.5f, 1}, {0, -122}, {430, 62});
    UIBuild::AddImage(guide, Color::Hex(0x1D2B53, 0.85f), UI::ImageShape::RoundedRectangle, 31)
        ->raycastTarget = false;
    UI::Text* guideText =
        UIBuild::AddText(UIBuild::Stretch("Text", guide->transform(), 8), "", 30, Color::white(), 3);
    // Lines of guidance differ in length, so the text may shrink from 30 to 18 to stay inside the
    // panel.
    guideText->SetBestFit(true, 18, 30);
    hud->guidePanel = guide->gameObject();
    hud->guideText = guideText;
    // The panel starts hidden with its text inside it, and the HUD keeps a reference to each.
    guide->gameObject()->SetActive(false);
    // The combo badge under that, shown while income keeps coming.
    UI::RectTransform* comboRect = UIBuild::Rect("Combo", safe->transform(), {0.5f, 1}, {0, -196}, {170, 62});
    UI::Image* comboBack =
        UIBuild::AddImage(comboRect, Color::Hex(0x1D2B53, 0.85f), UI::ImageShape::RoundedRectangle, 31);
    comboBack->raycastTarget = false;
    // The text is a placeholder that matches the smallest run shown: CoinBar calls the badge from
    // kComboFrom, 10 coins, on and passes it the real count.
    UI::Text* comboText =
        UIBuild::AddText(UIBuild::Stretch("Text", comboRect->transform()), "x10", 40, Color::white(), 3);
    auto* combo = comboRect->gameObject()->AddComponent<ComboEffect>();
    combo->comboImage = comboBack;
    combo->comboText = comboText;
    combo->scale = 1.25f;
    combo->timeScale = 0.08f;
    combo->timeShow = 1.2f;
    combo->comboColors = {Color::white(), Color::Hex(0xFFD23F), Color::Hex(0xFF9F1C), Color::Hex(0xFF5D8F),
                          Color::Hex(0xB388FF)};
    coinBar->combo = combo;

    // Screen buttons: shown only when their screens exist.
    hud->SettingButton = MakeRoundButton("SettingButton", safe->transform(), {1, 1}, {-24, -24},
                                         SpriteNames::Gear, "Settings", Color::Hex(0x6C7A96));
    hud->UpgradeButton = MakeRoundButton("UpgradeButton", safe->transform(), {0, 1}, {24, -150},
                                         SpriteNames::Arrow, "Upgrade", Color::Hex(0x3FB950));
    hud->ShopButton = MakeRoundButton("ShopButton", safe->transform(), {0, 1}, {24, -300},
                                      ShopGuiTemplate::kButtonSprite, "Shop", Color::Hex(0xF28C28));
    // Their icons bounce now and then, so the screens behind them are found.
    for (UI::Button* b : {hud->UpgradeButton.Get(), hud->ShopButton.Get()})
        if (Engine::Transform* icon = b->transform()->Find("Icon")) {
            // Put on the icon and not on the button, so the disc, its press area and the caption
            // keep still.
            auto* bounce = icon->gameObject()->AddComponent<BouncingAnim>();
            bounce->startBouncPower = 0.25f;
            bounce->delayTimePerLoop = 3;
        }
    hud->martIncomeButton = MakeRoundButton("MartIncomeButton", safe->transform(), {1, 1}, {-24, -150},
                                            SpriteNames::Coin, "Income", Color::Hex(0x8E5CF6));
    hud->CarButton = MakeRoundButton("CarButton", safe->transform(), {1, 0.5f}, {-24, 0}, SpriteNames::Box,
                                     "Order", Color::Hex(0x2F9BFF));
    // A child of the car button, so it appears and disappears with the button and needs no switch
    // of its own.
    UI::RectTransform* carTime =
        UIBuild::Rect("StayingTime", hud->CarButton->transform(), {0.5f, 1}, {0, 30}, {160, 40});
    hud->carStayingTimeText = UIBuild::AddText(carTime, "00:00", 28, Color::white(), 3);
    hud->CarButton->gameObject()->SetActive(false);  // until a car customer comes in

    // The interstitial countdown: a dimmed screen and a card above the player, "Ad in 2...", with
    // a draining ring. Presses fall through to the HUD, which refuses the screens that would
    // cover the advert and still opens the settings.
    UI::RectTransform* overlay = UIBuild::Stretch("AdsWaiter", root.transform());
    UIBuild::AddImage(overlay, Color(0, 0, 0, 0.45f))->raycastTarget = false;
    UI::RectTransform* card = UIBuild::Rect("Card", overlay->transform(), {0.5f, 0.73f}, {}, {440, 300});
    UI::RectTransform* cardShadow =
        UIBuild::Rect("Shadow", card->transform(), {0.5f, 0.5f}, {0, -8}, {448, 308});
    UI::Image* cardShadowImage =
        UIBuild::AddImage(cardShadow, Color(0, 0, 0, 0.4f), UI::ImageShape::RoundedRectangle, 44);
    cardShadowImage->softness = 16;
    cardShadowImage->raycastTarget = false;
    UI::RectTransform* cardBody = UIBuild::Stretch("Body", card->transform());
    UIBuild::AddImage(cardBody, Color::Hex(0x1D2B53, 0.94f), UI::ImageShape::RoundedRectangle, 40)
        ->raycastTarget = false;
    UI::RectTransform* cardRim = UIBuild::Stretch("Rim", card->transform());
    UI::Image* cardRimImage =
        UIBuild::AddImage(cardRim, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 40);
    cardRimImage->borderWidth = 5;
    cardRimImage->raycastTarget = false;
    UI::RectTransform* ring = UIBuild::Rect("Ring", card->transform(), {0.5f, 1}, {0, -26}, {150, 150});
    UI::RectTransform* ringBack = UIBuild::Stretch("Track", ring->transform());
    UI::Image* ringTrack = UIBuild::AddImage(ringBack, Color(1, 1, 1, 0.18f), UI::ImageShape::Circle);
    ringTrack->borderWidth = 14;
    ringTrack->raycastTarget = false;
    UI::RectTransform* ringFill = UIBuild::Stretch("Fill", ring->transform());
    // The same size and border as the track beneath it, so the yellow arc covers the track exactly
    // and uncovers it as the arc drains.
    UI::Image* ringImage = UIBuild::AddImage(ringFill, Color::Hex(0xFFD23F), UI::ImageShape::Circle);
    ringImage->borderWidth = 14;
    ringImage->type = UI::ImageType::Filled;
    ringImage->fillMethod = UI::FillMethod::Radial360;
    ringImage->fillOrigin = UI::Origin360::Top;
    ringImage->raycastTarget = false;
    UI::RectTransform* badge = UIBuild::Rect("Badge", ring->transform(), {0.5f, 0.5f}, {}, {78, 48});
    UIBuild::AddImage(badge, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 12)->raycastTarget =
        false;
    UIBuild::AddText(UIBuild::Stretch("Text", badge->transform()), "AD", 30, Color::Hex(0x1D2B53), 0);
    UI::RectTransform* adText = UIBuild::Rect("Text", card->transform(), {0.5f, 0}, {0, 34}, {420, 80});
    UI::Text* countdownText = UIBuild::AddText(adText, "Ad in 2...", 56, Color::white(), 4);
    // The waiter sits on the root and not on the overlay it controls. The overlay is switched off
    // below, and a behaviour on it would be switched off as well.
    auto* waiter = root.AddComponent<InterAdsWaiter>();
    waiter->mainObject = overlay->gameObject();
    // The callback lives on after this function and may outlive the widgets, so it captures Refs
    // that it can test instead of the raw pointers.
    Engine::Ref<UI::Image> ringRef(ringImage);
    Engine::Ref<UI::Text> textRef(countdownText);
    Engine::Ref<InterAdsWaiter> waiterRef(waiter);
    // v is the share of the wait that is left and goes straight into the ring. For the text it is
    // turned back into seconds: with timeWaitShow at 2, a v of 0.5 leaves half a ring and passes 1
    // to CountdownText.
    waiter->progress = [ringRef, textRef, waiterRef](float v) {
        if (ringRef) ringRef->fillAmount = v;
        if (textRef && waiterRef)
            textRef->SetText(InterAdsWaiter::CountdownText(v * waiterRef->timeWaitShow));
    };
    waiter->onMoveSource = &Player::OnMove;
    hud->adsWaiter = waiter;
    overlay->gameObject()->SetActive(false);
}

// One settings row: an icon, a caption, and the switch on the right, which is the row's button.
UI::Button* MakeToggleRow(Engine::Transform* panel, float y, std::string_view icon,
                          std::string_view caption) {
    // The caption doubles as the object's name, so the rows are called Sound, Music and so on in
    // the hierarchy. y is an offset from the panel's top edge and is negative going down.
    UI::RectTransform* row = UIBuild::Rect(caption, panel, {0.5f, 1}, {0, y}, {520, 110});
    UIBuild::AddImage(row, Color::Hex(0xEEF2F8), UI::ImageShape::RoundedRectangle, 30)->raycastTarget = false;
    UI::RectTransform* badge = UIBuild::Rect("Badge", row->transform(), {0, 0.5f}, {18, 0}, {78, 78});
    UIBuild::AddImage(badge, Color::Hex(0x2F6FDE), UI::ImageShape::Circle)->raycastTarget = false;
    UI::RectTransform* iconRect = UIBuild::Rect("Icon", badge->transform(), {0.5f, 0.5f}, {}, {54, 54});
    UIBuild::AddSprite(iconRect, icon)->raycastTarget = false;
    // Among the four rows only the joystick's passes the ring sprite, so the other rows get no
    // knob.
    if (icon == SpriteNames::Ring) {
        // A stick in its ring.
        UI::RectTransform* knob = UIBuild::Rect("Knob", iconRect->transform(), {0.5f, 0.5f}, {}, {24, 24});
        UIBuild::AddImage(knob, Color::white(), UI::ImageShape::Circle)->raycastTarget = false;
    }
    UI::RectTransform* label = UIBuild::Rect("Caption", row->transform(), {0, 0.5f}, {116, 0}, {250, 70});
    UI::Text* text = UIBuild::AddText(label, caption, 38, Color::Hex(0x1D2B53), 0);
    text->alignment = UI::TextAnchor::MiddleLeft;
    UI::RectTransform* toggle = UIBuild::Rect("Switch", row->transform(), {1, 0.5f}, {-18, 0}, {150, 150});
    // Left as a raycast target because the switch itself is the button; the row's background is
    // not one. The "on" picture is only the starting one, and SettingGUI receives both pictures in
    // buttonSprites.
    UIBuild::AddSprite(toggle, SpriteNames::SwitchOn);
    return toggle->gameObject()->AddComponent<UI::Button>();
}

// The settings popup: a dimmed backdrop that catches every press, and a card with the four
// toggles and a close button; it pops in and out.
void BuildSetting(Engine::GameObject& root) {
    // An order of 40 puts the popup over the HUD at 10 and leaves it under the loading cover at
    // 100.
    Screen(root, 40);
    auto* gui = root.AddComponent<SettingGUI>();
    UI::RectTransform* dim = UIBuild::Stretch("Backdrop", root.transform());
    UIBuild::AddImage(dim, Color(0.05f, 0.08f, 0.16f, 0.6f));

    UI::RectTransform* card = UIBuild::Rect("Card", root.transform(), {0.5f, 0.5f}, {}, {600, 880});
    UI::RectTransform* cardShadow =
        UIBuild::Rect("Shadow", card->transform(), {0.5f, 0.5f}, {0, -10}, {610, 890});
    UIBuild::AddImage(cardShadow, Color(0, 0, 0, 0.35f), UI::ImageShape::RoundedRectangle, 56)->softness = 18;
    UI::RectTransform* cardBody = UIBuild::Stretch("Body", card->transform());
    UIBuild::AddImage(cardBody, Color::white(), UI::ImageShape::RoundedRectangle, 52);
    UI::RectTransform* header = UIBuild::Rect("Header", card->transform(), {0.5f, 1}, {}, {600, 150});
    UIBuild::AddImage(header, Color::Hex(0x2F6FDE), UI::ImageShape::RoundedRectangle, 52)->raycastTarget =
        false;
    // The header is rounded at all four corners. This flat strip in the same colour, 60 high
    // against a radius of 52, squares off the lower two so that the blue meets the white body in a
    // straight edge.
    UI::RectTransform* headerFoot = UIBuild::Rect("Foot", header->transform(), {0.5f, 0}, {}, {600, 60});
    UIBuild::AddImage(headerFoot, Color::Hex(0x2F6FDE))->raycastTarget = false;
    UI::RectTransform* gear = UIBuild::Rect("Gear", header->transform(), {0.5f, 0.5f}, {-150, 0}, {86, 86});
    UIBuild::AddSprite(gear, SpriteNames::Gear)->raycastTarget = false;
    UI::RectTransform* title = UIBuild::Rect("Title", header->transform(), {0.5f, 0.5f}, {40, 0}, {340, 90});
    UIBuild::AddText(title, "Settings", 60, Color::white(), 4);

    // Rows are 110 high and start 130 apart, which leaves a gap of 20 between them. Keep the step
    // when adding or moving a row.
    gui->soundButton = MakeToggleRow(card->transform(), -190, SpriteNames::Speaker, "Sound");
    gui->musicButton = MakeToggleRow(card->transform(), -320, SpriteNames::Note, "Music");
    gui->vibrateButton = MakeToggleRow(card->transform(), -450, SpriteNames::Phone, "Vibration");
    gui->joyStickButton = MakeToggleRow(card->transform(), -580, SpriteNames::Ring, "Joystick");

    UI::RectTransform* close = UIBuild::Rect("CloseButton", card->transform(), {0.5f, 0}, {0, 44}, {300, 96});
    UIBuild::AddImage(close, Color::Hex(0xFF7A45), UI::ImageShape::RoundedRectangle, 48);
    UI::RectTransform* closeLabel = UIBuild::Stretch("Label", close->transform());
    UIBuild::AddText(closeLabel, "Close", 42, Color::white(), 3);
    // This orange button is the exit that SettingGUI is given; the backdrop has no button of its
    // own and only absorbs presses.
    gui->exitButton = close->gameObject()->AddComponent<UI::Button>();

    const Engine::UI::SpriteAtlas& atlas = GameSprites::Atlas();
    // The order counts: the "off" picture is at index 0 and the "on" picture at index 1.
    gui->buttonSprites = {atlas.Find(SpriteNames::SwitchOff), atlas.Find(SpriteNames::SwitchOn)};

    auto* anim = root.AddComponent<GUIScaleAnim>();
    // The animation is on the root but works on the card alone, so the backdrop keeps its full
    // size while the card pops.
    anim->target = card->transform();
    gui->anim = anim;
}

}  // namespace

// Returns null when the HUD's template is not registered, so RegisterAll has to run first and
// callers should check the result. The name is put together exactly as in RegisterAll; change both
// or the lookup finds nothing.
Engine::GameObject* SpawnPlayGUI() {
    const Engine::Template* tmpl = Engine::Templates::Find("GUI/" + std::string(GuiName::GamePlay));
    return tmpl ? Engine::Instantiate(*tmpl) : nullptr;
}

// The last field of an entry says whether an instance starts active: the coin, the star and the
// HUD do, the loading and settings screens do not. The two small templates go before the HUD,
// whose builder looks them up by name.
void RegisterAll() {
    Engine::Templates::Register({kFlyingCoin, BuildFlyingCoin, true});
    Engine::Templates::Register({kSparkle, BuildSparkle, true});
    Engine::Templates::Register({"GUI/" + std::string(GuiName::GamePlay), BuildPlayGUI, true});
    FollowerTemplates::RegisterAll();
    // Screens are authored hidden: the controller opens them.
    Engine::Templates::Register({"GUI/" + std::string(GuiName::Loading), BuildLoading, false});
    Engine::Templates::Register({"GUI/" + std::string(GuiName::Setting), BuildSetting, false});
}

}  // namespace GuiTemplates
