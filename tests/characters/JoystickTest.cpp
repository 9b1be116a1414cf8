/*
 * Sends pointer events through the HUD and checks what comes out at the player. A press or drag
 * goes from the event system to the touch area, which works the joystick; on the next frame the
 * area raises the move input, and the player runs or idles by it. The fixture listens on the
 * static move events to record the values and count the player's moves. Those events and the event
 * system are shared between tests, so TearDown has to clear them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixture.h"
#include "characters/ControlPositionJoyStick.h"
#include "characters/CustomDynamicJoystick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

using namespace Engine;

namespace {

// The HUD's joystick layer over the test player: a screen-wide touch area and a dynamic joystick
// with a 200-unit background (radius 100 px at the 720 x 1280 test screen).
class JoystickTest : public WorldTestSupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Built inactive and switched on only after the wiring, so the touch area finds its
        // joystick already assigned when it wakes.
        canvasObject = GameObject::Create("HUD", nullptr, false);
        canvasObject->AddComponent<UI::Canvas>();
        canvasObject->AddComponent<UI::CanvasScaler>();

        GameObject* areaObject = GameObject::Create("TouchArea", canvasObject->transform());
        UI::RectTransform::Ensure(areaObject)->Stretch();
        // Fully transparent, but the image is still what a press hits.
        areaObject->AddComponent<UI::Image>()->color = Color(0, 0, 0, 0);

        GameObject* stickObject = GameObject::Create("Joystick", canvasObject->transform());
        auto* stickRect = UI::RectTransform::Ensure(stickObject);
        stickRect->SetSizeDelta({0, 0});
        joystick = stickObject->AddComponent<CustomDynamicJoystick>();
        GameObject* bg = GameObject::Create("Background", stickObject->transform());
        auto* bgRect = UI::RectTransform::Ensure(bg);
        bgRect->SetSizeDelta({200, 200});
        // Neither the background nor the handle takes raycasts, so a press over the drawn stick
        // still lands on the touch area.
        bg->AddComponent<UI::Image>()->raycastTarget = false;
        GameObject* handle = GameObject::Create("Handle", bg->transform());
        UI::RectTransform::Ensure(handle)->SetSizeDelta({80, 80});
        handle->AddComponent<UI::Image>()->raycastTarget = false;
        joystick->background = bgRect;
        joystick->handle = UI::RectTransform::Ensure(handle);

        area = areaObject->AddComponent<ControlPositionJoyStick>();
        area->_mJoyStick = Ref<UI::Joystick>(joystick);
        // Keeps the stick hidden between touches; the tests rely on it being inactive before a
        // press and after a release.
        area->disableWhenNotUse = true;
        canvasObject->SetActive(true);

        // Both listeners capture the fixture, so they must be gone before it is destroyed. The
        // move-input event is cleared in this class's TearDown, OnMove in the base one.
        ControlPositionJoyStick::OnChangeMoveInput.Add([this](Vector2 v) { heard.push_back(v); });
        Player::OnMove.Add([this] { ++moves; });
        // The first frame already raises an input, so what was heard is dropped here. The move
        // count is not reset; a test that reads it sets it to zero itself.
        Frame();
        heard.clear();
    }
    void TearDown() override {
        ControlPositionJoyStick::OnChangeMoveInput.Clear();
        // A test may end with a finger still down, as the first one does with pointer 1, and that
        // must not carry over into the next.
        UI::EventSystem::Current().Reset();
        PlayerTest::TearDown();
    }
    UI::RectTransform* Background() const { return joystick->background.Get(); }

    GameObject* canvasObject = nullptr;
    ControlPositionJoyStick* area = nullptr;
    CustomDynamicJoystick* joystick = nullptr;
    std::vector<Vector2> heard;
    int moves = 0;
};

}  // namespace

TEST_F(JoystickTest, APressPlacesTheStickAndADragBeyondTheRimPullsTheBaseAlong) {
    auto& events = UI::EventSystem::Current();
    EXPECT_FALSE(joystick->gameObject()->activeSelf());
    events.PointerDown(1, {150, 200});
    EXPECT_TRUE(joystick->gameObject()->activeSelf());
    EXPECT_TRUE(Background()->gameObject()->activeSelf());
    // Brings the rectangle's geometry up to date after the move; the centre read below would
    // otherwise be that of an earlier layout.
    Background()->SyncChain();
    EXPECT_NEAR(Background()->Geometry().center.x, 150, 0.01f);
    EXPECT_NEAR(Background()->Geometry().center.y, 200, 0.01f);
    const Vector2 placed = Background()->anchoredPosition();

    events.PointerMove(1, {350, 200});  // two radii to the right
    // The finger is 200 px from the centre and the rim is at 100 px, so the base follows by the
    // 100 px left over.
    EXPECT_NEAR(Background()->anchoredPosition().x - placed.x, 100, 0.01f);
    EXPECT_NEAR(Background()->anchoredPosition().y - placed.y, 0, 0.01f);
    // Moving the pointer changes the stick at once, but the input is raised to listeners during a
    // frame.
    Frame();
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().x, 1, 1e-4f);
    EXPECT_NEAR(heard.back().y, 0, 1e-4f);
    EXPECT_EQ(AnimState(), CharacterAnimState::Run);

    // Inside the rim the base stays and the input is the deflection.
    events.PointerMove(1, {300, 250});
    EXPECT_NEAR(Background()->anchoredPosition().x - placed.x, 100, 0.01f);
    // The base centre now lies at (250, 200), so the finger is off by (50, 50). Divided by the
    // radius of 100 that gives (0.5, 0.5), about 0.71 long and inside the rim.
    EXPECT_NEAR(joystick->Input().x, 0.5f, 1e-3f);
    EXPECT_NEAR(joystick->Input().y, 0.5f, 1e-3f);
}

TEST_F(JoystickTest, ReleasingReturnsTheInputToZeroAndHidesTheStick) {
    auto& events = UI::EventSystem::Current();
    events.PointerDown(1, {360, 400});
    events.PointerMove(1, {360, 600});
    Frames(3);
    EXPECT_EQ(AnimState(), CharacterAnimState::Run);
    events.PointerUp(1, {360, 600});
    // Checked before a frame has run: the release itself hides the stick.
    EXPECT_FALSE(joystick->gameObject()->activeSelf());
    heard.clear();
    Frames(2);
    ASSERT_EQ(heard.size(), 2u) << "the input is raised every frame";
    for (Vector2 v : heard) EXPECT_EQ(v.magnitude(), 0);
    EXPECT_EQ(AnimState(), CharacterAnimState::Idle);
    // Taken after the idle frames, so the five frames that follow would show a player still
    // gliding.
    const Vector3 rest = player->transform()->position();
    Frames(5);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), rest), 1e-3f);
}

TEST_F(JoystickTest, DisablingTheTouchAreaWhileAFingerIsDownReleasesTheStick) {
    auto& events = UI::EventSystem::Current();
    events.PointerDown(1, {360, 400});
    events.PointerMove(1, {460, 400});
    Frame();
    EXPECT_GT(joystick->Input().magnitude(), 0.9f);
    // No PointerUp comes here. Disabling the area must let go of the stick by itself, or the
    // player would run on with the last input.
    area->SetEnabled(false);
    EXPECT_EQ(joystick->Input().magnitude(), 0);
    EXPECT_FALSE(joystick->gameObject()->activeSelf());
    Frames(2);
    EXPECT_EQ(AnimState(), CharacterAnimState::Idle);
}

TEST_F(JoystickTest, KeysReachThePlayerThroughTheStickOncePerFrame) {
    Input::SetVirtualStick({0, 1});
    // Setup frames have already counted moves, so the count starts over here.
    moves = 0;
    Frames(4);
    EXPECT_EQ(moves, 4) << "the player must be driven once per frame, not by both the stick and the axes";
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().y, 1, 1e-4f);

    // A finger on the stick wins over the axes.
    auto& events = UI::EventSystem::Current();
    // The axes still say up while the finger pulls right. Hearing (1, 0) and no mixture shows that
    // the finger replaces them.
    events.PointerDown(1, {360, 400});
    events.PointerMove(1, {560, 400});
    Frame();
    EXPECT_NEAR(heard.back().x, 1, 1e-4f);
    EXPECT_NEAR(heard.back().y, 0, 1e-4f);
    events.PointerUp(1, {560, 400});
    Input::ClearVirtualStick();

    // Without a touch area the player reads the axes itself again.
    canvasObject->SetActive(false);
    Input::SetVirtualStick({1, 0});
    moves = 0;
    Frames(3);
    // The same one move per frame as with the touch area, now along the other path.
    EXPECT_EQ(moves, 3);
    Input::ClearVirtualStick();
}
