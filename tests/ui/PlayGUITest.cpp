/*
 * Builds the play HUD from the game's templates, presses its controls and steps simulated time,
 * then reads the resulting state back from widgets and the data store. Input takes two routes:
 * invoking a button's click event tests the handler alone, while pointer events at a screen
 * position also test what lies over the button. The store reports changes through static events,
 * so they are shared between tests and have to be cleared after a test. Progress rings and the
 * loading screen are tested without spawning the HUD.
 */
#include <gtest/gtest.h>

#include <string>

#include "characters/ControlPositionJoyStick.h"
#include "foundation/PoolObjects.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/scene/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/DataManager.h"
#include "support/EngineFixture.h"
#include "ui/CoinBar.h"
#include "ui/GuiTemplates.h"
#include "ui/InterAdsWaiter.h"
#include "ui/PlayGUI.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/LoadingGUI.h"
#include "ui/world/TransformFollowerUI.h"

using namespace Engine;

namespace {

class PlayGUITest : public TestSupport::EngineTest {
protected:
    // Objects are created inactive, given their component and only then activated, so the
    // component is in place when its object first becomes active. The store and the controller
    // exist before any HUD is spawned.
    void SetUp() override {
        EngineTest::SetUp();
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        data = dataObject->AddComponent<DataManager>();
        dataObject->SetActive(true);
        auto* guiObject = GameObject::Create("GUIController", nullptr, false);
        controller = guiObject->AddComponent<GUIController>();
        guiObject->SetActive(true);
        GuiTemplates::RegisterAll();
    }
    // The events are static and outlive the test, while some handlers capture a test's local
    // variables by reference. Left subscribed, they would write through dangling references in a
    // later test.
    void TearDown() override {
        ControlPositionJoyStick::OnChangeMoveInput.Clear();
        PlayGUI::OnShowCarOrderEvent.Clear();
        // The braced list compiles only because these events share one type; an event with another
        // signature needs its own Clear.
        for (auto* e : {&DataManager::OnCoinChange, &DataManager::OnWarningMoneyEvent,
                        &DataManager::OnTurnOnOffJoystick})
            e->Clear();
        UI::EventSystem::Current().Reset();
        Templates::Clear();
        EngineTest::TearDown();
    }
    // A screen that only needs to exist.
    static void RegisterScreen(const std::string& name) {
        // Register a screen before SpawnHud when its button has to be visible, since the HUD hides
        // buttons whose screen has no template. The "GUI/" prefix belongs to the template name
        // only: Open and ShowGUI take the bare name.
        Templates::Register({"GUI/" + name,
                             [](GameObject& root) {
                                 root.AddComponent<UI::Canvas>();
                                 root.AddComponent<BaseGUI>();
                             },
                             false});
    }
    // Runs one frame after spawning, so first-frame work is done before a test looks. Gives null
    // if the spawn fails or the object has no PlayGUI.
    PlayGUI* SpawnHud() {
        GameObject* go = GuiTemplates::SpawnPlayGUI();
        Frame();
        return go ? go->GetComponent<PlayGUI>() : nullptr;
    }
    // A screen without an instance counts as closed, just like one that exists but is not open.
    static bool Open(const char* name) {
        BaseGUI* gui = GUIController::Ins()->listGuis[name].Get();
        return gui && gui->isOpenning;
    }
    DataManager* data = nullptr;
    GUIController* controller = nullptr;
};

}  // namespace

TEST_F(PlayGUITest, TheHudRegistersAsAServiceAndHidesButtonsWithoutScreens) {
    PlayGUI* hud = SpawnHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(ServiceLocator::Instance()->GetService<PlayGUI>(false), hud);
    // The game's templates hold the settings screen, and none of the others yet.
    EXPECT_TRUE(hud->SettingButton->gameObject()->activeSelf());
    // Pointers to the fields let one loop cover the buttons; the object's name in the message
    // tells which one failed.
    for (Ref<UI::Button>* b : {&hud->UpgradeButton, &hud->ShopButton, &hud->martIncomeButton})
        EXPECT_FALSE((*b)->gameObject()->activeSelf()) << (*b)->gameObject()->name();
    EXPECT_FALSE(hud->CarButton->gameObject()->activeSelf());
    // The default (dynamic) joystick is the controller's, hidden until a press.
    EXPECT_EQ(hud->joystickController->_mJoyStick.Get(), hud->joysticks[1].Get());
    // Index 0 is the fixed joystick and index 1 the dynamic one, as SetFixed and SetDynamic show
    // further down.
    EXPECT_FALSE(hud->joysticks[0]->gameObject()->activeSelf());
    EXPECT_FALSE(hud->joysticks[1]->gameObject()->activeSelf());
}

TEST_F(PlayGUITest, ScreenButtonsOpenTheirScreensExceptDuringTheInterstitialCountdown) {
    RegisterScreen("SettingGUI");
    RegisterScreen("UpgradesGUI");
    PlayGUI* hud = SpawnHud();
    ASSERT_TRUE(hud->SettingButton->gameObject()->activeSelf());
    ASSERT_TRUE(hud->UpgradeButton->gameObject()->activeSelf());
    EXPECT_FALSE(hud->ShopButton->gameObject()->activeSelf());

    int carOrders = 0;
    PlayGUI::OnShowCarOrderEvent.Add([&] { ++carOrders; });
    hud->adsWaiter->ShowAds();
    ASSERT_TRUE(hud->adsWaiter->IsWaittingShow());
    // Invoking the event skips the pointer system, so the refusal seen here comes from the HUD's
    // own handling and not from an overlay in the way.
    hud->UpgradeButton->onClick.Invoke();
    hud->CarButton->onClick.Invoke();
    EXPECT_FALSE(Open("UpgradesGUI"));
    EXPECT_EQ(carOrders, 0);
    // Settings is the exception: it opens even while the countdown runs.
    hud->SettingButton->onClick.Invoke();
    EXPECT_TRUE(Open("SettingGUI"));

    RunFor(2.2f);  // the countdown ends; a press is not queued from before
    EXPECT_FALSE(Open("UpgradesGUI"));
    hud->UpgradeButton->onClick.Invoke();
    hud->CarButton->onClick.Invoke();
    EXPECT_TRUE(Open("UpgradesGUI"));
    // One and not two: the press made during the countdown was dropped, not held back.
    EXPECT_EQ(carOrders, 1);
}

TEST_F(PlayGUITest, TheCountdownShowsItsSecondsAndLetsPressesReachTheHudUnderIt) {
    RegisterScreen("SettingGUI");
    RegisterScreen("UpgradesGUI");
    PlayGUI* hud = SpawnHud();
    InterAdsWaiter* waiter = hud->adsWaiter.Get();
    GameObject* overlay = waiter->mainObject.Get();
    ASSERT_NE(overlay, nullptr);
    // Found by its path in the template, so renaming either node breaks this lookup.
    Transform* textAt = overlay->transform()->Find("Card/Text");
    ASSERT_NE(textAt, nullptr);
    UI::Text* text = textAt->gameObject()->GetComponent<UI::Text>();
    ASSERT_NE(text, nullptr);
    // Presses and releases at the button's centre, so whatever covers the button gets its chance
    // to catch the pointer. SyncChain comes first because the geometry is read straight after it.
    auto tap = [](UI::Button* b) {
        auto* r = UI::RectTransform::Ensure(b->gameObject());
        r->SyncChain();
        UI::EventSystem::Current().PointerDown(1, r->Geometry().center);
        UI::EventSystem::Current().PointerUp(1, r->Geometry().center);
    };

    waiter->ShowAds();
    Frame();
    EXPECT_TRUE(overlay->activeInHierarchy());
    EXPECT_EQ(text->text(), "Ad in 2...");
    tap(hud->UpgradeButton.Get());
    EXPECT_FALSE(Open("UpgradesGUI")) << "refused while the countdown runs";
    // Just over half of the wait is now gone. For a 2 s wait about 0.9 s is left, which rounds up
    // to 1.
    RunFor(waiter->timeWaitShow / 2 + 0.1f);
    EXPECT_EQ(text->text(), "Ad in 1...");
    tap(hud->SettingButton.Get());
    EXPECT_TRUE(Open("SettingGUI")) << "the overlay lets the press through to the settings button";
    // The two halves, the extra 0.1 s and the earlier frame together pass the whole wait, so the
    // overlay must be gone.
    RunFor(waiter->timeWaitShow / 2);
    EXPECT_FALSE(overlay->activeInHierarchy());
}

TEST(InterAdsWaiterText, CountsWholeSecondsUpAndNeverShowsZero) {
    // Part seconds round up, so 1.5 reads 2 and 0.2 reads 1. A sliver over a whole second is
    // forgiven: 1.0004 reads 1, so float error does not show a second too many. Zero is held at 1.
    const std::pair<float, const char*> cases[] = {
        {2, "Ad in 2..."},    {1.5f, "Ad in 2..."}, {1.0004f, "Ad in 1..."}, {1, "Ad in 1..."},
        {0.2f, "Ad in 1..."}, {0, "Ad in 1..."},    {5, "Ad in 5..."}};
    for (auto [left, text] : cases) EXPECT_EQ(InterAdsWaiter::CountdownText(left), text) << left;
}

TEST_F(PlayGUITest, TheJoystickSettingHidesItsDrawingButNotItsInput) {
    PlayGUI* hud = SpawnHud();
    // Without this the loops below would pass on an empty list and prove nothing.
    ASSERT_FALSE(hud->joystickImages.empty());
    data->SetShowJoystick(false);
    for (auto& i : hud->joystickImages) EXPECT_FALSE(i->enabled());
    Vector2 heard;
    ControlPositionJoyStick::OnChangeMoveInput.Add([&](Vector2 v) { heard = v; });
    UI::EventSystem::Current().PointerDown(1, {360, 500});
    // Straight up by 300 from the press, so the direction heard should have a y of 1 even though
    // nothing is drawn.
    UI::EventSystem::Current().PointerMove(1, {360, 800});
    Frame();
    EXPECT_NEAR(heard.y, 1, 1e-4f);
    data->SetShowJoystick(true);
    for (auto& i : hud->joystickImages) EXPECT_TRUE(i->enabled());
}

// Fractions are cut, not rounded: 75.9 becomes 75 whole seconds and reads 01:15, and 59.99 stays
// at 00:59 instead of tipping over to 01:00.
TEST_F(PlayGUITest, CarStayingTimeIsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{75.9f, "01:15"}, {600, "10:00"}, {0.4f, "00:00"}, {59.99f, "00:59"}};
    PlayGUI* hud = SpawnHud();
    for (const Case& c : cases) {
        hud->OnStayingTimeReduce(c.seconds);
        EXPECT_EQ(hud->carStayingTimeText->text(), c.text) << c.seconds;
    }
}

TEST_F(PlayGUITest, CoinBarFollowsThePurseAndShakesOncePerWarning) {
    const int start = data->Coin();
    // Brings the purse to 120 whatever it started with. This happens before the HUD exists, so the
    // bar has to read the balance itself and cannot rely on hearing the change.
    data->EarnMoney(120 - start);
    PlayGUI* hud = SpawnHud();
    CoinBar* bar = hud->gameObject()->GetComponentInChildren<CoinBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->coinText->text(), "120");
    // 120 - 113 leaves 7, and no frame runs before the text is checked, so the bar updates within
    // the call.
    EXPECT_TRUE(data->UseCoin(113));
    EXPECT_EQ(bar->coinText->text(), "7");

    const Vector3 rest = bar->transform()->localPosition();
    // 50 is more than the 7 left: the purchase is refused and the warning starts the shake.
    EXPECT_FALSE(data->UseCoin(50));
    EXPECT_TRUE(bar->isPlayingWarning);
    RunFor(0.2f);
    EXPECT_GT(Vector3::Distance(bar->transform()->localPosition(), rest), 0.01f);
    EXPECT_FALSE(data->UseCoin(50));  // within the shake: dropped
    // Now 0.55 s after the first warning but only 0.35 s after the second. A shake restarted by
    // the second would still be running.
    RunFor(0.35f);
    EXPECT_FALSE(bar->isPlayingWarning) << "a second warning must not have restarted the shake";
    EXPECT_LT(Vector3::Distance(bar->transform()->localPosition(), rest), 1e-3f);
}

TEST_F(PlayGUITest, FollowerLabelsSitOnTheirTargetsScreenPoint) {
    auto* poolObject = GameObject::Create("PoolObjects");
    poolObject->AddComponent<PoolObjects>();
    auto* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 10, -10});
    // Ten up, ten back and pitched by 45 degrees, the camera looks at the origin, so targets near
    // it land on the screen.
    cam->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
    Camera* camera = cam->AddComponent<Camera>();
    Templates::Register({"Test/Label", [](GameObject& root) {
                             UI::RectTransform::Ensure(&root)->SetSizeDelta({80, 40});
                             root.AddComponent<RequirementUI>();
                         }});
    PlayGUI* hud = SpawnHud();
    GameObject* target = GameObject::Create("Shelf");
    target->transform()->SetPosition({2, 0, 1});

    auto* label =
        hud->SpawnControlPositionUI<RequirementUI>(Templates::Find("Test/Label"), target->transform());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->transform()->parent(), hud->worldFollowerParent->transform());
    auto screenOf = [&](Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2{s.x, s.y};
    };
    // Where the label really is, taken from freshly synced geometry, to compare with the camera's
    // own projection of the target.
    auto placed = [&] {
        label->rect->SyncChain();
        return label->rect->Geometry().center;
    };
    // No frame has run since the spawn, so the label must be placed as it is spawned and not first
    // appear elsewhere.
    Vector2 expected = screenOf({2, 0, 1});
    EXPECT_NEAR(placed().x, expected.x, 0.5f);
    EXPECT_NEAR(placed().y, expected.y, 0.5f);

    target->transform()->SetPosition({-3, 0, 4});
    Frame();
    expected = screenOf({-3, 0, 4});
    EXPECT_NEAR(placed().x, expected.x, 0.5f);
    EXPECT_NEAR(placed().y, expected.y, 0.5f);

    // Nobody watching (headless): the label stays put until frames are shown again.
    Screen::SetPresented(false);
    target->transform()->SetPosition({1, 0, 6});
    Frame();
    // The expected point is deliberately not recomputed: it still belongs to the target's previous
    // position.
    EXPECT_NEAR(placed().x, expected.x, 0.5f);
    EXPECT_NEAR(placed().y, expected.y, 0.5f);
    Screen::SetPresented(true);
    Frame();
    expected = screenOf({1, 0, 6});
    EXPECT_NEAR(placed().x, expected.x, 0.5f);
    EXPECT_NEAR(placed().y, expected.y, 0.5f);
}

TEST_F(PlayGUITest, ProgressFillRestartsAndStopDrainsWithoutCompleting) {
    auto* go = GameObject::Create("Ring");
    auto* progress = go->AddComponent<ProgressUI>();
    progress->progressImage = go->AddComponent<UI::Image>();
    int done = 0;
    // The callbacks add different amounts, 1 and 10, so the total tells which of them ran.
    progress->StartProgress(2.0f, [&done] { ++done; });
    RunFor(1.0f);
    progress->StartProgress(2.0f, [&done] { done += 10; });
    EXPECT_FLOAT_EQ(progress->progressImage->fillAmount, 0);
    // 2.5 s after the first start but 1.5 s after the second. Had the first run survived, its
    // callback would have fired by now.
    RunFor(1.5f);
    EXPECT_EQ(done, 0);
    RunFor(0.6f);
    EXPECT_EQ(done, 10);

    progress->StartProgress(2.0f, [&done] { ++done; });
    RunFor(1.0f);
    // Stopping lets the fill run back to 0 within 0.4 s. The wait after that passes the original 2
    // s end, so a callback left behind would show.
    progress->StopProgress();
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(progress->progressImage->fillAmount, 0);
    RunFor(2.0f);
    EXPECT_EQ(done, 10);
}

TEST_F(PlayGUITest, SwitchingJoysticksRebindsTheTouchAreaAndStoresTheVisibility) {
    PlayGUI* hud = SpawnHud();
    hud->SetFixed();
    EXPECT_EQ(hud->joystickController->_mJoyStick.Get(), hud->joysticks[0].Get());
    // Choosing a joystick also writes the stored visibility: fixed turns the drawing on, dynamic
    // turns it off.
    EXPECT_TRUE(data->ShowJoystick());
    hud->SetDynamic();
    EXPECT_EQ(hud->joystickController->_mJoyStick.Get(), hud->joysticks[1].Get());
    EXPECT_FALSE(data->ShowJoystick());
    for (auto& i : hud->joystickImages) EXPECT_FALSE(i->enabled());
}

TEST_F(PlayGUITest, LoadingBarFillsOverFifteenSecondsAndHidesWhenOff) {
    controller->ShowGUI("LoadingGUI");
    LoadingGUI* loading = LoadingGUI::Ins();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->loadingBar->activeSelf());
    loading->ShowLoadingBarFirst();
    EXPECT_TRUE(loading->loadingBar->activeSelf());
    EXPECT_FLOAT_EQ(loading->loadingBarFill->fillAmount, 0);
    RunFor(7.5f);
    // Loose bounds around the middle check that the bar moves gradually without fixing the shape
    // of its curve.
    EXPECT_GT(loading->loadingBarFill->fillAmount, 0.2f);
    EXPECT_LT(loading->loadingBarFill->fillAmount, 0.8f);
    RunFor(8.0f);
    EXPECT_FLOAT_EQ(loading->loadingBarFill->fillAmount, 1);

    loading->ShowLoadingBarFirst();
    RunFor(1.0f);
    // Only 1 s into a 15 s fill, so a full bar 0.35 s later can only come from this call's quick
    // finish.
    loading->ShowLoadingBarAoaDone();
    RunFor(0.35f);
    EXPECT_FLOAT_EQ(loading->loadingBarFill->fillAmount, 1);
    loading->OffLoadingBar();
    EXPECT_FALSE(loading->loadingBar->activeSelf());
}
