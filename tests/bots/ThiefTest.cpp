// The thieves controller and the thief: when a thief comes, what it takes, how it leaves, and the
// saved countdown. The player's side of the catch is in the player's tests and the scenarios.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CustomerFixture.h"
#include "bots/ThiefBot.h"
#include "bots/ThiefBotStates.h"
#include "bots/ThiefKinds.h"
#include "bots/ThievesController.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using namespace BotsTestSupport;
using namespace Engine;

constexpr const char* kThievesId = "000000000000000000000000000f1e55";
// The key ends in the controller's ID, so the stored countdown belongs to that one controller.
const std::string kCountdownKey = std::string("SPAWN_THIEF_TIME_REMAINING") + kThievesId;
// Tests write the earned coins directly into the store under this key instead of earning them in
// play.
const std::string kEarnedKey = "MAP_COIN_EARNED0";

// Follows a thief through its states. It spawns in the stealing state, takes ten pieces at the
// desk, then escapes or is caught, and its return to the pool restarts the controller's countdown.
// The counters record the two static events on the way.
class ThiefTest : public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        slot = GameObject::Create("ThiefSlot", desk->transform())->transform();
        // With the desk at (0, 0, -4) the thief's place is at (5, 0, -4). The near point is 7
        // units from it and the far point about 23, so the choice of the nearest is clear.
        slot->SetLocalPosition({5, 0, 0});
        desk->thiefSlot = slot;
        // The events are static and the handlers capture the fixture, so the tokens are kept and
        // TearDown removes them. Left in place, they would be called after the fixture is gone.
        appeared = ThievesController::OnThiefAppear.Add([this] { ++appears; });
        escaped = ThievesController::OnThiefEscape.Add([this] { ++escapes; });
    }
    void TearDown() override {
        ThievesController::OnThiefAppear.Remove(appeared);
        ThievesController::OnThiefEscape.Remove(escaped);
        CustomerTest::TearDown();
    }

    // A started controller with a point near the desk's thief place and one far from it.
    ThievesController* Controller(int threshold = 100, float delay = 20, const std::string& id = kThievesId) {
        auto* go = GameObject::Create("Thieves", nullptr, false);
        go->AddComponent<DataIdentifier>()->UniqueID = id;
        auto* c = go->AddComponent<ThievesController>();
        c->coinUsedToAppear = threshold;
        c->spawnDelayTime = delay;
        c->thiefTemplate = ThiefTemplates::Register();
        for (Vector3 at : {nearPoint, farPoint}) {
            auto* t = GameObject::Create("Point", go->transform())->transform();
            t->SetPosition(at);
            c->positions.emplace_back(t);
        }
        // Switched on only when the fields are set. The frame that follows reads the stored
        // countdown and already takes 1/60 s off it, and a thief whose conditions are met appears
        // in that same frame.
        go->SetActive(true);
        Frame();
        return c;
    }
    void Fill(int pieces) {
        for (int i = 0; i < pieces; ++i) heap->GenerateObject();
    }
    ThiefBot* Thief(ThievesController* c) {
        ThiefBot* t = c->CurrentThief();
        // The fixture's bubble records the emoji asked for.
        if (t) t->emojiTemplate = bubbleTemplate;
        return t;
    }
    template <typename S>
    static bool In(ThiefBot* t) {
        return t && t->GetStateMachine()->IsIn<S>();
    }
    // Gives -1 alike for no thief, no emoji and a bubble that was never asked for one.
    int Emoji(ThiefBot* t) const {
        RecylableObject* b = t ? t->CurrentEmoji() : nullptr;
        auto* bubble = b ? b->GetComponent<TestBubble>() : nullptr;
        return bubble ? bubble->emoji : -1;
    }

    const Vector3 nearPoint{12, 0, -4};
    const Vector3 farPoint{-15, 0, -15};
    Transform* slot = nullptr;
    int appears = 0, escapes = 0;
    Event<>::Token appeared = 0, escaped = 0;
};

TEST_F(ThiefTest, AThiefComesOnlyWhenTheCountdownHasRunOutTheCoinsAreEarnedAndAHeapIsRich) {
    struct Case {
        const char* what;
        int earned;
        int pieces;
        float countdown;  // stored
        bool comes;       // within 5 s
    } cases[] = {
        {"all conditions met", 100, 30, -3, true},
        {"one coin short of the threshold", 99, 30, -3, false},
        {"a heap one piece short of 25", 100, 24, -3, false},
        {"the countdown still running", 100, 30, 10, false},
        {"the countdown running out meanwhile", 100, 30, 4, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Coins and countdown are stored before the controller is made, because it reads the
        // countdown in its first frame.
        PlayerPrefs::SetFloat(kCountdownKey, k.countdown);
        PlayerPrefs::SetInt(kEarnedKey, k.earned);
        heap->Clear();
        Fill(k.pieces);
        ThievesController* c = Controller();
        RunUntil([c] { return c->IsThiefStaying(); }, 5);
        // The result of the wait above is ignored on purpose, since some cases expect no thief.
        // Both bounds are inclusive: 100 coins meet a threshold of 100, while 99 coins or 24
        // pieces do not do.
        EXPECT_EQ(c->IsThiefStaying(), k.comes);
        if (ThiefBot* t = c->CurrentThief()) {
            EXPECT_EQ(t->StealDesk(), desk);
            // It appears under the point nearest the desk's thief place.
            EXPECT_LT((t->transform()->parent()->position() - nearPoint).magnitude(), 0.01f);
            // The thief is parented under a point that belongs to the controller's object, so it
            // goes back to the pool before that object is destroyed.
            t->Recyle();
        }
        Object::Destroy(c->gameObject());
        Frame();
    }
}

TEST_F(ThiefTest, AHeapReachingTwentyFiveAfterALongWaitBringsTheThiefAtOnce) {
    PlayerPrefs::SetInt(kEarnedKey, 100);
    Fill(24);
    ThievesController* c = Controller(100, 2);
    RunFor(30);
    EXPECT_FALSE(c->IsThiefStaying());
    // Starting from 2, thirty seconds bring the countdown to about -28. It is not held at zero.
    EXPECT_LT(c->RemainingTimeToSpawn(), -25.0f);  // it keeps falling while no thief can come
    Fill(1);
    Frame();
    EXPECT_TRUE(c->IsThiefStaying());
}

TEST_F(ThiefTest, AnEscapingThiefTakesTenPiecesRunsOffAndTheNextCountdownStarts) {
    PlayerPrefs::SetInt(kEarnedKey, 100);
    Fill(30);
    // A countdown that has already run out makes the thief appear in the controller's first frame,
    // so no waiting is needed.
    PlayerPrefs::SetFloat(kCountdownKey, -1);
    ThievesController* c = Controller(100, 20);
    ASSERT_TRUE(c->IsThiefStaying());
    ThiefBot* thief = Thief(c);
    ASSERT_TRUE(In<StealingState>(thief));
    const float speed = thief->Mover()->Agent()->speed();
    EXPECT_GE(speed, 7.0f);
    EXPECT_LE(speed, 12.0f);

    ASSERT_GT(RunUntil([&] { return In<EscapingState>(thief); }, 10), 0);
    EXPECT_EQ(heap->ProductCount(), 20);
    EXPECT_EQ(thief->Collector()->Count(), 10);
    EXPECT_EQ(appears, 1);
    EXPECT_EQ(Emoji(thief), static_cast<int>(EmojiType::Stolen));
    EXPECT_NE(thief->Marker(), nullptr);

    // Caught by nobody, it reaches its way out with the money.
    ASSERT_GT(RunUntil([&] { return !c->IsThiefStaying(); }, 20), 0);
    EXPECT_EQ(escapes, 1);
    // The ten pieces are gone for good: the heap stays at 20 although the thief's own load is
    // emptied when it vanishes.
    EXPECT_EQ(heap->ProductCount(), 20);
    EXPECT_FALSE(thief->gameObject()->activeSelf());
    EXPECT_EQ(thief->Collector()->Count(), 0);
    EXPECT_EQ(thief->CurrentEmoji(), nullptr);
    EXPECT_EQ(thief->Marker(), nullptr);
    // The countdown starts again when the thief vanishes, not when it appeared, and from the full
    // delay.
    EXPECT_NEAR(c->RemainingTimeToSpawn(), 20.0f, 0.05f);

    // The next one comes once the countdown has run out again, for the same pooled object.
    Fill(5);
    // Negative means that the time ran out: nobody comes in the first 19.5 s of the 20 s delay.
    // The next line then expects a thief within one more second.
    EXPECT_LT(RunUntil([c] { return c->IsThiefStaying(); }, 19.5f), 0);
    EXPECT_GT(RunUntil([c] { return c->IsThiefStaying(); }, 1), 0);
    EXPECT_EQ(c->CurrentThief(), thief);
    EXPECT_TRUE(In<StealingState>(thief));
}

TEST_F(ThiefTest, AThiefAtAHeapOfFewerThanTenWaitsAndTakesTenOnceTheyAreThere) {
    PlayerPrefs::SetInt(kEarnedKey, 100);
    Fill(25);
    PlayerPrefs::SetFloat(kCountdownKey, -1);
    ThievesController* c = Controller();
    ThiefBot* thief = Thief(c);
    ASSERT_NE(thief, nullptr);
    // The player collects most of it before the thief is there.
    heap->PopLastObjects(17);
    RunFor(4);
    EXPECT_TRUE(In<StealingState>(thief));
    EXPECT_LT((thief->transform()->position() - slot->position()).magnitude(), 0.6f);
    EXPECT_EQ(heap->ProductCount(), 8);
    // The appear event belongs to the theft, not to the spawn: the thief has stood at the desk for
    // a while and it has not been raised.
    EXPECT_EQ(appears, 0);
    Fill(2);
    ASSERT_GT(RunUntil([&] { return In<EscapingState>(thief); }, 1), 0);
    // Eight and two make exactly ten, so the heap is emptied.
    EXPECT_EQ(heap->ProductCount(), 0);
    EXPECT_EQ(thief->Collector()->Count(), 10);
}

TEST_F(ThiefTest, ACaughtThiefStopsAndItsVanishingRestartsTheCountdownOnce) {
    PlayerPrefs::SetInt(kEarnedKey, 100);
    Fill(30);
    PlayerPrefs::SetFloat(kCountdownKey, -1);
    ThievesController* c = Controller(100, 30);
    ThiefBot* thief = Thief(c);
    ASSERT_GT(RunUntil([&] { return In<EscapingState>(thief); }, 10), 0);
    RunFor(1.5f);  // running by now
    thief->OnCaught();
    EXPECT_TRUE(In<CaughtState>(thief));
    EXPECT_TRUE(thief->IsCaught());
    // A caught thief is made its own target, which leaves it nowhere to walk.
    EXPECT_EQ(thief->Target(), thief->transform());
    EXPECT_EQ(thief->CurrentEmoji(), nullptr);
    EXPECT_EQ(thief->Marker(), nullptr);
    // Standing still does not change the pose the catch gives it.
    thief->AnimationController()->ChangeAnimation(CharacterAnimState::Sit);
    RunFor(1);
    EXPECT_EQ(thief->AnimationController()->CurrentState(), CharacterAnimState::Sit);
    // The controller goes on counting a caught thief as present until it is recycled, so no second
    // one can come meanwhile.
    EXPECT_TRUE(c->IsThiefStaying());
    EXPECT_EQ(escapes, 0);

    int vanished = 0;
    thief->OnDisapear.Add([&vanished] { ++vanished; });
    thief->Recyle();
    // The second call must do nothing, or the event would be raised twice and the countdown
    // restarted again.
    thief->Recyle();
    EXPECT_EQ(vanished, 1);
    EXPECT_FALSE(c->IsThiefStaying());
    EXPECT_NEAR(c->RemainingTimeToSpawn(), 30.0f, 0.05f);
}

TEST_F(ThiefTest, AWayOutItCannotReachCountsAsReachedOnceItStandsStill) {
    PlayerPrefs::SetInt(kEarnedKey, 100);
    Fill(30);
    PlayerPrefs::SetFloat(kCountdownKey, -1);
    ThievesController* c = Controller();
    ThiefBot* thief = Thief(c);
    ASSERT_GT(RunUntil([&] { return In<EscapingState>(thief); }, 10), 0);
    auto* offTheMesh = GameObject::Create("Beyond")->transform();
    // Well outside the floor, so the agent can never arrive there.
    offTheMesh->SetPosition({80, 0, 80});
    thief->SetDestination(offTheMesh);
    // Without the give-up the net would stay out for good; with it the thief leaves in time.
    EXPECT_GT(RunUntil([&] { return escapes == 1; }, 20), 0);
    EXPECT_FALSE(c->IsThiefStaying());
}

TEST_F(ThiefTest, TheCountdownIsSavedAtQuitAndReadSafelyAtTheFirstFrame) {
    struct Case {
        const char* what;
        // Not a number marks the case without a stored value; the loop skips the write for it.
        float stored;  // NaN: absent
        float read;
    } cases[] = {
        {"absent", std::numeric_limits<float>::quiet_NaN(), 20},
        {"half run", 12.5f, 12.5f},
        {"run out long ago", -40, -40},
        {"longer than the delay", 1e9f, 20},
        {"infinite", std::numeric_limits<float>::infinity(), 20},
        {"minus infinity", -std::numeric_limits<float>::infinity(), 20},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A controller of its own each time, so "absent" is absent.
        const std::string id = std::string(31, '0') + std::to_string(++n);
        if (!std::isnan(k.stored)) PlayerPrefs::SetFloat("SPAWN_THIEF_TIME_REMAINING" + id, k.stored);
        ThievesController* c = Controller(100, 20, id);
        EXPECT_NEAR(c->RemainingTimeToSpawn(), k.read - 1.0f / 60.0f, 0.02f);
        Object::Destroy(c->gameObject());
        Frame();
    }
    // At quit the countdown is written as it stands, below zero too.
    PlayerPrefs::SetFloat(kCountdownKey, -3);
    // A threshold of 1000 coins keeps thieves away, so nothing restarts the countdown before it is
    // saved.
    ThievesController* c = Controller(1000, 20);
    RunFor(1);
    c->OnApplicationQuit();
    // From -3, one second and the controller's first frame lead to about -4.017.
    EXPECT_NEAR(PlayerPrefs::GetFloat(kCountdownKey, 0), -4.0f - 1.0f / 60.0f, 0.03f);
}

}  // namespace
