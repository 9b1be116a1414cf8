// The window's advert screen over the real ad network stand-in and ad manager: the close button
// that waits its turn, rewards only for adverts watched to the end, the game's input cut off
// while an advert covers it, and the banner strip at its anchor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "characters/ControlPositionJoyStick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/outside/OutsideServices.h"
#include "platform/ui/EventSystem.h"
#include "services/AdManager.h"
#include "services/ServicesSetup.h"
#include "state/DataManager.h"
#include "support/EngineFixture.h"
#include "ui/AdBannerStrip.h"
#include "ui/AdOverlayScreen.h"
#include "ui/GuiTemplates.h"
#include "ui/framework/GUIController.h"

using namespace Engine;

namespace {

// Takes chance out of a format: it fills every time, never fails, makes no clicks of its own and
// loads in exactly 0.3 s, because both latency bounds are equal. Only the length differs between
// formats, so the tests can count on fixed times.
AdFormatBehaviour Certain(float length) {
    AdFormatBehaviour b;
    b.fillRate = 1;
    b.failureRate = 0;
    b.displayFailureRate = 0;
    b.clickRate = 0;
    b.latencyMin = b.latencyMax = 0.3f;
    b.length = length;
    return b;
}

// Starts each test with the network initialised and all three full-screen formats loaded. The
// services, event system and templates it uses are shared by the whole process, so TearDown has to
// put them back.
class AdOverlayScreenTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        OutsideSettings s;
        AdNetworkSettings ads;
        ads.initLatency = 0.2f;
        ads.banner = Certain(30);
        ads.interstitial = Certain(6);
        ads.rewarded = Certain(10);
        ads.appOpen = Certain(4);
        s.adsNetwork = ads;
        s.analyticsFile = "";
        s.remoteFetchDelay = 0.1;
        OutsideServices::Configure(s);
        screen = AdOverlayScreen::Create();
        API::CreateServiceManagers();
        ads_ = API::Ads::AdManager::Ins();
        // A fatal failure here leaves SetUp before the pointer is used; googletest then skips the
        // test body but still runs TearDown.
        ASSERT_NE(ads_, nullptr);
        // Three seconds comfortably cover the 0.2 s start of the network, the 0.1 s remote fetch
        // and the 0.3 s load. The checks below stop a test that would otherwise fail later for
        // want of an advert.
        RunFor(3);
        ASSERT_TRUE(ads_->IsRewardVideoAvailable());
        ASSERT_TRUE(ads_->HaveShowFull());
        ASSERT_TRUE(ads_->IsAOALoaded());
    }
    void TearDown() override {
        // A test's handler holds a reference to one of its local variables, which is gone by now,
        // so it must not be called again.
        ControlPositionJoyStick::OnChangeMoveInput.Clear();
        UI::EventSystem::Current().Reset();
        Templates::Clear();
        EngineTest::TearDown();
        OutsideServices::Reset();
        Log::SetEnabled(true);
    }
    // Read back from the network, so the waits in the tests follow the lengths given in SetUp.
    static const AdNetworkSettings& Network() { return OutsideServices::LocalAds().Settings(); }
    static Vector2 CentreOf(Component* c) {
        auto* r = UI::RectTransform::Ensure(c->gameObject());
        r->SyncChain();
        return r->Geometry().center;
    }
    // Presses and lifts the same pointer at one point with no frame in between. Going through the
    // event system means a button that is not interactable can refuse the tap, which a direct call
    // to its handler would not show.
    static void Tap(Vector2 at) {
        UI::EventSystem::Current().PointerDown(1, at);
        UI::EventSystem::Current().PointerUp(1, at);
    }
    void TapClose() { Tap(CentreOf(screen->closeButton.Get())); }
    // Whether the topmost UI under a screen point belongs to the advert screen.
    bool CoveredAt(Vector2 at) const {
        GameObject* hit = UI::EventSystem::Current().Raycast(at);
        // Climbs from the object that was hit to the root, since the hit may be any descendant of
        // the screen. With no hit the loop does not run and the answer is false.
        for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == screen->transform()) return true;
        return false;
    }

    // The map's HUD, with the managers it needs.
    GameObject* SpawnHud() {
        // Both managers are created inactive and switched on only once their component is
        // attached, and both exist before the HUD is spawned.
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        dataObject->AddComponent<DataManager>();
        dataObject->SetActive(true);
        auto* guiObject = GameObject::Create("GUIController", nullptr, false);
        guiObject->AddComponent<GUIController>();
        guiObject->SetActive(true);
        GuiTemplates::RegisterAll();
        GameObject* hud = GuiTemplates::SpawnPlayGUI();
        Frame();
        return hud;
    }

    AdOverlayScreen* screen = nullptr;
    API::Ads::AdManager* ads_ = nullptr;
};

}  // namespace

TEST_F(AdOverlayScreenTest, TheCloseButtonWaitsItsTurnAndClosingARewardedAdvertEarlyEarnsNothing) {
    const float closeAt = screen->closeAfter.rewarded;
    const float length = Network().rewarded.length;
    // Leaves at least a second between the button opening and the advert ending by itself, so the
    // tap that closes it early cannot be confused with its natural end.
    ASSERT_LT(closeAt + 1, length);
    std::vector<bool> answers;
    // Each showing should add one entry, true for a reward. The callback runs later and writes to
    // `answers` by reference, so the vector has to outlive the advert.
    auto ask = [&] { ads_->ShowRewardedVideo("get_money", [&](bool ok) { answers.push_back(ok); }); };

    ask();
    Frames(2);
    ASSERT_TRUE(screen->IsShowing());
    EXPECT_EQ(screen->ShownFormat(), AdFormat::Rewarded);
    EXPECT_TRUE(screen->layer->activeInHierarchy());
    // The label rounds the remaining time up: were the wait 5 s, the roughly 4.97 s left after two
    // frames would still read 5.
    EXPECT_EQ(screen->closeLabel->text(), std::to_string(static_cast<int>(std::ceil(closeAt))));
    EXPECT_FALSE(screen->closeButton->interactable());
    TapClose();
    // With the two frames above, the second tap comes about 0.27 s too early; the 0.5 s run after
    // it ends about 0.23 s past the opening time.
    RunFor(closeAt - 0.3f);
    TapClose();
    EXPECT_TRUE(screen->IsShowing()) << "closing is refused before its time";
    EXPECT_TRUE(answers.empty());

    RunFor(0.5f);
    EXPECT_TRUE(screen->closeButton->interactable());
    EXPECT_EQ(screen->closeLabel->text(), "X");
    TapClose();
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_FALSE(screen->layer->activeInHierarchy());
    RunFor(0.2f);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "closed early: no reward";

    // The next one, left to run, closes itself at its end and earns the reward.
    RunFor(1);
    ASSERT_TRUE(ads_->IsRewardVideoAvailable());
    ask();
    Frames(2);
    ASSERT_TRUE(screen->IsShowing());
    // For a 10 s advert this stops at about 9.53 s, still showing and with no new answer; the 0.7
    // s below goes on to about 10.23 s, past the end.
    RunFor(length - 0.5f);
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_EQ(answers.size(), 1u);
    RunFor(0.7f);
    EXPECT_FALSE(screen->IsShowing());
    RunFor(0.2f);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(AdOverlayScreenTest, EveryFullScreenAdvertCutsTheGameOffUntilItEnds) {
    ASSERT_NE(SpawnHud(), nullptr);
    Vector2 heard;
    ControlPositionJoyStick::OnChangeMoveInput.Add([&](Vector2 v) { heard = v; });
    const Vector2 middle{Screen::width() * 0.5f, Screen::height() * 0.5f};

    struct Case {
        AdFormat format;
        float length;
        // Shows the advert and adds one to `answers` when its callback runs. The callback keeps a
        // reference to the loop's counter, so the advert has to end within the same pass.
        std::function<void(int& answers)> ask;
    };
    const Case cases[] = {
        {AdFormat::Interstitial, Network().interstitial.length,
         [&](int& n) { ads_->ShowFull("show_full", [&n] { ++n; }); }},
        {AdFormat::AppOpen, Network().appOpen.length, [&](int& n) { ads_->ShowAppOpen("", [&n] { ++n; }); }},
        {AdFormat::Rewarded, Network().rewarded.length,
         [&](int& n) { ads_->ShowRewardedVideo("upgrade", [&n](bool) { ++n; }); }},
    };
    auto& pointers = UI::EventSystem::Current();
    for (const Case& c : cases) {
        SCOPED_TRACE(AdFormatName(c.format));
        ads_->ResetShowFullTime();
        RunFor(60);  // past the interstitial cooldown, every format loaded again
        // A finger steering the joystick when the advert comes up.
        pointers.PointerDown(1, middle);
        pointers.PointerMove(1, middle + Vector2{0, 200});
        Frame();
        // Proves that the finger really steers; without this the zero expected below could pass
        // with a joystick that never moved.
        ASSERT_GT(heard.y, 0.5f);
        EXPECT_FALSE(CoveredAt(middle));

        int answers = 0;
        c.ask(answers);
        Frames(2);
        ASSERT_TRUE(screen->IsShowing());
        EXPECT_EQ(screen->ShownFormat(), c.format);
        EXPECT_EQ(heard, Vector2::zero()) << "the finger's drag was cancelled";
        // Tries every way in while covered: the old finger moving on and lifting, a new finger
        // dragging, a key and the virtual stick.
        pointers.PointerMove(1, middle + Vector2{0, 300});
        pointers.PointerUp(1, middle + Vector2{0, 300});
        pointers.PointerDown(2, middle);
        pointers.PointerMove(2, middle + Vector2{200, 0});
        Input::SetKeyState(Key::Up, true);
        Input::SetVirtualStick({1, 0});
        RunFor(1);
        EXPECT_TRUE(CoveredAt(middle));
        EXPECT_EQ(heard, Vector2::zero()) << "no press, key or stick reaches the game";
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
        EXPECT_FALSE(Input::GetKey(Key::Up));
        // The second finger and the stick are released under the advert, but the Up key stays down
        // on purpose for the checks after it ends.
        pointers.PointerUp(2, middle + Vector2{200, 0});
        Input::ClearVirtualStick();

        // One second has already run, so this ends about 0.23 s past the advert's length: a 6 s
        // interstitial is checked at about 6.23 s.
        RunFor(c.length - 1 + 0.2f);
        EXPECT_FALSE(screen->IsShowing()) << "it closes itself at its end";
        RunFor(0.2f);
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(CoveredAt(middle));
        EXPECT_TRUE(Input::GetKey(Key::Up)) << "a key still held reads again";
        // Both fingers are up and the stick is cleared, so this movement can only come from the
        // held key.
        EXPECT_GT(heard.y, 0.0f);
        Input::SetKeyState(Key::Up, false);
        RunFor(1);
    }
}

TEST_F(AdOverlayScreenTest, TheBannerStripSitsAtItsAnchorClearOfTheHudAndATapIsAClick) {
    struct Case {
        AdBannerPosition position;
        float rowY;     // where the strip's anchored edge is, as a share of the screen height
        float columnX;  // where the creative's anchored edge is, as a share of the width
    };
    // Between them the three positions use each row value and each column value once. Rows count
    // from the bottom, so 0 is the lower edge and 1 the upper.
    const Case cases[] = {
        {AdBannerPosition::BottomCenter, 0, 0.5f},
        {AdBannerPosition::TopLeft, 1, 0},
        {AdBannerPosition::CenterRight, 0.5f, 1},
    };
    LocalAdNetwork& network = OutsideServices::LocalAds();
    std::vector<std::string> clicks;
    network.Banner.OnAdClicked.Add([&](const std::string& id, const AdInfo&) { clicks.push_back(id); });
    AdBannerStrip* strip = screen->banner.Get();
    ASSERT_NE(strip, nullptr);
    GameObject* hud = SpawnHud();
    ASSERT_NE(hud, nullptr);
    auto* hudArea = UI::RectTransform::Ensure(hud->transform()->Find("SafeArea")->gameObject());
    auto hudBox = [&] {
        hudArea->SyncChain();
        return hudArea->Geometry().AxisAligned();
    };
    // Measured before any banner exists, as the area the HUD must return to after each one is
    // hidden.
    const UI::Rect fullHud = hudBox();
    for (const Case& c : cases) {
        // A separate id for each position lets the shown unit and the click be traced to the right
        // banner.
        const std::string id = "banner-" + std::to_string(static_cast<int>(c.position));
        SCOPED_TRACE(id);
        network.CreateBanner(id, c.position);
        Frame();
        EXPECT_FALSE(strip->strip->gameObject()->activeSelf()) << "nothing before it is shown";
        network.ShowBanner(id);
        RunFor(1);
        ASSERT_EQ(strip->ShownAdUnit(), id);
        ASSERT_TRUE(strip->strip->gameObject()->activeInHierarchy());
        strip->strip->SyncChain();
        UI::Rect box = strip->strip->Geometry().AxisAligned();
        const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
        EXPECT_NEAR(box.width, w, 1);
        EXPECT_LT(box.height, h * 0.1f) << "a strip, not a cover";
        // Picks the side of the strip that touches its anchor. On a screen 1000 high, TopLeft
        // compares the top edge with 1000 and CenterRight the middle with 500. Exact comparison
        // works because the shares are the literals from the table.
        const float edge = c.rowY == 0 ? box.y : c.rowY == 1 ? box.yMax() : box.center().y;
        EXPECT_NEAR(edge, c.rowY * h, 1);
        UI::Rect creative = strip->creative->Geometry().AxisAligned();
        const float side = c.columnX == 0   ? creative.x
                           : c.columnX == 1 ? creative.xMax()
                                            : creative.center().x;
        // The creative may sit up to 3% of the width away from its anchor, while the strip itself
        // is held to one unit.
        EXPECT_NEAR(side, c.columnX * w, 0.03f * w);

        // The HUD's buttons keep clear of a banner at an edge; one in the middle moves nothing.
        const UI::Rect hudNow = hudBox();
        if (c.rowY == 0) {
            EXPECT_NEAR(hudNow.y, box.yMax(), 1);
        } else if (c.rowY == 1) {
            EXPECT_NEAR(hudNow.yMax(), box.y, 1);
        } else {
            EXPECT_EQ(hudNow, fullHud);
        }

        Tap(creative.center());
        Frame();
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.back(), id);
        network.HideBanner(id);
        Frame();
        EXPECT_FALSE(strip->strip->gameObject()->activeSelf());
        EXPECT_TRUE(strip->ShownAdUnit().empty());
        EXPECT_EQ(hudBox(), fullHud);
    }
    // One click per case in total, so no tap counted twice and no banner clicked itself.
    EXPECT_EQ(clicks.size(), std::size(cases));
}
