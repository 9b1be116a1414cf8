/*
 * Drives the tutorial's two helpers: a focus, which puts a pointer on an object and sends the
 * camera to visit it, and a hand that loops along a path until the stick is moved. The fixture
 * supplies what they rely on: the data store, the interface, the pool, a camera rig and a player
 * to return to. A visit lasts the camera blend plus the focus's own time, so the tests run the
 * engine to just before or after that sum and read whom the current camera follows. The stored
 * shown mark is what links one focus to its successor with the same id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CameraController.h"
#include "characters/ControlPositionJoyStick.h"
#include "characters/Player.h"
#include "foundation/PoolObjects.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/scene/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "progression/tutorial/MovingTutorial.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/DataIdentifier.h"
#include "state/DataManager.h"
#include "support/EngineFixture.h"
#include "ui/GuiTemplates.h"
#include "ui/PlayGUI.h"
#include "ui/framework/GUIController.h"
#include "ui/world/FollowerTemplates.h"
#include "ui/world/TransformFollowerUI.h"

using namespace Engine;

namespace {

// A map in miniature: the HUD (the follower layer), the pool, a camera rig with two virtual
// cameras and a player whose camera point the rig returns to.
class TutorialTest : public TestSupport::EngineTest {
protected:
    // Given to the camera brain as its default blend, so that the length of a visit can be worked
    // out as kBlend + timeFocus.
    static constexpr float kBlend = 1.0f;

    void SetUp() override {
        EngineTest::SetUp();
        auto* dataObject = GameObject::Create("DataManager", nullptr, false);
        dataObject->AddComponent<DataManager>();
        dataObject->SetActive(true);
        GameObject::Create("GUIController", nullptr, false)
            ->AddComponent<GUIController>()
            ->gameObject()
            ->SetActive(true);
        GameObject::Create("PoolObjects")->AddComponent<PoolObjects>();
        GuiTemplates::RegisterAll();

        // The rig stays inactive until its blend time, camera list and brain are assigned, so its
        // components start with a complete setup.
        GameObject* rig = GameObject::Create("Main Camera", nullptr, false);
        rig->SetTag("MainCamera");
        rig->transform()->SetPosition({0, 10, -10});
        rig->transform()->SetRotation(Quaternion::Euler(45, 0, 0));
        brain = rig->AddComponent<CameraBrain>();
        brain->defaultBlendTime = kBlend;
        rig->AddComponent<Camera>();
        cameras = rig->AddComponent<CameraController>();
        for (const char* name : {"Player Camera", "Visit Camera"})
            cameras->cameras.emplace_back(GameObject::Create(name)->AddComponent<VirtualCamera>());
        cameras->mainCamera = brain;
        rig->SetActive(true);

        GameObject* playerObject = GameObject::Create("Player", nullptr, false);
        player = playerObject->AddComponent<Player>();
        // The point the camera goes back to after a visit; PlayerPoint() returns it for
        // comparison.
        player->cameraFollowPosition =
            GameObject::Create("CameraFollow", playerObject->transform())->transform();
        playerObject->SetActive(true);

        GuiTemplates::SpawnPlayGUI();
        Frame();
    }
    // The events, templates and time scale are global and outlive the fixture. Resetting the scale
    // here also covers a test that pauses the game and ends without resuming it.
    void TearDown() override {
        ControlPositionJoyStick::OnChangeMoveInput.Clear();
        DataManager::OnTurnOnOffJoystick.Clear();
        Time::SetTimeScale(1);
        Templates::Clear();
        EngineTest::TearDown();
    }

    // Builds a focus whose camera target and pointer target are both its own transform, so one
    // comparison serves for either. The id ends up in the stored key, which means that two focuses
    // made with the same id share one shown mark.
    TutorialFocus* MakeFocus(const std::string& name, const std::string& id) {
        GameObject* go = GameObject::Create(name, nullptr, false);
        go->transform()->SetPosition({3, 0, 2});
        // The identity is filled in while the object is still inactive, before the focus beside it
        // can start.
        go->AddComponent<DataIdentifier>()->UniqueID = id;
        auto* focus = go->AddComponent<TutorialFocus>();
        focus->tutorialPointerTemplate = FollowerTemplates::TutorialPointer();
        focus->cameraFollowTarget = go->transform();
        focus->tutorialPointerFollowTarget = go->transform();
        go->SetActive(true);
        return focus;
    }
    // Reads the target of the current virtual camera and not the position of the view, so it
    // changes at once while the blend is still under way.
    Transform* Followed() const { return cameras->CurrentCamera()->follow.Get(); }
    Transform* PlayerPoint() const { return player->cameraFollowPosition.Get(); }

    CameraBrain* brain = nullptr;
    CameraController* cameras = nullptr;
    Player* player = nullptr;
};

// CheckToShow obeys and sets the stored mark, while Show ignores it. The pointer has a life of its
// own: the end of the camera visit leaves it up, and HideTutorial takes it down and may be called
// again without harm.
TEST_F(TutorialTest, AFocusShowsOnceAndItsPointerStaysUntilHidden) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    TutorialFocus* focus = MakeFocus("Zone", id);
    focus->CheckToShow();
    TransformFollowerUI* pointer = focus->CurrentPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->gameObject()->activeSelf());
    EXPECT_EQ(pointer->target.Get(), focus->transform());
    EXPECT_EQ(PlayerPrefs::GetInt("IS_SHOWED_TUTORIAL" + id, 0), 1);
    RunFor(kBlend + focus->timeFocus + 0.1f);
    EXPECT_TRUE(pointer->gameObject()->activeSelf()) << "the camera visit ending leaves the pointer";
    focus->HideTutorial();
    EXPECT_FALSE(pointer->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(focus->CurrentPointer(), nullptr);
    focus->HideTutorial();  // nothing left to hide

    // The next start builds the focus anew under the same identity: it stays hidden.
    Object::Destroy(focus->gameObject());
    Frame();
    // A new object with the old id: only the stored mark can tell it that the tutorial has been
    // seen.
    TutorialFocus* again = MakeFocus("Zone", id);
    again->CheckToShow();
    EXPECT_EQ(again->CurrentPointer(), nullptr);
    EXPECT_FALSE(again->IsShowing());
    EXPECT_EQ(Followed(), PlayerPoint());
    // Show does not ask (the car and the thief show theirs every time).
    again->Show();
    EXPECT_NE(again->CurrentPointer(), nullptr);
    EXPECT_TRUE(again->IsShowing());
}

// Only one visit can hold the camera. Starting the second must finish the first completely,
// callback included, before the camera turns to the new target.
TEST_F(TutorialTest, ANewFocusEndsTheWaitingOneBeforeTurningTheCamera) {
    TutorialFocus* zone = MakeFocus("Zone", "11111111111111111111111111111111");
    TutorialFocus* thief = MakeFocus("Thief", "22222222222222222222222222222222");
    // Pointers are switched off, leaving just the camera visits to observe.
    zone->showPointer = thief->showPointer = false;
    std::vector<std::string> log;
    // Records whom the camera follows at the moment of completion. Had the camera turned to the
    // new focus first, the entry would end in Thief instead of player.
    zone->Show([&] {
        log.push_back(std::string("zone done, following ") +
                      (Followed() == PlayerPoint() ? "player" : Followed()->gameObject()->name()));
    });
    EXPECT_TRUE(zone->IsShowing());
    EXPECT_EQ(Followed(), zone->transform());
    // Half of the 1 s blend, so the zone is interrupted while the camera is still on its way.
    RunFor(0.5f);
    thief->Show([&] { log.push_back("thief done"); });
    ASSERT_EQ(log.size(), 1u) << "the zone's visit ends at once";
    EXPECT_EQ(log[0], "zone done, following player") << "its end step ran before the camera turned";
    EXPECT_FALSE(zone->IsShowing());
    EXPECT_TRUE(thief->IsShowing());
    EXPECT_EQ(Followed(), thief->transform());

    // The thief's visit gets its full length from its own start. The two runs look 0.1 s before
    // its end and 0.1 s after it.
    RunFor(kBlend + thief->timeFocus - 0.1f);
    EXPECT_TRUE(thief->IsShowing());
    RunFor(0.2f);
    EXPECT_FALSE(thief->IsShowing());
    EXPECT_EQ(Followed(), PlayerPoint());
    // By now the zone's original end time may have come as well; a second entry from it would show
    // that its wait had not been cancelled.
    EXPECT_EQ(log, (std::vector<std::string>{"zone done, following player", "thief done"}))
        << "each completion runs once";
}

// The visit takes 1 + 0.5 = 1.5 s. With the time scale at zero it is still showing at 1.4 s and
// over at 1.6 s, so neither the blend nor the wait may use scaled time.
TEST_F(TutorialTest, TheCameraComesBackInRealTimeWhileTheGameIsPaused) {
    TutorialFocus* focus = MakeFocus("Desk", "33333333333333333333333333333333");
    focus->timeFocus = 0.5f;
    bool finished = false;
    Time::SetTimeScale(0);
    focus->Show([&] { finished = true; });
    RunFor(kBlend + 0.5f - 0.1f);
    EXPECT_TRUE(focus->IsShowing());
    EXPECT_EQ(Followed(), focus->transform());
    RunFor(0.2f);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(focus->IsShowing());
    EXPECT_EQ(Followed(), PlayerPoint());
}

// While the loading screen is up the request is kept and the camera stays with the player. Hiding
// that screen starts the visit, which then runs for its whole length.
TEST_F(TutorialTest, AVisitAskedForDuringLoadingWaitsForPlayToStart) {
    GUIController::Ins()->ShowGUI("LoadingGUI");
    Frame();
    TutorialFocus* focus = MakeFocus("Zone", "55555555555555555555555555555555");
    bool finished = false;
    focus->Show([&] { finished = true; });
    EXPECT_NE(focus->CurrentPointer(), nullptr) << "the pointer does not wait";
    // One second longer than a whole visit: had it started behind the loading screen, it would
    // have finished and called back.
    RunFor(kBlend + focus->timeFocus + 1.0f);
    // IsShowing speaks of the camera visit and not of the pointer, which is already up at this
    // point.
    EXPECT_FALSE(focus->IsShowing());
    EXPECT_FALSE(finished);
    EXPECT_EQ(Followed(), PlayerPoint()) << "nobody would see the visit";
    GUIController::Ins()->HideGUI("LoadingGUI");
    Frame();
    EXPECT_TRUE(focus->IsShowing());
    EXPECT_EQ(Followed(), focus->transform());
    RunFor(kBlend + focus->timeFocus + 0.1f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Followed(), PlayerPoint());
}

// With no visit to wait for, the callback runs inside Show itself, before any frame passes.
TEST_F(TutorialTest, AFocusWithoutCameraCompletesAtOnce) {
    TutorialFocus* focus = MakeFocus("Car", "44444444444444444444444444444444");
    focus->focusCamera = false;
    bool finished = false;
    focus->Show([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(focus->IsShowing());
    EXPECT_EQ(Followed(), PlayerPoint());
}

// The hand: a three-point path, 4 units long, one pass in 2 s.
class MovingTutorialTest : public TutorialTest {
protected:
    // The path points and the hand are children of the hint, and the hint stands away from the
    // origin, so positions must be compared in local space. The closing frame starts the hand and
    // moves it one step along.
    MovingTutorial* MakeHand() {
        GameObject* go = GameObject::Create("Hint", nullptr, false);
        go->transform()->SetPosition({10, 0, 10});
        auto* hint = go->AddComponent<MovingTutorial>();
        hint->time = 2.0f;
        hint->handTemplate = FollowerTemplates::TutorialHand();
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 0, 0}, Vector3{2, 0, 2}}) {
            Transform* point = GameObject::Create("Point", go->transform())->transform();
            point->SetLocalPosition(p);
            hint->paths.emplace_back(point);
        }
        hint->hand = GameObject::Create("Hand", go->transform())->transform();
        go->SetActive(true);
        Frame();
        return hint;
    }
};

// 4 units in 2 s is 2 units a second: 0.5 s is 1 unit along, at (1, 0, 0); 1.5 s is 3 units, past
// the corner at (2, 0, 1); 2.5 s is 0.5 s into the second pass, back at (1, 0, 0).
TEST_F(MovingTutorialTest, TheHandLoopsAlongItsPath) {
    MovingTutorial* hint = MakeHand();
    ASSERT_NE(hint->HandPicture(), nullptr);
    EXPECT_EQ(hint->HandPicture()->target.Get(), hint->hand.Get());
    struct Stop {
        float at;
        Vector3 local;
    } stops[] = {{0.5f, {1, 0, 0}}, {1.5f, {2, 0, 1}}, {2.5f, {1, 0, 0}}};
    float elapsed = 1.0f / 60.0f;  // the first frame already moved it
    for (const Stop& s : stops) {
        // The stops are absolute times, so only the difference from the last one is run.
        RunFor(s.at - elapsed);
        elapsed = s.at;
        // One frame at 60 a second moves the hand about 0.033, so the tolerance allows for being a
        // single frame off.
        EXPECT_LT(Vector3::Distance(hint->hand->localPosition(), s.local), 0.05f) << "at " << s.at << " s";
    }
}

// Input of up to 0.01 on both axes, in either direction, counts as a resting stick. One axis
// beyond it is enough: (0.02, 0) removes the hand although the other axis is zero.
TEST_F(MovingTutorialTest, OnlyRealStickInputRemovesTheHand) {
    struct Case {
        Vector2 input;
        bool stays;
    } cases[] = {{{0, 0}, true},      {{0.01f, -0.01f}, true}, {{-0.005f, 0.01f}, true},
                 {{0.02f, 0}, false}, {{0, -0.5f}, false},     {{-1, 1}, false}};
    for (const Case& c : cases) {
        MovingTutorial* hint = MakeHand();
        // Fetched before the input, so that the picture can still be checked after the hand is
        // gone.
        TransformFollowerUI* picture = hint->HandPicture();
        ControlPositionJoyStick::OnChangeMoveInput.Invoke(c.input);
        Frame();
        EXPECT_EQ(hint->gameObject()->activeSelf(), c.stays) << c.input.x << ", " << c.input.y;
        EXPECT_EQ(picture->gameObject()->activeSelf(), c.stays) << "the picture goes with the hand";
        // Each case gets a hand of its own; the old one is destroyed so that the next input is
        // answered by the new hand alone.
        Object::Destroy(hint->gameObject());
        Frame();
    }
}

}  // namespace
