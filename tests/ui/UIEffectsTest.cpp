// The UI's motion: the press response every button wears (its click, its per-frame shrink and that
// it always comes back to rest), the bounce's curve, the loading dots, the needle, reward bursts
// and combo tiers, the attention hop's restore, and the safe-area panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "foundation/PoolObjects.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/effects/ButtonScale.h"
#include "ui/effects/IdleAnims.h"
#include "ui/effects/JumpAndShakeAnim.h"
#include "ui/effects/RewardEffects.h"
#include "ui/effects/ScreenFit.h"

using namespace Engine;

namespace {

// Takes drags only, like the scroll view a list of buttons sits in.
class DragTaker : public Behaviour,
                  public UI::IBeginDragHandler,
                  public UI::IDragHandler,
                  public UI::IEndDragHandler {
public:
    // The bodies are empty because implementing the interfaces is enough to be a candidate for the
    // drag. There is no press handler here, so presses stay with the button.
    void OnBeginDrag(UI::PointerEventData&) override {}
    void OnDrag(UI::PointerEventData&) override {}
    void OnEndDrag(UI::PointerEventData&) override {}
};

class UIEffectsTest : public TestSupport::EngineTest {
protected:
    // Sets the time scale explicitly, since tests below pause the game by setting it to 0.
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetTimeScale(1);
        canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>();
        canvas->FitToScreen();
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        UI::EventSystem::Current().Reset();
        Templates::Clear();
        EngineTest::TearDown();
    }
    // A null parent means the canvas, so top-level rects need no special call.
    UI::RectTransform* Rect(const char* name, Transform* parent, Vector2 size = {200, 100}) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvas->transform());
        auto* r = UI::RectTransform::Ensure(go);
        r->SetSizeDelta(size);
        return r;
    }
    // Syncs the chain of parents first, so the centre is right even before a frame has run. Button
    // tests feed this point to the pointer events.
    static Vector2 Centre(UI::RectTransform* r) {
        r->SyncChain();
        return r->Geometry().center;
    }
    UI::Canvas* canvas = nullptr;
};

// ---- the press response -------------------------------------------------------------------

class ButtonPressTest : public UIEffectsTest {
protected:
    void SetUp() override {
        UIEffectsTest::SetUp();
        std::string error;
        audio = AudioManager::Create(nullptr, nullptr, error);
        ASSERT_NE(audio, nullptr) << error;
        // Must come before the button is added below: the test relies on new buttons getting their
        // ButtonScale from this install.
        ButtonScale::InstallForAllButtons();
        // The list is the button's parent and covers a large area, so one test can let it take a
        // drag away from the button.
        list = Rect("List", nullptr, {720, 1280});
        list->gameObject()->AddComponent<UI::Image>();
        UI::RectTransform* r = Rect("Button", list->transform());
        r->gameObject()->AddComponent<UI::Image>();
        button = r->gameObject()->AddComponent<UI::Button>();
        // Counts completed clicks through onClick, whereas Clicks() counts players sounding the
        // click. One follows the release and the other the press.
        button->onClick.Add([this] { ++clicks; });
        scale = button->GetComponent<ButtonScale>();
        Frame();
    }
    float Scale() const { return button->transform()->localScale().x; }
    // Effect players sounding the click.
    int Clicks() const {
        // The search includes inactive objects, and the loop then counts only players whose object
        // is active. An idle player that still holds the click clip is therefore not mistaken for
        // a sound.
        std::vector<AudioItem*> items;
        audio->gameObject()->GetComponentsInChildren<AudioItem>(items, true);
        int n = 0;
        for (AudioItem* item : items) {
            auto* source = item->GetComponent<AudioSourceComponent>();
            n += item->gameObject()->activeSelf() && source && source->clip() == audio->buttonClickAudio;
        }
        return n;
    }
    // The centre is worked out anew at each call. Down and Up use the same pointer id, so the
    // release belongs to the press.
    void Down() {
        UI::EventSystem::Current().PointerDown(1, Centre(button->GetComponent<UI::RectTransform>()));
    }
    void Up() { UI::EventSystem::Current().PointerUp(1, Centre(button->GetComponent<UI::RectTransform>())); }

    AudioManager* audio = nullptr;
    UI::RectTransform* list = nullptr;
    UI::Button* button = nullptr;
    ButtonScale* scale = nullptr;
    int clicks = 0;
};

TEST_F(ButtonPressTest, EveryButtonClicksAndShrinksByAFractionAFrameWhileHeld) {
    ASSERT_NE(scale, nullptr) << "a button made after the install wears the press response";
    EXPECT_FALSE(button->animatesPress) << "its own press tween would fight the response";
    ASSERT_NE(audio->buttonClickAudio, nullptr);
    EXPECT_EQ(Clicks(), 0);
    Down();
    EXPECT_EQ(Clicks(), 1) << "the click sounds on the press, not the release";
    EXPECT_TRUE(scale->isPressed);
    // Half the way to 0.9 each frame: 0.95, 0.925, 0.9125.
    for (float expected : {0.95f, 0.925f, 0.9125f}) {
        // A fixed fraction per frame, not per second, so these numbers hold whatever the length of
        // a frame.
        Frame();
        EXPECT_NEAR(Scale(), expected, 1e-4f);
    }
    // A paused game still answers the finger.
    Time::SetTimeScale(0);
    Frame();
    // Halfway again from 0.9125 to 0.9, although scaled time stands still.
    EXPECT_NEAR(Scale(), 0.90625f, 1e-4f);
    Up();
    EXPECT_EQ(clicks, 1);
    Frame();
    // The release halves the distance to 1 in the same way: from 0.90625 to 0.953125 in one frame.
    EXPECT_NEAR(Scale(), 0.953125f, 1e-4f);
    Frames(30);
    // Compared exactly because repeated halving only creeps toward 1; a tiny remainder would mean
    // the button never truly rests.
    EXPECT_EQ(Scale(), 1.0f) << "it settles exactly at rest";
}

// However a press ends, the button comes back to rest and the next press works again.
TEST_F(ButtonPressTest, InterruptedPressesLeaveTheButtonAtRest) {
    // The interrupt runs while the finger is down, and after supplies the late release or
    // unlocking. Between the two the button must already be back at rest.
    struct Case {
        std::string name;
        std::function<void()> interrupt;
        std::function<void()> after;
    };
    UI::EventSystem& events = UI::EventSystem::Current();
    list->gameObject()->AddComponent<DragTaker>();
    const std::vector<Case> cases = {
        {"the list under the finger takes a drag",
         [&] {
             // Two moves carry the held pointer along so that the list can claim the drag. The
             // release is left for the second step, to show that the button recovers without it.
             const Vector2 at = Centre(button->GetComponent<UI::RectTransform>());
             events.PointerMove(1, at + Vector2{0, 60});
             events.PointerMove(1, at + Vector2{0, 120});
         },
         [&] { events.PointerUp(1, Centre(list)); }},
        {"the button is hidden while held, and shown again",
         [&] {
             // A frame passes while hidden and the finger is still down when the button returns,
             // so the old press must not resume.
             button->gameObject()->SetActive(false);
             Frame();
             button->gameObject()->SetActive(true);
         },
         [&] { Up(); }},
        {"the press is cancelled (the window lost focus)", [&] { events.PointerCancel(1); }, [] {}},
        {"the button is locked while held", [&] { button->SetInteractable(false); },
         [&] {
             // The release arrives while the button is still locked; unlocking afterwards must not
             // bring the press back.
             Up();
             button->SetInteractable(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down();
        Frames(3);
        // Three held frames bring the scale to 0.9125, which proves there is a press to interrupt.
        ASSERT_LT(Scale(), 0.95f);
        c.interrupt();
        Frames(30);
        EXPECT_FALSE(scale->isPressed);
        EXPECT_EQ(Scale(), 1.0f);
        // A release that comes after the press has already ended must not move the scale.
        c.after();
        Frames(30);
        EXPECT_EQ(Scale(), 1.0f);
        // The next press shrinks it again.
        Down();
        // Exactly one step down from 1 shows that the button started from rest and that no earlier
        // press was left half finished.
        Frame();
        EXPECT_NEAR(Scale(), 0.95f, 1e-4f);
        Up();
        // Returns the button to rest, since the cases share it and the next one starts by
        // measuring its shrink.
        Frames(30);
    }
}

// Covers a button locked before the press, where nothing may start: no sound, no pressed state and
// no scale change.
TEST_F(ButtonPressTest, ALockedButtonNeitherClicksNorShrinks) {
    button->SetInteractable(false);
    Down();
    Frames(3);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(scale->isPressed);
    EXPECT_EQ(Scale(), 1.0f);
    Up();
}

// ---- idle loops -----------------------------------------------------------------------------

TEST_F(UIEffectsTest, TheBounceSquashesAndStretchesWithShrinkingSwingsThenRestsAndLoops) {
    UI::RectTransform* icon = Rect("Icon", nullptr);
    auto* bounce = icon->gameObject()->AddComponent<BouncingAnim>();
    Transform* t = icon->transform();
    // With the defaults: each swing 1/1.5 of the one before, in amplitude and in time, the
    // direction alternating; x and y mirror each other about 1.
    struct Step {
        float at, x;
    };
    // Durations of the swings: 0.2, 0.133, 0.089, 0.059 and 0.040 s, about 0.52 s together.
    const float d0 = 0.2f, d1 = d0 / 1.5f, d2 = d1 / 1.5f, d3 = d2 / 1.5f, d4 = d3 / 1.5f;
    // The ends of the swings in x: 1.5, 0.667, 1.222, 0.852, and then the last one settles at 1.
    const std::vector<Step> steps = {{d0, 1.5f},
                                     {d0 + d1, 1 - 0.5f / 1.5f},
                                     {d0 + d1 + d2, 1 + 0.5f / 2.25f},
                                     {d0 + d1 + d2 + d3, 1 - 0.5f / 3.375f},
                                     {d0 + d1 + d2 + d3 + d4, 1}};
    // Unscaled: it bounces while the game is paused. Frames of 1 ms land close to each step's end.
    Time::SetTimeScale(0);
    float now = 0;
    for (const Step& s : steps) {
        // Rounds to whole 1 ms frames: 200 for the first step, 133 for the second. Since now adds
        // up the frames really run, the rounding error does not pile up from step to step.
        const int frames = static_cast<int>((s.at - now) * 1000 + 0.5f);
        Frames(frames, 0.001f);
        now += frames * 0.001f;
        EXPECT_NEAR(t->localScale().x, s.x, 0.01f) << "at " << s.at;
        // Mirrored about 1: when x is 1.5, y is 0.5.
        EXPECT_NEAR(t->localScale().y, 2 - s.x, 0.01f) << "at " << s.at;
    }
    // The rest, then the first swing of the next loop.
    RunFor(2.0f + 0.1f, 0.01f);
    // After a rest of 2 s the next swing is about half done on its way to 1.5, so x is well above
    // 1.1.
    EXPECT_GT(t->localScale().x, 1.1f);
    // Enabled again later, it does not start a second loop: after a disable and enable the curve
    // goes on as one loop (two loops at once would write different scales on alternate tweens).
    icon->gameObject()->SetActive(false);
    icon->gameObject()->SetActive(true);
    // A single stop must end the animation even after the object was switched off and on. A second
    // loop started by the enable would go on running.
    bounce->StopAnim();
    EXPECT_EQ(t->localScale(), Vector3::one());
    // Half a second is still inside one 0.52 s bounce, so a loop restarted by the enable would
    // show a scale other than 1.
    RunFor(0.5f, 0.01f);
    EXPECT_EQ(t->localScale(), Vector3::one()) << "stopped, and re-enabling did not replay it";
}

TEST_F(UIEffectsTest, TheLoadingDotsCountUpToTheLoopAndStartAgain) {
    UI::RectTransform* r = Rect("Label", nullptr);
    // Switched off while the fields are filled in, so that enabling the animation starts it with
    // its text, prefix and pattern set.
    r->gameObject()->SetActive(false);
    auto* text = r->gameObject()->AddComponent<UI::Text>();
    auto* dots = r->gameObject()->AddComponent<LoadingTextAnim>();
    dots->mainText = text;
    dots->prefix = "Loading";
    dots->parttern = ".";
    dots->time = 0.25f;
    r->gameObject()->SetActive(true);
    // Read before any frame has run: enabling alone must already show the bare prefix.
    std::vector<std::string> seen{text->text()};
    for (int i = 0; i < 5; ++i) {
        // Two frames of 0.125 s make exactly one 0.25 s step. Both values are exact in binary, so
        // no rounding can move a step into the neighbouring frame.
        Frames(2, 0.125f);
        seen.push_back(text->text());
    }
    // Up to three dots, then back to none, so four texts repeat and the fifth reading equals the
    // first.
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading",
                                              "Loading."}));
}

TEST_F(UIEffectsTest, TheNeedleRestartsFromItsTopEveryTimeItIsEnabled) {
    UI::RectTransform* r = Rect("Needle", nullptr);
    r->gameObject()->AddComponent<ClockWiseAnimation>();
    auto z = [&] {
        const float e = r->transform()->localEulerAngles().z;
        // Turns an angle of 0 to 360 into a signed one, so 271 reads as -89 and can be compared
        // with the ends of the swing.
        return e > 180 ? e - 360 : e;
    };
    EXPECT_NEAR(z(), 89, 0.01f);
    RunFor(0.5f, 0.01f);
    EXPECT_NEAR(z(), -89, 0.5f) << "it swings through the bottom, not the short way over the top";
    RunFor(0.25f, 0.01f);
    // Halfway back the needle is near 0. Going round the other way it would be near 180 at this
    // moment. The wide tolerance allows for its speed here.
    EXPECT_NEAR(z(), 0, 4.0f);
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    // Checked without a frame in between, so the reset happens on enabling and not in the first
    // update.
    EXPECT_NEAR(z(), 89, 0.01f);
    Frame();
    EXPECT_LT(z(), 89);
}

TEST_F(UIEffectsTest, TheSafeAreaPanelReanchorsOnlyWhenTheAreaChanges) {
    // The size is set before the component is added, because the anchors are fractions of the
    // screen.
    Screen::SetSize(1000, 2000);
    UI::RectTransform* panel = Rect("Panel", nullptr);
    auto* fit = panel->gameObject()->AddComponent<UpdateCanvasSafeSize>();
    // Without insets the safe area is the whole screen, and the anchors are already set once the
    // component is added.
    EXPECT_EQ(panel->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(panel->anchorMax(), Vector2(1, 1));
    // Anchors set by hand stay while the area is the same.
    panel->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    Frame();
    EXPECT_EQ(panel->anchorMin(), Vector2(0.2f, 0.2f));
    // A notch and a home bar: re-anchored in the next frame.
    Screen::SetSafeAreaInsets({100, 0, 200, 50});
    Frame();
    // Stored as x, y, width and height: 1000 - 100 leaves 900 across, and 2000 - 200 - 50 leaves
    // 1750 up from 50.
    EXPECT_EQ(fit->LastSafeArea, (Vector4{100, 50, 900, 1750}));
    EXPECT_NEAR(panel->anchorMin().x, 0.1f, 1e-6f);
    // The area's corners divided by the screen size: 50 / 2000 gives 0.025 here, and (50 + 1750) /
    // 2000 gives the 0.9 at the top.
    EXPECT_NEAR(panel->anchorMin().y, 0.025f, 1e-6f);
    EXPECT_NEAR(panel->anchorMax().x, 1.0f, 1e-6f);
    EXPECT_NEAR(panel->anchorMax().y, 0.9f, 1e-6f);
}

// ---- one-shot effects -----------------------------------------------------------------------

class RewardEffectsTest : public UIEffectsTest {
protected:
    // The pool and the icon template are ready before the bar, which needs both to play its
    // effect.
    void SetUp() override {
        UIEffectsTest::SetUp();
        auto* poolObject = GameObject::Create("PoolObjects", nullptr, false);
        poolObject->AddComponent<PoolObjects>();
        poolObject->SetActive(true);
        // RecylableObject is part of the template because the test expects the icons back in the
        // pool after landing.
        coinTemplate = Templates::Register({"Test/Coin", [](GameObject& root) {
                                                UI::RectTransform::Ensure(&root)->SetSizeDelta({40, 40});
                                                root.AddComponent<UI::Image>();
                                                root.AddComponent<RecylableObject>();
                                            }});
        UI::RectTransform* barRect = Rect("Bar", nullptr, {300, 80});
        UI::RectTransform* icon = Rect("Icon", barRect->transform(), {70, 70});
        bar = barRect->gameObject()->AddComponent<GetPointBar>();
        bar->icon = icon->transform();
        bar->iconTemplate = coinTemplate;
        bar->jumpPower = 50;
        bar->jumpRange = 60;
        Frame();
    }
    GetPointBar* bar = nullptr;
    const Template* coinTemplate = nullptr;
};

TEST_F(RewardEffectsTest, IconsFlyIntoTheBarOneStepEachThenFinishOnceAndGoBackToThePool) {
    // The effect's draws are its own: the run's generator, which decides what the simulation
    // does, is where it was.
    Random::InitState(7);
    // Draws from a copy of the generator, which reveals the next value without using it up.
    const float nextDraw = RandomGenerator(Random::Generator()).Value01();
    int steps = 0, finished = 0;
    bar->PlayGetPointEffect(
        {100, 100, 0}, 4, [&] { ++steps; }, [&] { ++finished; });
    // All four count as in flight as soon as the call returns, before any frame.
    EXPECT_EQ(bar->InFlight(), 4);
    bool punched = false;
    // The limit of 200 frames makes an effect that never finishes fail the checks below instead of
    // hanging the run.
    for (int i = 0; i < 200 && finished == 0; ++i) {
        Frame();
        // Remembered across frames, because the punch is brief and may be over when the loop ends.
        punched = punched || bar->icon->localScale().x > 1.05f;
    }
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(punched) << "the bar's icon punches as the icons land";
    EXPECT_EQ(bar->InFlight(), 0);
    // All four icons wait in the queue under their template's name, so none was destroyed or left
    // on the canvas.
    EXPECT_EQ(PoolObjects::Ins()->QueuedCount(coinTemplate->name), 4u);
    RunFor(0.5f);
    EXPECT_EQ(bar->icon->localScale(), Vector3::one()) << "the punch ends at rest";
    // The live generator now gives the value seen on the copy, so the effect drew nothing from it.
    EXPECT_EQ(Random::Generator().Value01(), nextDraw);

    // No icons: the finish comes at the routine's next step.
    bar->PlayGetPointEffect(
        {100, 100, 0}, 0, [&] { ++steps; }, [&] { ++finished; });
    // Still 1 right after the call: even with nothing to fly, the finish callback does not run
    // inside the call, so callers can rely on it coming later.
    EXPECT_EQ(finished, 1);
    Frame();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(steps, 4);
}

TEST_F(RewardEffectsTest, TheComboPicksItsTierAndHidesAfterItsShow) {
    struct Case {
        int count, tier;
    };
    // The numbers sit on both sides of the limits: 49 is tier 0 and 50 is tier 1, 299 is tier 3
    // and 300 is tier 4. Very large counts stay in the last tier.
    for (const Case& c : std::vector<Case>{
             {1, 0}, {49, 0}, {50, 1}, {99, 1}, {120, 2}, {150, 3}, {299, 3}, {300, 4}, {5000, 4}})
        EXPECT_EQ(ComboEffect::Tier(c.count), c.tier) << c.count;

    UI::RectTransform* r = Rect("Combo", nullptr);
    auto* text = Rect("Text", r->transform())->gameObject()->AddComponent<UI::Text>();
    auto* combo = r->gameObject()->AddComponent<ComboEffect>();
    combo->comboText = text;
    // One colour per tier, picked by index, so there must be five. A count of 120 is tier 2 and
    // takes the third colour.
    combo->comboColors = {Color::white(), Color(1, 1, 0, 1), Color(1, 0.5f, 0, 1), Color(1, 0, 0, 1),
                          Color(0.5f, 0, 1, 1)};
    combo->timeScale = 0.1f;
    combo->timeShow = 0.5f;
    Frame();
    EXPECT_FALSE(r->gameObject()->activeSelf()) << "hidden from its first frame";
    combo->ShowCombo(120);
    EXPECT_TRUE(r->gameObject()->activeSelf());
    EXPECT_EQ(text->text(), "x120");
    EXPECT_EQ(text->color, Color(1, 0.5f, 0, 1));
    RunFor(0.6f);
    combo->ShowCombo(130);  // a new count restarts the show
    RunFor(0.6f);
    // 1.2 s after the first show but only 0.6 s after the second. Without the restart the combo
    // would be hidden by now.
    EXPECT_TRUE(r->gameObject()->activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(r->gameObject()->activeSelf());
    // Hiding also leaves the scale at 1, so the next show does not start from a shrunken object.
    EXPECT_EQ(r->transform()->localScale(), Vector3::one());
}

TEST_F(UIEffectsTest, TheAttentionHopStoppedMidShakeRestoresItsRestingPose) {
    UI::RectTransform* r = Rect("Icon", nullptr, {100, 100});
    // Placed away from the origin, so a restore that simply wrote zero would be caught.
    r->SetAnchoredPosition({40, 30});
    const Vector3 rest = r->transform()->localPosition();
    auto* hop = r->gameObject()->AddComponent<JumpAndShakeAnim>();
    hop->PlayEffect();
    ASSERT_TRUE(hop->IsPlaying());
    // Into the wag: stretched, lifted, turned, with the second pivot.
    RunFor(0.48f, 0.01f);
    // Confirms that the stop really comes in mid-motion; otherwise the checks after it would hold
    // trivially.
    EXPECT_NE(r->transform()->localRotation(), Quaternion::identity());
    hop->StopEffect();
    EXPECT_FALSE(hop->IsPlaying());
    EXPECT_EQ(r->transform()->localScale(), Vector3::one());
    EXPECT_EQ(r->transform()->localRotation(), Quaternion::identity());
    // The pivot has to be restored together with the position, because a rect's place depends on
    // both.
    EXPECT_EQ(r->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(r->transform()->localPosition(), rest);
    // A further second of frames would let a tween that survived the stop move the icon again.
    RunFor(1.0f, 0.01f);
    EXPECT_EQ(r->transform()->localPosition(), rest) << "nothing of it still runs";
    EXPECT_EQ(r->transform()->localScale(), Vector3::one());
}

}  // namespace
