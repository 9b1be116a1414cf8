// The interstitial waiter: its delay formula, the conditions checked when the player moves, the
// countdown and the request it ends with.
#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
#include "services/ServicesTestSupport.h"
#include "state/DataManager.h"
#include "state/PlayerSaveKeys.h"
#include "ui/InterAdsWaiter.h"

using Engine::AdFormat;
using Engine::PlayerPrefs;
using namespace ServicesTest;

namespace {

// The delay is 120 s less 5 s for each request and never under 60 s, except that no requests at
// all means no delay.
TEST(InterAdsWaiterDelay, FollowsTheNumberOfRequests) {
    // One request gives 120 - 5 = 115 and eleven give 65. Twelve reach the floor of 60, and
    // thirteen would give 55 but stay there. The largest int is included because multiplying it by
    // 5 would not fit in an int.
    const std::pair<int, float> cases[] = {{0, 0},   {1, 115}, {2, 110},  {11, 65},
                                           {12, 60}, {13, 60}, {500, 60}, {2147483647, 60}};
    for (auto [n, seconds] : cases) EXPECT_EQ(InterAdsWaiter::GetTimeDelayShow(n), seconds) << n;
}

// The fixture puts a waiter in a state where every condition holds, so that a test can break a
// single one. Movement is an event that the tests raise, and the countdown's fill values are
// recorded in order.
class InterAdsWaiterTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Make<DataManager>("DataManager", [](DataManager&) {});
        // 100 coins are well above the 40 needed, so coins do not get in the way unless a test
        // changes them.
        SetCoins(100, 0);
        manager = MakeInitialisedAds();
        ads.ready[AdFormat::Interstitial] = true;
        overlay = Engine::GameObject::Create("Countdown");
        // The waiter gets its overlay, its source of movement and its progress receiver from the
        // fixture, all set through this function.
        waiter = Make<InterAdsWaiter>("Waiter", [&](InterAdsWaiter& w) {
            w.mainObject = overlay;
            w.onMoveSource = &playerMoved;
            w.progress = [this](float fill) { fills.push_back(fill); };
        });
        Frame();  // the waiter's first frame
    }
    // The waiter looks at the sum of the two amounts: 10 and 30 are enough, 9 and 30 are not.
    void SetCoins(int inHand, int earned) {
        PlayerPrefs::SetInt(PlayerSaveKeys::COIN, inHand);
        PlayerPrefs::SetInt(PlayerSaveKeys::TOTAL_COIN_EARN, earned);
    }
    // The player walks for `seconds`, moving every frame.
    void Walk(float seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one. A negative time gives no frames.
        int n = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < n; ++i) {
            playerMoved.Invoke();
            Frame();
        }
    }
    int Shows() const { return ads.Count("show", AdFormat::Interstitial); }
    // Closes the advert, makes the next one ready and runs the one frame in which the ad manager
    // delivers its answer.
    void CloseAdvert() {
        ads.Interstitial.OnAdHidden.Invoke("inter-unit", ads.Info(AdFormat::Interstitial));
        ads.ready[AdFormat::Interstitial] = true;
        Frame();
    }

    Engine::Event<> playerMoved;
    API::Ads::AdManager* manager = nullptr;
    Engine::GameObject* overlay = nullptr;
    InterAdsWaiter* waiter = nullptr;
    // Set-up does not empty this list, so a test that sets up again would find the earlier values
    // still in it.
    std::vector<float> fills;
};

// 300 s is longer than any delay or cooldown, which leaves the missing movement as the only reason
// for nothing to happen.
TEST_F(InterAdsWaiterTest, StandingStillNeverStartsACountdown) {
    EXPECT_FALSE(overlay->activeSelf()) << "hidden at the first frame";
    RunFor(300);
    EXPECT_FALSE(waiter->IsWaittingShow());
    EXPECT_EQ(Shows(), 0);
    EXPECT_TRUE(fills.empty());
}

// Follows one full round: a move starts the 2 s countdown, its end asks for the advert, and the
// answer is counted and sets the next delay.
TEST_F(InterAdsWaiterTest, MovingRunsTheCountdownThenRequestsAndCountsIt) {
    // A single move is enough here, because with no requests counted the delay is zero.
    playerMoved.Invoke();
    EXPECT_TRUE(waiter->IsWaittingShow());
    EXPECT_TRUE(overlay->activeSelf());
    Walk(1.9f);
    EXPECT_EQ(Shows(), 0) << "the countdown runs 2 s";
    Walk(0.2f);
    ASSERT_EQ(Shows(), 1);
    EXPECT_EQ(ads.calls.back().placement, "show_full");
    EXPECT_FALSE(waiter->IsWaittingShow());
    EXPECT_FALSE(overlay->activeSelf());
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills.front(), 1.0f);
    EXPECT_FLOAT_EQ(fills.back(), 0.0f);
    // Sorted when read backwards means that no value is larger than the one before it.
    EXPECT_TRUE(std::is_sorted(fills.rbegin(), fills.rend())) << "the fill only runs down";

    EXPECT_EQ(PlayerPrefs::GetInt(PlayerSaveKeys::NUM_SHOW_INTER, 0), 0) << "counted when the answer comes";
    CloseAdvert();
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerSaveKeys::NUM_SHOW_INTER, 0), 1);
    EXPECT_EQ(waiter->timeDelayShow, 115);
    // The next delay runs from the answer, not from the start of the countdown or of the advert.
    float answeredAt = waiter->lastTimeShow;

    Walk(100);  // the ad manager's 30 s cooldown is over, the waiter's 115 s are not
    EXPECT_EQ(Shows(), 1);
    // Walks to 0.1 s before the 115 s are over. The 0.2 s that follow cross the limit and start a
    // new countdown.
    Walk(answeredAt + 115 - Engine::Time::time() - 0.1f);
    EXPECT_FALSE(waiter->IsWaittingShow());
    Walk(0.2f);
    EXPECT_TRUE(waiter->IsWaittingShow());
}

// Each case breaks one condition and leaves the others fulfilled. The last part shows that 40
// coins, the exact limit, are accepted.
TEST_F(InterAdsWaiterTest, RefusesWhileAnyConditionFails) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    // The functions reach the fixture's members when they are called, so each one acts on the
    // manager made for its own case.
    const Case cases[] = {
        {"39 coins in hand and earned", [&] { SetCoins(9, 30); }},
        {"no interstitial loaded", [&] { ads.ready[AdFormat::Interstitial] = false; }},
        {"the ad manager's cooldown", [&] { manager->ResetShowFullTime(); }},
        {"no ad manager", [&] { Engine::Object::Destroy(manager->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // This has to come after the set-up, which would otherwise put the working state back.
        c.arrange();
        Frame();
        Walk(3);
        EXPECT_EQ(Shows(), 0);
        EXPECT_FALSE(waiter->IsWaittingShow());
    }
    TearDown();
    SetUp();
    SetCoins(10, 30);  // exactly enough
    Walk(3);
    EXPECT_EQ(Shows(), 1);
}

// Readiness is checked when the countdown starts. If the advert is gone at the end, the request is
// still made and answered, so it counts and the delay becomes 115 s.
TEST_F(InterAdsWaiterTest, AnUnshownRequestStillCounts) {
    playerMoved.Invoke();
    ads.ready[AdFormat::Interstitial] = false;  // gone by the end of the countdown
    // The countdown takes 2 s, and the rest leaves room for the frame in which the refused request
    // is answered.
    Walk(2.2f);
    EXPECT_EQ(Shows(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerSaveKeys::NUM_SHOW_INTER, 0), 1);
    EXPECT_EQ(waiter->timeDelayShow, 115);
}

}  // namespace
