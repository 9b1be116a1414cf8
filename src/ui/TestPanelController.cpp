/*
 * Builds a developer panel in code and runs its buttons. Create makes the canvas, card, text lines
 * and buttons under an inactive root, stores them in the controller's fields and activates the
 * root last, so Start can wire fields that are already filled. Each press writes a line of text
 * first and then, where it has a service to call, looks that service up and skips it when absent.
 * Ad results come back later through callbacks that overwrite the same line.
 */
#include "ui/TestPanelController.h"

#include <string>

#include "platform/core/DevMode.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/UIBuild.h"

using API::Ads::AdManager;
using API::LogEvent::LogEventManager;
using API::RemoteConfig::RemoteConfigManager;
using Engine::UI::Button;

void TestPanelController::Start() {
    // Pairs each button field with its handler so that one loop wires them all. The table holds
    // references to the fields and lives only during Start; the listeners keep the handler, not
    // the table. A field left empty is skipped.
    struct Wire {
        Engine::Ref<Button>& button;
        void (TestPanelController::*action)();
    } wires[] = {
        {ShowBanner, &TestPanelController::OnShowBanner},
        {HideBanner, &TestPanelController::OnHideBanner},
        {ShowFull, &TestPanelController::OnShowFull},
        {ShowReward, &TestPanelController::OnShowReward},
        {ShowFullReward, &TestPanelController::OnShowFullReward},
        {LogStartLevel, &TestPanelController::OnLogStartLevel},
        {LogEndLevel, &TestPanelController::OnLogEndLevel},
        {LogUseItem, &TestPanelController::OnLogUseItem},
    };
    for (const Wire& w : wires)
        if (Button* b = w.button.Get()) b->onClick.Add(this, w.action);
    if (RemoteConfigManager* remote = RemoteConfigManager::Ins()) {
        remote->OnFetchComplete.Add(this, &TestPanelController::OnFetchComplete);
        // Remembers which manager was subscribed to, so that OnDestroy removes the listener from
        // that same object and does nothing if it was never found or is already gone.
        subscribed = remote;
    }
}

void TestPanelController::OnDestroy() {
    if (RemoteConfigManager* remote = subscribed.Get())
        remote->OnFetchComplete.Remove(this, &TestPanelController::OnFetchComplete);
}

void TestPanelController::SetAds(const char* text) {
    if (Engine::UI::Text* t = AdsText.Get()) t->SetText(text);
}

void TestPanelController::SetLog(const char* text) {
    if (Engine::UI::Text* t = LogText.Get()) t->SetText(text);
}

void TestPanelController::OnFetchComplete() {
    if (Engine::UI::Text* t = RemoteText.Get()) t->SetText("FetchComplete");
}

void TestPanelController::OnShowBanner() {
    // Only the text: the banner's own showing belongs to the map's start.
    SetAds("Click Show Banner");
}

void TestPanelController::OnHideBanner() {
    SetAds("Click Hide Banner");
    // The text above changes even when there is no ad manager to hide anything.
    if (AdManager* ads = AdManager::Ins()) ads->HideBanner();
}

void TestPanelController::OnShowFull() {
    SetAds("Click Show Full");
    AdManager* ads = AdManager::Ins();
    if (!ads) return;
    // The ad may close after the panel is destroyed, so the callback holds a Ref and looks the
    // panel up again before writing. Without an ad manager the line stays at the click text.
    Engine::Ref<TestPanelController> self(this);
    ads->ShowFull(kPlacement, [self] {
        if (TestPanelController* panel = self.Get()) panel->SetAds("Show Full Close");
    });
}

void TestPanelController::OnShowReward() {
    SetAds("Click Show Reward");
    AdManager* ads = AdManager::Ins();
    if (!ads) return;
    Engine::Ref<TestPanelController> self(this);
    ads->ShowRewardedVideo(kPlacement, [self](bool success) {
        // False covers both an ad that failed and one closed without its reward, so one text
        // serves for the two.
        if (TestPanelController* panel = self.Get())
            panel->SetAds(success ? "Show Reward Close With Reward" : "Show Reward Fail Or Close");
    });
}

void TestPanelController::OnShowFullReward() {
    SetAds("Click Show Full Reward");
}

void TestPanelController::OnLogStartLevel() {
    SetLog("Log Start Level Event");
    levelStartTime = Engine::Time::time();
    if (LogEventManager* events = LogEventManager::Ins()) events->OnLevelStartLogEvent("test");
}

void TestPanelController::OnLogEndLevel() {
    SetLog("Log End Level Event");
    if (LogEventManager* events = LogEventManager::Ins()) events->OnLevelCompleteLogEvent("test");
}

void TestPanelController::OnLogUseItem() {
    SetLog("Log Use Item Event");
    if (LogEventManager* events = LogEventManager::Ins()) events->OnUseItemLog("test", "test");
}

// ---- The panel ----

namespace TestPanel {

namespace {

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

constexpr Color Navy = Color::Hex(0x1D2B53);

// Places a button in a two-column grid by its index: even numbers go left, odd ones right, and
// each pair starts a new row 96 lower. Index 5 gives x = 135 and y = -250 - 2 * 96 = -442. The
// columns are 270 apart and a button is 250 wide, which leaves a gap of 20.
Button* MakeButton(Engine::Transform* parent, const char* name, const char* caption, int index,
                   Color colour) {
    const float x = index % 2 == 0 ? -135.0f : 135.0f;
    const float y = -250.0f - static_cast<float>(index / 2) * 96.0f;
    UI::RectTransform* r = UIBuild::Rect(name, parent, {0.5f, 1}, {x, y}, {250, 80});
    // With the pivot on the top edge, y is where the button's top lies; the last row starts at
    // -538 and ends at -618, inside the card's 660.
    r->SetPivot({0.5f, 1});
    UIBuild::AddImage(r, colour, UI::ImageShape::RoundedRectangle, 22);
    UI::Text* label =
        UIBuild::AddText(UIBuild::Stretch("Label", r->transform(), 6), caption, 28, Color::white(), 2);
    label->SetBestFit(true, 16, 28);
    return r->gameObject()->AddComponent<Button>();
}

// Builds a row of a fixed caption and a changing value, and returns only the value's text, since
// the controller writes to nothing else. The widths 130 and 410 add up to the row's 540. The value
// shows "-" until something is written.
UI::Text* MakeLine(Engine::Transform* parent, const char* name, const char* caption, float y) {
    UI::RectTransform* row = UIBuild::Rect(name, parent, {0.5f, 1}, {0, y}, {540, 50});
    row->SetPivot({0.5f, 1});
    UI::RectTransform* head = UIBuild::Rect("Caption", row->transform(), {0, 0.5f}, {0, 0}, {130, 50});
    UI::Text* headText = UIBuild::AddText(head, caption, 26, Color::Hex(0x6C7A96), 0);
    headText->alignment = UI::TextAnchor::MiddleLeft;
    UI::RectTransform* value = UIBuild::Rect("Value", row->transform(), {1, 0.5f}, {0, 0}, {410, 50});
    UI::Text* valueText = UIBuild::AddText(value, "-", 28, Navy, 0);
    valueText->SetBestFit(true, 16, 28);
    valueText->alignment = UI::TextAnchor::MiddleLeft;
    return valueText;
}

}  // namespace

// Returns null outside developer mode, so a caller must allow for that. The root starts inactive
// and is activated at the end, once the whole tree is in place.
Engine::GameObject* Create() {
    if (!Engine::DevMode::Enabled()) return nullptr;
    Engine::GameObject* root = Engine::GameObject::Create("TestPanel", nullptr, false);
    Engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<UI::Canvas>();
    canvas->sortingOrder = 90;  // over the screens, under the loading cover
    auto* scaler = root->AddComponent<UI::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    // The controller sits on the root and not on the card, so folding the card away does not
    // disable it and it can hear the fetch complete while folded.
    auto* panel = root->AddComponent<TestPanelController>();

    UI::RectTransform* card = UIBuild::Rect("Card", root->transform(), {0.5f, 0.5f}, {}, {600, 660});
    UIBuild::AddImage(card, Color::Hex(0xF7F8FB, 0.97f), UI::ImageShape::RoundedRectangle, 36);
    UI::RectTransform* rim = UIBuild::Stretch("Rim", card->transform());
    UI::Image* rimImage = UIBuild::AddImage(rim, Color::Hex(0x2B2D42), UI::ImageShape::RoundedRectangle, 36);
    rimImage->borderWidth = 4;
    // The rim stretches over the whole card, so it must not take presses meant for the card.
    rimImage->raycastTarget = false;
    UI::RectTransform* title = UIBuild::Rect("Title", card->transform(), {0.5f, 1}, {0, -20}, {540, 60});
    title->SetPivot({0.5f, 1});
    UIBuild::AddText(title, "Developer panel", 40, Navy, 0);
    // The three lines are 50 tall and 50 apart; the last ends at -240, just above the first button
    // row at -250.
    panel->RemoteText = MakeLine(card->transform(), "RemoteText", "Remote", -90);
    panel->AdsText = MakeLine(card->transform(), "AdsText", "Ads", -140);
    panel->LogText = MakeLine(card->transform(), "LogText", "Events", -190);

    const Color ad = Color::Hex(0x8E5CF6), log = Color::Hex(0x2F9BFF);
    // The indexes must stay distinct, as two buttons with the same one would land on the same
    // spot. Colour separates the ad buttons from the event buttons.
    panel->ShowBanner = MakeButton(card->transform(), "ShowBanner", "Show Banner", 0, ad);
    panel->HideBanner = MakeButton(card->transform(), "HideBanner", "Hide Banner", 1, ad);
    panel->ShowFull = MakeButton(card->transform(), "ShowFull", "Show Full", 2, ad);
    panel->ShowReward = MakeButton(card->transform(), "ShowReward", "Show Reward", 3, ad);
    panel->ShowFullReward = MakeButton(card->transform(), "ShowFullReward", "Show Full Reward", 4, ad);
    panel->LogStartLevel = MakeButton(card->transform(), "LogStartLevel", "Log Start Level", 5, log);
    panel->LogEndLevel = MakeButton(card->transform(), "LogEndLevel", "Log End Level", 6, log);
    panel->LogUseItem = MakeButton(card->transform(), "LogUseItem", "Log Use Item", 7, log);

    // The tab that shows and hides the card; the card starts folded away.
    UI::RectTransform* tab = UIBuild::Rect("DevTab", root->transform(), {0, 1}, {20, -24}, {104, 60});
    UIBuild::AddImage(tab, Color::Hex(0x2B2D42, 0.9f), UI::ImageShape::RoundedRectangle, 20);
    UIBuild::AddText(UIBuild::Stretch("Label", tab->transform()), "DEV", 30, Color::Hex(0xFFD23F), 0);
    auto* toggle = tab->gameObject()->AddComponent<Button>();
    Engine::Ref<Engine::GameObject> cardObject(card->gameObject());
    toggle->onClick.Add([cardObject] {
        // Flips the card's own active flag, so the first press opens it and the next one folds it.
        if (Engine::GameObject* c = cardObject.Get()) c->SetActive(!c->activeSelf());
    });
    card->gameObject()->SetActive(false);

    root->SetActive(true);
    return root;
}

}  // namespace TestPanel
