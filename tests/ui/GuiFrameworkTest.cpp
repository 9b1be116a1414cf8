/*
 * Covers how GUI screens are created, opened, closed and animated, and how the canvas manager
 * tracks open menus. The fixture registers one template per kind of animation under a fresh
 * controller; tests then ask for screens by name, which builds them on first use, and step time
 * with RunFor to look at them before, during and after an animation. Finish callbacks are counted
 * or sampled to pin down when they run and when they are dropped. Time scale and templates are
 * shared between tests, so both are reset around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "ui/framework/CanvasManager.h"
#include "ui/framework/GUIController.h"

using namespace Engine;

namespace {

// None leaves the screen without any animation object, while Bare attaches the base class itself.
// ScaleNoClose is Scale with the closing half switched off.
enum class AnimKind { None, Bare, Scale, ScaleNoClose, Slide };

// A screen that counts how often its creation hook ran.
class CountingGUI : public BaseGUI {
public:
    int setUps = 0;
    void SetUp() override { ++setUps; }
};

class GuiFrameworkTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetTimeScale(1);
        auto* go = GameObject::Create("GUIController", nullptr, false);
        controller = go->AddComponent<GUIController>();
        go->SetActive(true);
        Register("ScaleGUI", AnimKind::Scale);
        Register("PlainGUI", AnimKind::None);
        Register("BareGUI", AnimKind::Bare);
        Register("QuickCloseGUI", AnimKind::ScaleNoClose);
        Register("SlideGUI", AnimKind::Slide);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion, so a test that stopped the clock cannot
        // freeze the next one.
        Time::SetTimeScale(1);
        Templates::Clear();
        EngineTest::TearDown();
    }
    // A screen as the game authors them: inactive root with a canvas, a panel and the animation.
    static void Register(const std::string& name, AnimKind kind) {
        // Templates are stored with the GUI/ prefix, while tests ask the controller for the bare
        // name. The builder runs later, when a screen is first needed, so it captures the kind by
        // value.
        Templates::Register({"GUI/" + name,
                             [kind](GameObject& root) {
                                 root.AddComponent<UI::Canvas>();
                                 auto* gui = root.AddComponent<CountingGUI>();
                                 // The panel is the root's first child, and the tests reach it
                                 // through GetChild(0).
                                 GameObject* panel = GameObject::Create("Panel", root.transform());
                                 auto* rect = UI::RectTransform::Ensure(panel);
                                 switch (kind) {
                                     case AnimKind::None:
                                         break;
                                     case AnimKind::Bare:
                                         gui->anim = Ref<GUIAnim>(root.AddComponent<GUIAnim>());
                                         break;
                                     case AnimKind::Scale:
                                     case AnimKind::ScaleNoClose: {
                                         auto* a = root.AddComponent<GUIScaleAnim>();
                                         a->target = Ref<Transform>(panel->transform());
                                         // Half a second each way: a test that runs 0.25 s lands
                                         // midway, and 0.3 s more makes 0.55 s, which is past the
                                         // end.
                                         a->timeScaleUp = 0.5f;
                                         a->timeScaleDown = 0.5f;
                                         a->dontNeedCloseAnimation = kind == AnimKind::ScaleNoClose;
                                         gui->anim = Ref<GUIAnim>(a);
                                         break;
                                     }
                                     case AnimKind::Slide: {
                                         auto* a = root.AddComponent<SlideAnim>();
                                         a->rootMotion = Ref<UI::RectTransform>(rect);
                                         a->openDirection = SlideAnimDirection::Left;
                                         a->closeDirection = SlideAnimDirection::Down;
                                         // Linear easing makes the position follow the elapsed
                                         // time directly, so the midpoint can be checked by
                                         // number.
                                         a->openEase = Ease::Linear;
                                         a->timeMove = 0.5f;
                                         gui->anim = Ref<GUIAnim>(a);
                                         break;
                                     }
                                 }
                             },
                             false});
    }
    GUIController* controller = nullptr;
};

}  // namespace

TEST_F(GuiFrameworkTest, ScreensAreCreatedOnceUnderTheControllerAndKept) {
    TestSupport::LogCapture log;
    controller->ShowGUI("PlainGUI");
    // Reads the controller's own table, since GetGUI builds an absent screen and would hide a
    // ShowGUI that had created nothing.
    BaseGUI* first = controller->listGuis["PlainGUI"].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "PlainGUI");
    EXPECT_EQ(first->transform()->parent(), controller->transform());
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_TRUE(log.HasLine("[GuiController] Instantiate GUI: PlainGUI"));
    EXPECT_TRUE(log.HasLine("[GuiController] Open gui: PlainGUI"));

    controller->HideGUI("PlainGUI");
    controller->ShowGUI("PlainGUI");
    Frame();
    EXPECT_EQ(controller->GetGUI("PlainGUI"), first);
    EXPECT_EQ(static_cast<CountingGUI*>(first)->setUps, 1);
    // Showing the screen again must not have added a second copy.
    EXPECT_EQ(controller->transform()->childCount(), 1);

    // A destroyed screen counts as absent: the next ask builds a fresh one. (Compared by instance
    // id: the new screen may well reuse the freed screen's address.)
    const int firstId = first->GetInstanceID();
    // The id was read beforehand because the pointer must not be used after this. The frame that
    // follows lets the destruction take effect before the next lookup.
    Object::Destroy(first->gameObject());
    Frame();
    BaseGUI* second = controller->GetGUI("PlainGUI");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetInstanceID(), firstId);
}

TEST_F(GuiFrameworkTest, HideOfANeverShownScreenLeavesItLoadedAndHidden) {
    TestSupport::LogCapture log;
    controller->HideGUI("ScaleGUI");
    // Going through GetGUI here would load the screen itself and prove nothing about HideGUI.
    BaseGUI* gui = controller->listGuis["ScaleGUI"].Get();
    ASSERT_NE(gui, nullptr);
    EXPECT_FALSE(gui->gameObject()->activeSelf());
    EXPECT_FALSE(gui->isOpenning);
    EXPECT_FALSE(gui->isAnimating);
    EXPECT_TRUE(log.HasLine("[GuiController] Instantiate GUI: ScaleGUI"));
}

TEST_F(GuiFrameworkTest, UnknownScreensAreReportedAndNothingChanges) {
    TestSupport::LogCapture log;
    controller->ShowGUI("NoSuchGUI");
    controller->HideGUI("NoSuchGUI");
    controller->ShowGUI("NoSuchGUI", {});
    EXPECT_NE(log.Text().find("[GuiController] Not exist GUI: NoSuchGUI"), std::string::npos);
    // Uses count because indexing the map with a missing name would insert an entry.
    EXPECT_EQ(controller->listGuis.count("NoSuchGUI"), 0u);
    EXPECT_EQ(controller->transform()->childCount(), 0);
}

TEST_F(GuiFrameworkTest, WithoutAnimationFinishRunsBeforeTheScreenChangesState) {
    BaseGUI* gui = controller->GetGUI("PlainGUI");
    std::vector<bool> activeAtFinish;
    // Each callback records whether the screen is active at the moment it runs. Open gives false,
    // as the screen is not yet on, and Close gives true, as it is not yet off. No frame runs in
    // between, so both calls finish synchronously.
    gui->Open({}, [&] { activeAtFinish.push_back(gui->gameObject()->activeSelf()); });
    EXPECT_TRUE(gui->gameObject()->activeSelf());
    gui->Close([&] { activeAtFinish.push_back(gui->gameObject()->activeSelf()); });
    EXPECT_FALSE(gui->gameObject()->activeSelf());
    EXPECT_EQ(activeAtFinish, (std::vector<bool>{false, true}));

    // Closing a hidden screen still answers.
    int closes = 0;
    gui->Close([&] { ++closes; });
    EXPECT_EQ(closes, 1);
}

TEST_F(GuiFrameworkTest, ScaleAnimationOpensOnceAndASecondFinishIsDropped) {
    BaseGUI* gui = controller->GetGUI("ScaleGUI");
    Transform* panel = gui->transform()->GetChild(0);
    int firstFinish = 0, secondFinish = 0;
    gui->Open({}, [&] { ++firstFinish; });
    // Asks again while the first opening is still running. The animation carries on, and only the
    // first callback is ever called.
    gui->Open({}, [&] { ++secondFinish; });
    EXPECT_TRUE(gui->gameObject()->activeSelf());
    EXPECT_TRUE(gui->isAnimating);
    // No frame has run yet, so Open itself must have set the starting scale; otherwise the panel
    // would flash at full size.
    EXPECT_FLOAT_EQ(panel->localScale().x, 0);
    RunFor(0.25f);
    EXPECT_GT(panel->localScale().x, 0);
    EXPECT_EQ(firstFinish, 0);
    RunFor(0.3f);
    EXPECT_EQ(firstFinish, 1);
    EXPECT_EQ(secondFinish, 0);
    EXPECT_FALSE(gui->isAnimating);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1);

    // Closing: isOpenning drops at once, the object stays up until the animation ends.
    int closed = 0;
    gui->Close([&] { ++closed; });
    EXPECT_FALSE(gui->isOpenning);
    EXPECT_TRUE(gui->isAnimating);
    RunFor(0.25f);
    EXPECT_TRUE(gui->gameObject()->activeSelf());
    RunFor(0.3f);
    EXPECT_FALSE(gui->gameObject()->activeSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(GuiFrameworkTest, ClosingDuringTheOpeningDropsTheOpeningsFinish) {
    BaseGUI* gui = controller->GetGUI("ScaleGUI");
    int opened = 0, closed = 0;
    gui->Open({}, [&] { ++opened; });
    RunFor(0.2f);
    gui->Close([&] { ++closed; });
    // One second covers both the 0.3 s left of the opening and the whole 0.5 s closing, so a late
    // call of the opening's callback would be counted.
    RunFor(1.0f);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(gui->gameObject()->activeSelf());
    EXPECT_FALSE(gui->isAnimating);
}

TEST_F(GuiFrameworkTest, AnimationsThatDoNotAnimate) {
    // A close animation that is not wanted deactivates in the same frame.
    BaseGUI* quick = controller->GetGUI("QuickCloseGUI");
    quick->Open({}, {});
    // Runs past the 0.5 s opening, so that Close starts from a fully open screen.
    RunFor(0.6f);
    quick->Close({});
    EXPECT_FALSE(quick->gameObject()->activeSelf());
    EXPECT_FALSE(quick->isAnimating);

    // The bare base never finishes: the screen stays animating.
    BaseGUI* bare = controller->GetGUI("BareGUI");
    int finished = 0;
    bare->Open({}, [&] { ++finished; });
    RunFor(1.0f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(bare->isAnimating);
}

TEST_F(GuiFrameworkTest, SlideAnimationMovesWhileTheGameIsPaused) {
    BaseGUI* gui = controller->GetGUI("SlideGUI");
    auto* rect = gui->transform()->GetChild(0)->gameObject()->GetComponent<UI::RectTransform>();
    // At time scale 0 scaled time stands still, so the slide can only finish if it runs on
    // unscaled time.
    Time::SetTimeScale(0);
    bool opened = false;
    gui->Open({}, [&] { opened = true; });
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -static_cast<float>(Screen::width()));
    RunFor(0.25f);
    float mid = rect->anchoredPosition().x;
    // After 0.25 s of 0.5 s the panel should be half a screen width to the left. The slack of a
    // tenth either way allows for frame steps: on a screen 1000 wide, between -600 and -400.
    EXPECT_GT(mid, -0.6f * Screen::width());
    EXPECT_LT(mid, -0.4f * Screen::width());
    RunFor(0.3f);
    EXPECT_TRUE(opened);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 0);

    controller->HideGUI("SlideGUI");
    RunFor(0.6f);
    // Closing goes down where opening came from the left, so it is y that ends one screen height
    // away.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -static_cast<float>(Screen::height()));
    EXPECT_FALSE(gui->gameObject()->activeSelf());
}

TEST_F(GuiFrameworkTest, CanvasManagerKeepsOneEntryPerOpen) {
    Templates::Register({"UI/Popup", [](GameObject& root) {
                             UI::RectTransform::Ensure(&root);
                             // The layer set here decides which parent the menu goes under and
                             // which OpenedUI list records it; Popup is index 1 in both.
                             root.AddComponent<API::UI::BaseUIMenu>()->UILayer = API::UI::UILayer::Popup;
                         }});
    auto* go = GameObject::Create("CanvasManager");
    auto* manager = go->AddComponent<API::UI::CanvasManager>();
    // Stops the test here if the layers are missing, since the lines below index into them.
    ASSERT_EQ(manager->UILayerParents.size(), 3u);
    EXPECT_EQ(manager->UILayerParents[1]->gameObject()->name(), "Popup");

    API::UI::BaseUIMenu* a = manager->OpenUI("Popup");
    API::UI::BaseUIMenu* b = manager->OpenUI("Popup");
    ASSERT_EQ(a, b);
    EXPECT_EQ(a->UIID, "Popup");
    EXPECT_EQ(a->transform()->parent(), manager->UILayerParents[1]->transform());
    // Both opens return the same menu object, yet each adds an entry. One CloseUI takes the count
    // from 2 to 1 and already hides the shared object, so the remaining entry does not mean the
    // menu is visible.
    EXPECT_EQ(manager->OpenedUI[1].size(), 2u);
    manager->CloseUI("Popup");
    EXPECT_EQ(manager->OpenedUI[1].size(), 1u);
    EXPECT_FALSE(a->gameObject()->activeSelf());

    // Capture starts only now, so the expected line has to come from the failed close.
    TestSupport::LogCapture log;
    manager->CloseUI("Missing");
    EXPECT_TRUE(log.Contains("No Opened UI Name Missing"));
}
