/*
 * Feeds keys, a gamepad stick and a virtual stick into the static Input state and checks what game
 * code reads back. Key changes are collected and become visible at the next Frame, which also
 * moves the smoothed keyboard axes by the frame's length. The virtual stick, blocking and
 * disconnecting the gamepad take effect at once, so those tests may read without a frame between.
 * As the state is shared by the whole process, the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
// Reads the keys from inside Update, where game code reads them.
struct KeyWatcher : Behaviour {
    Key key = Key::G;
    bool down = false, held = false, up = false;
    std::function<void()> duringUpdate;
    void Update() override {
        down = Input::GetKeyDown(key);
        held = Input::GetKey(key);
        up = Input::GetKeyUp(key);
        // Runs after the three reads, so a key changed in here can't affect what this frame has
        // already seen.
        if (duringUpdate) duringUpdate();
    }
};

class InputTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
    // Sets all eight direction keys, so those left out of the list are released. Other keys, such
    // as G, keep their state.
    static void Hold(const std::vector<Key>& keys) {
        static const Key all[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::W, Key::A, Key::S, Key::D};
        for (Key k : all) Input::SetKeyState(k, std::find(keys.begin(), keys.end(), k) != keys.end());
    }
};
}  // namespace

// The rows form one sequence and depend on the state left by the row before, so a new row has to
// fit its place.
TEST_F(InputTest, KeyEdgesHoldForExactlyTheNextFrame) {
    auto* w = GameObject::Create("W")->AddComponent<KeyWatcher>();
    enum Act { None, Press, Release, Tap };
    struct Row {
        Act before;
        bool down, held, up;
    };
    const std::vector<Row> rows = {
        {None, false, false, false},   {Press, true, true, false},
        {None, false, true, false},    {Press, false, true, false},  // pressing a held key is no new edge
        {Release, false, false, true}, {None, false, false, false},
        {Tap, true, false, true},  // down and up between two frames: both edges, never held
        {None, false, false, false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // A tap passes both checks, press first and release second, before the frame runs. The key
        // ends up released, yet both edges must be reported.
        if (r.before == Press || r.before == Tap) Input::SetKeyState(Key::G, true);
        if (r.before == Release || r.before == Tap) Input::SetKeyState(Key::G, false);
        Frame();
        EXPECT_EQ(w->down, r.down) << "frame " << i;
        EXPECT_EQ(w->held, r.held) << "frame " << i;
        EXPECT_EQ(w->up, r.up) << "frame " << i;
        // The view holds between frames too.
        EXPECT_EQ(Input::GetKeyDown(Key::G), r.down) << "frame " << i;
        EXPECT_FALSE(Input::GetKeyDown(Key::H));
    }
}

// A press made during Update is held back until the next frame, so the behaviours updated in one
// frame see the same keys whatever their order.
TEST_F(InputTest, KeyPressedDuringAFrameShowsFromTheNextFrame) {
    auto* w = GameObject::Create("W")->AddComponent<KeyWatcher>();
    w->key = Key::H;
    bool pressed = false;
    w->duringUpdate = [&] {
        if (!pressed) Input::SetKeyState(Key::H, true);
        pressed = true;
    };
    Frame();
    EXPECT_FALSE(w->down);
    Frame();
    EXPECT_TRUE(w->down);
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(w->down);
    EXPECT_TRUE(w->held);
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
}

// The smoothed axis moves toward the raw value by 0.15 a frame and stops at 1. On reversal it
// restarts from 0: from 0.70 with Left held it goes to -0.15, not to 0.55. Two keys for the same
// direction count once.
TEST_F(InputTest, KeyboardAxesSmoothAtThreeUnitsPerSecondAndSnapOnReversal) {
    struct Row {
        std::vector<Key> held;
        float axis;  // Horizontal after the frame
        float raw;
    };
    // Frames of 0.05 s: 0.15 per frame at 3 units per second.
    const std::vector<Row> rows = {
        {{Key::Right}, 0.15f, 1},
        {{Key::D}, 0.30f, 1},
        {{Key::Right, Key::D}, 0.45f, 1},
        {{Key::Right}, 0.60f, 1},
        {{Key::Right}, 0.75f, 1},
        {{Key::Right}, 0.90f, 1},
        {{Key::Right}, 1.0f, 1},
        {{Key::Right}, 1.0f, 1},  // clamped at full
        {{}, 0.85f, 0},
        {{}, 0.70f, 0},                    // let go: back toward 0
        {{Key::Left}, -0.15f, -1},         // reversal snaps through 0
        {{Key::A, Key::Right}, -0.0f, 0},  // opposite keys cancel
        {{}, 0.0f, 0},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        Hold(rows[i].held);
        Frame(0.05f);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), rows[i].axis, 1e-4f) << "frame " << i;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), rows[i].raw) << "frame " << i;
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    }
}

// With the time scale at 0 a frame of 0.1 s still moves the axis by 3 * 0.1 = 0.3, so steering
// input doesn't freeze with the game. Changing to S snaps through 0 and gives -0.3.
TEST_F(InputTest, VerticalAxisFromArrowsAndWsAndSmoothingIgnoresTimeScale) {
    Time::SetTimeScale(0);
    Hold({Key::Up});
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4f);
    Hold({Key::S});
    Frame(0.1f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.3f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);
    Hold({Key::W, Key::Down});
    Frame(0.1f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, GamepadStickHasARadialDeadZoneAndTheLargerSourceWins) {
    struct Row {
        float x, y;
        float h, v;
    };
    const std::vector<Row> rows = {
        {0.1f, 0.0f, 0, 0},      {0.15f, 0.15f, 0.0107f, 0.0107f},  // |v| 0.212: just past 0.2, kept diagonal
        {0.6f, 0.0f, 0.5f, 0},   {1.0f, 0.0f, 1, 0},
        {0.0f, -1.0f, 0, -1},    {0.6f, 0.8f, 0.6f, 0.8f},
        {0.3f, 0.0f, 0.125f, 0},
    };
    for (const Row& r : rows) {
        Input::SetGamepadStick(r.x, r.y);
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), r.h, 1e-3f) << r.x << "," << r.y;
        // Reading one axis smoothed and the other raw shows that the stick isn't smoothed: both
        // have the new value after one frame.
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), r.v, 1e-3f) << r.x << "," << r.y;
    }
    // Keys held to full beat a half-tilted stick; a weaker key value loses to it.
    Input::SetGamepadStick(0.6f, 0.0f);
    // Enough frames for the smoothed key value to reach -1, which beats the stick's 0.5 because
    // the larger magnitude wins, whatever its sign.
    Hold({Key::Left});
    Frames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Hold({});
    Frame(0.2f);  // keyboard back to -0.4
    // The keys have fallen back by 3 * 0.2 to -0.4, less than the stick's 0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    Input::SetGamepadConnected(false);
    // Without the gamepad the keyboard value shows through at once, with no frame between.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.4f, 1e-4f);
}

// Sets the keys to full left and the gamepad to full up, so both axes have a device value that the
// virtual stick must hide.
TEST_F(InputTest, VirtualStickOverridesKeysWhileNonZeroAndReleasesAtOnce) {
    Hold({Key::Left});
    Frames(30);
    ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    Input::SetGamepadStick(0, 1);

    Input::SetVirtualStick({0.5f, 0.25f});
    EXPECT_TRUE(Input::HasVirtualStick());
    // The value comes through exactly as set, with neither smoothing nor dead zone; the gamepad's
    // rescaling would turn this 0.5 into about 0.40.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.25f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.5f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);

    // A resting stick hands the axes back to the devices.
    Input::SetVirtualStick({0, 0});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);

    // Brings the devices to rest first, so the zeros expected after the clear can't be hidden by a
    // key or the gamepad.
    Hold({});
    Input::SetGamepadStick(0, 0);
    Frames(30);
    Input::SetVirtualStick({0.7f, -0.7f});
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.7f);
    Input::ClearVirtualStick();
    EXPECT_FALSE(Input::HasVirtualStick());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// Starts with a key axis, a held key and a tilted gamepad all active, and adds a virtual stick and
// a tap once the block is on, so each source is tested against it.
TEST_F(InputTest, ABlockSilencesEverySourceAndDropsPressesMadeDuringIt) {
    Hold({Key::Up});
    Input::SetKeyState(Key::G, true);
    Input::SetGamepadStick(1, 0);
    Frames(30);
    ASSERT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    ASSERT_TRUE(Input::GetKey(Key::G));

    Input::SetBlocked(true);
    EXPECT_TRUE(Input::IsBlocked());
    EXPECT_FALSE(Input::GetKey(Key::G)) << "the block takes this frame's view at once";
    Input::SetVirtualStick({0, -1});
    Input::SetKeyState(Key::Space, true);  // pressed and let go behind the cover
    Input::SetKeyState(Key::Space, false);
    for (int i = 0; i < 3; ++i) {
        // Several frames are run because a press could also slip through late, when a frame
        // latches the collected key changes.
        Frame();
        for (const char* axis : {"Horizontal", "Vertical"}) {
            EXPECT_EQ(Input::GetAxis(axis), 0.0f) << axis;
            EXPECT_EQ(Input::GetAxisRaw(axis), 0.0f) << axis;
        }
        EXPECT_FALSE(Input::GetKey(Key::G));
        EXPECT_FALSE(Input::GetKeyDown(Key::Space));
        EXPECT_FALSE(Input::GetKeyUp(Key::Space));
        EXPECT_FALSE(Input::anyKey());
    }
    // The sticks are let go while still blocked, so after the block just the held Up key can move
    // the vertical axis.
    Input::ClearVirtualStick();
    Input::SetGamepadStick(0, 0);

    Input::SetBlocked(false);
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::G)) << "still held, so it reads held again";
    EXPECT_FALSE(Input::GetKeyDown(Key::G)) << "but it is no new press";
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "a press behind the cover is not delivered late";
    const float first = Input::GetAxis("Vertical");
    EXPECT_GT(first, 0.0f);
    // The axis stood at 1 before the block. A small value shows that smoothing was set back to 0
    // and didn't go on in the background.
    EXPECT_LT(first, 0.2f) << "steering starts again from rest";
}

// Resetting the runtime has to clear the input as well, with no frame needed: held keys, the
// virtual stick and the axes.
TEST_F(InputTest, EngineResetStartsInputAfreshAndUnknownAxesReadZero) {
    Input::SetKeyState(Key::Right, true);
    Input::SetVirtualStick({1, 0});
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Right));
    Runtime::Get().Reset();
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_FALSE(Input::HasVirtualStick());
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // And the frame phase is back: a new press latches.
    Input::SetKeyState(Key::Space, true);
    // A press followed by a frame must work as it did before, so the reset may not leave the
    // latching half way through a frame.
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));

    // An axis name that isn't known reads as 0 and is not an error, so a misspelt name shows up as
    // steering that doesn't respond.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    std::set<std::string_view> names;
    // Starts at 1 to leave out the value for no key and stops before Count, which just marks the
    // end of the enum.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        auto k = static_cast<Key>(i);
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(k)), k) << i;
        names.insert(Input::KeyName(k));
    }
    // Two keys with the same name would make the set smaller than the number of keys tried.
    EXPECT_EQ(names.size(), static_cast<size_t>(Key::Count) - 1);
    EXPECT_EQ(Input::KeyFromName("G"), Key::G);
    EXPECT_EQ(Input::KeyFromName("Up"), Key::Up);
    EXPECT_EQ(Input::KeyFromName("Nope"), Key::None);
}
