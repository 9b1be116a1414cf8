// The player: the interaction tick over stay triggers, volumes entered in net mode, the reward
// burst on real time, catching a thief and getting the stolen money back, the stick's dead zone
// and the speed levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenManager.h"

using namespace Engine;
using namespace WorldTestSupport;

namespace {

// One frame-rate case: the length of a frame, and the smallest and largest gap allowed between two
// stay ticks, counted in frames.
struct TickCase {
    const char* name;
    float dt;
    int minFramesApart, maxFramesApart;
    // gtest finds this friend through the argument's type and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerTick : public PlayerTest, public ::testing::WithParamInterface<TickCase> {};

// Each volume notes the frame of every stay call, so equal lists prove a shared tick, while the
// gaps between entries prove its pace. A gap of 0 would mean two ticks in one frame.
TEST_P(PlayerTick, BothStayTriggersTradeOnTheSameTickAtMostOncePerFrame) {
    const TickCase& c = GetParam();
    CountingVolume* container = Volume({0, 0, 0});
    CountingVolume* zone = Volume({1, 0, 0});
    Frames(60, c.dt);
    EXPECT_EQ(container->enters, 1);
    EXPECT_EQ(zone->enters, 1);
    // Must come before the loop, which would pass with nothing to compare if the volume had hardly
    // ticked. Six stays give at least five gaps.
    ASSERT_GT(container->Stays(), 5);
    EXPECT_EQ(container->stayFrames, zone->stayFrames) << "same ticks for both";
    for (size_t i = 1; i < container->stayFrames.size(); ++i) {
        const int apart = container->stayFrames[i] - container->stayFrames[i - 1];
        EXPECT_GE(apart, c.minFramesApart) << i;
        EXPECT_LE(apart, c.maxFramesApart) << i;
    }
}

// At 60 frames a second, 3 to 4 frames are 0.050 to 0.067 s. A frame of 0.1 s is longer than that,
// so there each frame ticks exactly once and the time left over earns no second tick.
INSTANTIATE_TEST_SUITE_P(Player, PlayerTick,
                         ::testing::Values(TickCase{"At60Fps", 1.0f / 60, 3, 4},
                                           TickCase{"At10Fps", 0.1f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two volumes are compared: one entered before the alarm, which only pauses, and one reached
// during it, which the player never records. Net mode therefore suspends the known volumes rather
// than forgetting them.
TEST_F(PlayerTest, VolumeEnteredInNetModeStaysInertUntilLeftAndEnteredAgain) {
    CountingVolume* before = Volume({0, 0, 0});
    Frames(10);
    ASSERT_EQ(before->enters, 1);
    EXPECT_FALSE(catcher->gameObject()->activeSelf()) << "no net while no thief runs";
    // The thieves' alarm, as a thief raises it.
    ThiefAlarms::OnThiefAppear.Invoke();
    EXPECT_TRUE(player->IsCatchingThief());
    EXPECT_TRUE(catcher->gameObject()->activeSelf());
    EXPECT_FALSE(stack->gameObject()->activeSelf()) << "the stack is hidden";
    EXPECT_EQ(CarryState(), static_cast<int>(CarryingState::Net));

    // Read after the alarm, so later growth can only come from ticks that ran in net mode.
    const int staysBefore = before->Stays();
    CountingVolume* during = Volume({1, 0, 0});
    Frames(30);
    EXPECT_EQ(during->enters, 0);
    EXPECT_EQ(during->Stays(), 0);
    EXPECT_EQ(before->Stays(), staysBefore) << "no ticks in net mode";

    // Leaving net mode must not look for volumes already overlapped. The first volume resumes
    // without a second enter, the other stays silent though the player stands in it.
    ThiefAlarms::OnThiefEscape.Invoke();
    EXPECT_FALSE(player->IsCatchingThief());
    EXPECT_FALSE(catcher->gameObject()->activeSelf());
    EXPECT_TRUE(stack->gameObject()->activeSelf());
    Frames(30);
    EXPECT_GT(before->Stays(), staysBefore) << "a volume entered before net mode trades again";
    EXPECT_EQ(during->Stays(), 0) << "still not remembered";

    // Moving the volume away and back makes a fresh contact. The frames between the two moves are
    // needed for the exit to be noticed, and that exit arrives although no enter was ever
    // delivered.
    during->transform()->SetPosition({20, 0, 0});
    Frames(3);
    EXPECT_EQ(during->exits, 1);
    during->transform()->SetPosition({1, 0, 0});
    Frames(30);
    EXPECT_EQ(during->enters, 1);
    EXPECT_GT(during->Stays(), 5);
}

// The alarms are static and outlive the player, so a subscription left behind would call into a
// destroyed object.
TEST_F(PlayerTest, ADestroyedPlayerNoLongerListensToTheThiefAlarms) {
    const size_t listening = ThiefAlarms::OnThiefAppear.Count();
    Object::Destroy(player->gameObject());
    // The destruction gets a frame to take effect before the listeners are counted.
    Frame();
    EXPECT_EQ(ThiefAlarms::OnThiefAppear.Count(), listening - 1);
    EXPECT_EQ(ThiefAlarms::OnThiefEscape.Count(), 0u);
    // Nothing is checked after these calls: the test passes if raising both alarms without the
    // player does no harm.
    ThiefAlarms::OnThiefAppear.Invoke();
    ThiefAlarms::OnThiefEscape.Invoke();
}

// The amount of 50 is credited inside the call, then five pieces add one coin each, which makes 55
// in all.
TEST_F(PlayerTest, ReceiveMoneyCreditsAtOnceThenFivePiecesOnRealTime) {
    GameObject* atm = GameObject::Create("ATM");
    atm->transform()->SetPosition({3, 1, 0});
    const int start = data->Coin();
    float finishedAt = -1;
    std::vector<float> pieceTimes;
    DataManager::OnCoinChange.Add([&] { pieceTimes.push_back(Time::realtimeSinceStartup()); });
    // Paused game: only real time runs the burst.
    Time::SetTimeScale(0);
    const float t0 = Time::realtimeSinceStartup();
    player->ReceiveMoney(50, atm->transform(), [&] { finishedAt = Time::realtimeSinceStartup(); });
    EXPECT_EQ(data->Coin(), start + 50);
    // Drops the entry made by the instant credit, so that the list holds the five pieces alone.
    pieceTimes.clear();
    RunFor(0.4f);
    EXPECT_EQ(data->Coin(), start + 55);
    ASSERT_EQ(pieceTimes.size(), 5u);
    // Pieces are due at 0, 0.05, 0.10, 0.15 and 0.20 s, and the callback one step later at 0.25 s.
    // The tolerance of one and a half frames is 0.025 s, half a step, so a piece in its
    // neighbour's place fails.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(pieceTimes[i] - t0, 0.05f * i, 1.5f / 60) << i;
    EXPECT_NEAR(finishedAt - t0, 0.25f, 1.5f / 60);
}

// Follows a catch from contact to the end of the wait: the player is disabled, the pieces fly out
// and come home, then the thief is pooled and normal carrying returns.
TEST_F(PlayerTest, CatchingAThiefScattersItsTenPiecesAndReturnsThemToThePurse) {
    TestThief* thief = SpawnThief({8, 0, 8});
    ASSERT_NE(thief, nullptr);
    for (int i = 0; i < 10; ++i) thief->Collector()->Collect(Spawn(*money, {8, 0, 8}));
    // Lets the pieces settle on the thief before the purse is read, so the later difference is the
    // returned money alone.
    RunFor(0.5f);
    const int start = data->Coin();

    player->OnThiefAppear();
    Frames(2);
    // The thief runs into the net, a little to the side of it.
    thief->transform()->SetPosition(catcher->transform()->position() + Vector3{0.4f, -1, 0.3f});
    Frame();
    ASSERT_EQ(thief->caught, 1);
    EXPECT_TRUE(player->IsDisabling());
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(AnimState(), CharacterAnimState::Catch);
    // Kept from the frame of the catch, as the place where the net has to land.
    const Vector3 catcherTarget = thief->transform()->position();

    // The pieces and their places are noted before the scatter carries them off. Every later
    // offset is measured from these points.
    std::vector<Product*> pieces;
    std::vector<Vector3> from;
    for (int i = 0; i < 10; ++i) {
        pieces.push_back(thief->Collector()->At(i));
        from.push_back(pieces.back()->transform()->position());
    }
    float widest = 0;
    int frames = 0;
    // Ends when the thief is switched off. The limit of 180 frames, 3 s, keeps a catch that never
    // finishes from hanging the test.
    for (; frames < 180 && thief->gameObject()->activeSelf(); ++frames) {
        Frame();
        for (int i = 0; i < 10; ++i) {
            // A piece parented to the player has come home, and its distance from the start no
            // longer says anything about the scatter.
            if (pieces[i]->transform()->parent() == player->transform()) continue;  // landed
            const Vector3 d = pieces[i]->transform()->position() - from[i];
            ASSERT_LE(std::fabs(d.x), 5.0f + 1e-3f) << i;
            ASSERT_LE(std::fabs(d.z), 5.0f + 1e-3f) << i;
            widest = std::max(widest, std::hypot(d.x, d.z));
        }
        // Checked once, after the sixteenth frame or about 0.27 s. Height is left out because only
        // the place on the floor matters.
        if (frames == 15) {
            EXPECT_LT(std::hypot(catcher->transform()->position().x - catcherTarget.x,
                                 catcher->transform()->position().z - catcherTarget.z),
                      0.05f)
                << "the net landed on the thief";
        }
    }
    // The wait should take 90 frames, give or take 3. A loop that ran to its limit would read 3 s
    // and fail here.
    EXPECT_NEAR(frames / 60.0f, 1.5f, 0.05f) << "the catch wait";
    // Pieces that never moved would satisfy the upper bounds above, so a lower one is needed as
    // well.
    EXPECT_GT(widest, 2.0f) << "the pieces scattered";
    EXPECT_FALSE(thief->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(pool->QueuedCount("Test/Thief"), 1u);
    EXPECT_EQ(data->Coin(), start + 10);
    EXPECT_FALSE(player->IsDisabling());
    EXPECT_FALSE(player->IsCatchingThief());
    EXPECT_TRUE(agent->enabled());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(catcher->gameObject()->activeSelf());
    EXPECT_TRUE(stack->gameObject()->activeSelf());
    EXPECT_EQ(CarryState(), static_cast<int>(CarryingState::None));
}

struct StickCase {
    const char* name;
    Vector2 stick;
    bool walks;
    friend void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerStick : public PlayerTest, public ::testing::WithParamInterface<StickCase> {};

// Calls the input handler directly, so its effect is visible without a frame. The player is set
// running first, because a resting stick could not show a change to Idle from Idle.
TEST_P(PlayerStick, RestingStickSetsIdleWithoutMovingOrRaisingOnMove) {
    const StickCase& c = GetParam();
    int moves = 0;
    Player::OnMove.Add([&] { ++moves; });
    player->OnChangeMovementInput({0, 1});
    ASSERT_EQ(AnimState(), CharacterAnimState::Run);
    ASSERT_EQ(moves, 1);
    Frame();
    const Vector3 before = player->transform()->position();
    player->OnChangeMovementInput(c.stick);
    EXPECT_EQ(AnimState(), c.walks ? CharacterAnimState::Run : CharacterAnimState::Idle);
    // The first push accounts for one call; only a stick outside the dead zone adds the second.
    EXPECT_EQ(moves, c.walks ? 2 : 1);
    EXPECT_EQ(Vector3::Distance(player->transform()->position(), before) > 0, c.walks);
}

// The limit of 0.01 itself still counts as rest. The diagonal has a length of about 0.0099 and
// rests too, although its axes add up to 0.014: the length decides, not the sum.
INSTANTIATE_TEST_SUITE_P(Player, PlayerStick,
                         ::testing::Values(StickCase{"Centred", {0, 0}, false},
                                           StickCase{"AtTheDeadZone", {0, 0.01f}, false},
                                           StickCase{"DiagonalInside", {0.007f, -0.007f}, false},
                                           StickCase{"JustOutside", {0.012f, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
    const char* name;
    int level;
    Vector2 stick;
    float unitsPerSecond;
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerSpeed : public PlayerTest, public ::testing::WithParamInterface<SpeedCase> {};

// Drives the player through the virtual stick and the normal frame loop for one second, so the
// distance covered equals the speed.
TEST_P(PlayerSpeed, WalksAtItsLevelsSpeedWhereTheStickPoints) {
    const SpeedCase& c = GetParam();
    mover->SetUpgradeLevel(c.level);
    const Vector3 start = player->transform()->position();
    Input::SetVirtualStick(c.stick);
    RunFor(1.0f);
    // The stick is shared static state and would go on steering after this test.
    Input::ClearVirtualStick();
    const Vector3 d = player->transform()->position() - start;
    EXPECT_NEAR(std::hypot(d.x, d.z), c.unitsPerSecond, 0.05f);
    // Up on the stick is +z, straight up the screen of the map camera.
    const Vector3 expected{c.stick.x, 0, c.stick.y};
    EXPECT_LT(Vector3::Angle({d.x, 0, d.z}, expected), 0.5f);
    // The body has turned to the walking direction.
    EXPECT_LT(Vector3::Angle(mover->mainBody->forward(), expected), 2.0f);
}

// Half a stick gives half the speed: 5.5 at level 2 means 11 at full stick, midway between 10 at
// level 0 and 12 at level 4.
INSTANTIATE_TEST_SUITE_P(Player, PlayerSpeed,
                         ::testing::Values(SpeedCase{"Level4FullStickUp", 4, {0, 1}, 12.0f},
                                           SpeedCase{"Level0FullStickRight", 0, {1, 0}, 10.0f},
                                           SpeedCase{"Level2HalfStickLeft", 2, {-0.5f, 0}, 5.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Two frames are allowed for the release to reach the player; from then on it may not drift.
TEST_F(PlayerTest, ReleasingTheInputAxesStopsTheRun) {
    Engine::Input::SetVirtualStick({0, 1});
    Frames(3);
    EXPECT_EQ(AnimState(), CharacterAnimState::Run);
    Engine::Input::ClearVirtualStick();
    Frames(2);
    EXPECT_EQ(AnimState(), CharacterAnimState::Idle);
    const Vector3 rest = player->transform()->position();
    Frames(5);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), rest), 1e-3f);
}
