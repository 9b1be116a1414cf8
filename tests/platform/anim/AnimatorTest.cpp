/*
 * Runs an Animator through a small character controller and checks parameters, triggers, clip time
 * and animation events. A trigger is left pending until a frame finds a transition whose integer
 * conditions hold; that transition starts a clip and uses the trigger up. As clip time moves on,
 * passed events go to the EventLog components on the same object, which note name and time. The
 * fixture has already run one frame, so each test starts in Idle at 0.04 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
// Stores the engine time with each event, so a test can tell which frame delivered it.
struct EventLog : Behaviour, IAnimationEventReceiver {
    std::vector<std::pair<std::string, float>> got;
    void OnAnimationEvent(const std::string& name) override { got.push_back({name, Time::time()}); }
    int Count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(got.begin(), got.end(), [&](const auto& e) { return e.first == name; }));
    }
};

// The character's animation data as the game drives it: a state integer and one trigger.
std::shared_ptr<AnimatorController> CharacterController() {
    // Three transitions share the trigger OnChangeState and differ only in the StateType they
    // need, so the integer picks the clip. Catch is a one-shot that hands over to Idle, while Idle
    // and Run loop.
    auto c = std::make_shared<AnimatorController>();
    c->AddClip("Idle", 1.0f, true);
    c->AddClip("Run", 0.5f, true).AddEvent(0.25f, "Step");
    c->AddClip("Catch", 1.0f).AddEvent(0.3f, "OnCatch").Then("Idle");
    c->AddClip("Wave", 0.5f).AddEvent(0.0f, "Hello");
    c->AddTransition("OnChangeState", "Catch", {{"StateType", 4}});
    c->AddTransition("OnChangeState", "Run", {{"StateType", 1}});
    c->AddTransition("OnChangeState", "Idle", {{"StateType", 0}});
    c->AddTransition("Greet", "Wave", {{"Mood", 1}});
    return c;
}

class AnimatorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Player");
        anim = go->AddComponent<Animator>(CharacterController());
        log = go->AddComponent<EventLog>();
        Frame(kDt);
    }
    // Sets the integer before the trigger and plays nothing itself; the change takes effect on the
    // next frame.
    void ChangeState(int state) {
        anim->SetInteger("StateType", state);
        anim->SetTrigger("OnChangeState");
    }
    // The step for nearly all the timing figures here: five frames are 0.2 s, and 0.3 s is first
    // passed on the eighth, at 0.32 s.
    static constexpr float kDt = 0.04f;
    GameObject* go = nullptr;
    Animator* anim = nullptr;
    EventLog* log = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, IntegerParametersByNameOrHashAreTheSameParameter) {
    // The value does not fit a positive int, so the expected hash is negative after the cast.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));  // stable FNV-1a
    EXPECT_NE(Animator::StringToHash("StateType"), Animator::StringToHash("CarryState"));
    const int carry = Animator::StringToHash("CarryState");
    anim->SetInteger("StateType", 4);
    // Written first by hash and later by name, CarryState must remain one entry.
    anim->SetInteger(carry, 2);
    EXPECT_EQ(anim->GetInteger(Animator::StringToHash("StateType")), 4);
    EXPECT_EQ(anim->GetInteger("CarryState"), 2);
    EXPECT_EQ(anim->GetInteger("Missing"), 0);
    anim->SetInteger("CarryState", 1);
    // Reading "Missing" returned 0 without adding an entry, so only the two parameters that were
    // set are listed.
    ASSERT_EQ(anim->Integers().size(), 2u);
    EXPECT_EQ(anim->Integers()[1].name, "CarryState");
    EXPECT_EQ(anim->Integers()[1].value, 1);
}

TEST_F(AnimatorTest, TriggerPlaysCatchWhoseEventFiresOnceAtItsTime) {
    EXPECT_EQ(anim->CurrentClipName(), "Idle");
    const float t0 = Time::time();
    ChangeState(4);
    Frame(kDt);
    EXPECT_EQ(anim->CurrentClipName(), "Catch");
    EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("OnChangeState")));
    // With the frame that started Catch this makes five, or 0.2 s of a 1 s clip. The starting
    // frame's own time therefore counts, and the event at 0.3 s is still ahead.
    Frames(4, kDt);
    EXPECT_NEAR(anim->normalizedTime(), 0.2f, 1e-4f);
    EXPECT_TRUE(log->got.empty());
    // Long enough for Catch to end and Idle to take over, so a repeated event would show up in the
    // count.
    RunFor(2.0f, kDt);
    ASSERT_EQ(log->got.size(), 1u);
    EXPECT_EQ(log->got[0].first, "OnCatch");
    EXPECT_NEAR(log->got[0].second, t0 + 8 * kDt, 1e-4f);  // the frame that passed 0.3 s of the clip
    EXPECT_EQ(anim->CurrentClipName(), "Idle");            // the one-shot handed over when done
}

TEST_F(AnimatorTest, CatchInterruptedBeforeItsEventNeverFiresIt) {
    for (bool byPlay : {false, true}) {
        // Both ways of interrupting share one log, so the second pass starts with an empty one.
        log->got.clear();
        ChangeState(4);
        Frames(5, kDt);  // 0.2 s into the clip
        ASSERT_TRUE(anim->IsPlaying("Catch"));
        if (byPlay)
            anim->Play("Idle");
        else
            ChangeState(1);
        // Runs well past the moment the event would have come, had the abandoned clip kept its
        // schedule.
        RunFor(2.0f, kDt);
        EXPECT_EQ(log->Count("OnCatch"), 0) << (byPlay ? "Play" : "trigger");
        EXPECT_EQ(anim->CurrentClipName(), byPlay ? "Idle" : "Run");
        // Returns to Idle, so that the second pass enters Catch from the same clip as the first.
        ChangeState(0);
        Frame(kDt);
    }
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventOncePerPassEvenInOneLongUpdate) {
    anim->Play("Run");
    // From 0 to 0.3 s passes the event at 0.25 s once.
    anim->Advance(0.3f);
    EXPECT_EQ(log->Count("Step"), 1);
    anim->Advance(1.0f);  // 0.3 -> 1.3: passes 0.75 and 1.25
    EXPECT_EQ(log->Count("Step"), 3);
    // 1.3 s is two full passes of the 0.5 s clip plus 0.3 s, which is 0.6 of a pass.
    EXPECT_EQ(anim->loopCount(), 2);
    EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerWaitsForItsConditionsAndEventAtZeroFiresOnStart) {
    // Mood is unset and reads 0, while the transition needs 1, so the trigger stays pending over
    // the frames that follow.
    anim->SetTrigger("Greet");
    Frames(3, kDt);
    EXPECT_EQ(anim->CurrentClipName(), "Idle");
    EXPECT_TRUE(anim->IsTriggerSet(Animator::StringToHash("Greet")));
    anim->SetInteger("Mood", 1);
    Frame(kDt);
    EXPECT_EQ(anim->CurrentClipName(), "Wave");
    // An event at time 0 must fire although the clip never moves across it from an earlier time.
    EXPECT_EQ(log->Count("Hello"), 1);
    EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("Greet")));

    anim->Play("Idle");
    anim->SetTrigger("Greet");
    // Mood is still 1, so without this reset the next frame would start Wave again.
    anim->ResetTrigger("Greet");
    Frame(kDt);
    EXPECT_EQ(anim->CurrentClipName(), "Idle");
}

TEST_F(AnimatorTest, SameLoopKeepsRunningButAOneShotRestarts) {
    ChangeState(1);
    Frames(3, kDt);
    // About 0.12 s. The repeated request uses up its trigger but lets Run go on to 0.16 s instead
    // of restarting.
    float before = anim->clipTime();
    ChangeState(1);  // e.g. the carry pose changed while running
    Frame(kDt);
    EXPECT_NEAR(anim->clipTime(), before + kDt, 1e-4f);
    EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("OnChangeState")));

    ChangeState(4);
    Frames(3, kDt);
    ChangeState(4);
    Frame(kDt);
    // Catch had also reached 0.12 s, but a one-shot begins again, so only the latest frame's 0.04
    // s is on the clock.
    EXPECT_NEAR(anim->clipTime(), kDt, 1e-4f);
}

TEST_F(AnimatorTest, PausedByTimeScaleAndByDeactivationKeepingItsState) {
    ChangeState(1);
    anim->SetInteger("CarryState", 2);
    Frames(3, kDt);
    float t = anim->clipTime();
    // Frames still run at time scale 0, but they carry no scaled time, so the clip must hold
    // exactly.
    Time::SetTimeScale(0);
    Frames(3, kDt);
    EXPECT_EQ(anim->clipTime(), t);
    Time::SetTimeScale(1);
    go->SetActive(false);
    Frames(3, kDt);
    go->SetActive(true);
    // Checked before another frame runs: reactivation itself must neither restart the clip nor
    // clear the parameters.
    EXPECT_EQ(anim->CurrentClipName(), "Run");
    EXPECT_EQ(anim->clipTime(), t);
    EXPECT_EQ(anim->GetInteger("CarryState"), 2);
    Frame(kDt);
    EXPECT_NEAR(anim->clipTime(), t + kDt, 1e-4f);
}

TEST_F(AnimatorTest, EventsReachEveryReceiverOnTheSameObjectOnly) {
    // Added after the animator has already run a frame, and it must still receive events.
    auto* second = go->AddComponent<EventLog>();
    auto* child = GameObject::Create("Hand", go->transform());
    auto* elsewhere = child->AddComponent<EventLog>();
    anim->Play("Wave");
    Frame(kDt);
    EXPECT_EQ(log->Count("Hello"), 1);
    EXPECT_EQ(second->Count("Hello"), 1);
    EXPECT_TRUE(elsewhere->got.empty());
}

TEST_F(AnimatorTest, UnknownClipIsIgnored) {
    anim->Play("Dance");
    EXPECT_EQ(anim->CurrentClipName(), "Idle");
    // Still the single frame from SetUp: the failed Play neither rewound nor advanced the clip.
    EXPECT_EQ(anim->clipTime(), 0.0f + kDt);
}

TEST_F(AnimatorTest, RewindStartsOverLikeANewAnimator) {
    ChangeState(1);
    anim->SetInteger("CarryState", 2);
    Frames(3, kDt);
    anim->SetTrigger("Greet");  // still pending when rewound
    // Clears integers and pending triggers as well as the clip. A leftover Greet would otherwise
    // fire later, once Mood became 1.
    anim->Rewind();
    EXPECT_EQ(anim->CurrentClipName(), "Idle");
    EXPECT_EQ(anim->clipTime(), 0.0f);
    EXPECT_EQ(anim->GetInteger("StateType"), 0);
    EXPECT_EQ(anim->GetInteger("CarryState"), 0);
    EXPECT_FALSE(anim->IsTriggerSet(Animator::StringToHash("Greet")));
    ChangeState(1);
    Frame(kDt);
    EXPECT_EQ(anim->CurrentClipName(), "Run");
}
