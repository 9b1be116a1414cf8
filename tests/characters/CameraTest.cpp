// The camera service over the rig: alternating virtual cameras, each change blending over
// TimeChangeCamera with an eased start and end and no jump, even when a change comes mid-blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "characters/CameraController.h"
#include "characters/PlayerTemplate.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

constexpr float kDt = 1.0f / 60;

class CameraTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
        brain->defaultBlendTime = 1.0f;
        auto* go = GameObject::Create("CameraController", nullptr, false);
        controller = go->AddComponent<CameraController>();
        for (int i = 0; i < 2; ++i) {
            auto* cam = GameObject::Create("VCam", go->transform())->AddComponent<VirtualCamera>();
            cam->followOffset = offset;
            cams.push_back(cam);
        }
        controller->cameras = {cams[0], cams[1]};
        controller->mainCamera = brain;
        go->SetActive(true);
        a = GameObject::Create("A")->transform();
        b = GameObject::Create("B")->transform();
        b->SetPosition({20, 0, 0});
        Frame();
    }

    // Runs `seconds` and returns the brain's position at every frame.
    std::vector<Vector3> Track(float seconds) {
        std::vector<Vector3> out;
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            Frame(kDt);
            out.push_back(brain->State().position);
        }
        return out;
    }
    // How far along from `from` to `to` the point is.
    static float Along(Vector3 p, Vector3 from, Vector3 to) {
        return Vector3::Dot(p - from, to - from) / (to - from).sqrMagnitude();
    }

    const Vector3 offset{0, 10, -10};
    CameraBrain* brain = nullptr;
    CameraController* controller = nullptr;
    std::vector<VirtualCamera*> cams;
    Transform *a = nullptr, *b = nullptr;
};

TEST_F(CameraTest, FollowingAlternatesTheCamerasAndEachChangeBlendsOverTheBlendTime) {
    EXPECT_EQ(controller->CurrentCameraIndex(), 0);
    EXPECT_TRUE(cams[0]->enabled());
    EXPECT_FALSE(cams[1]->enabled());
    EXPECT_FLOAT_EQ(controller->TimeChangeCamera(), 1.0f);
    controller->SetCameraFollow(a, true);
    Track(1.2f);
    ASSERT_EQ(brain->State().position, a->position() + offset);

    struct Step {
        Transform* target;
        int index;
    };
    for (Step s : {Step{b, 0}, Step{a, 1}, Step{b, 0}}) {
        const Vector3 from = brain->State().position;
        const Vector3 to = s.target->position() + offset;
        controller->SetCameraFollow(s.target, true);
        EXPECT_EQ(controller->CurrentCameraIndex(), s.index);
        EXPECT_TRUE(cams[static_cast<size_t>(s.index)]->enabled());
        EXPECT_FALSE(cams[static_cast<size_t>(1 - s.index)]->enabled());
        const std::vector<Vector3> path = Track(1.2f);
        EXPECT_EQ(brain->ActiveVirtualCamera(), cams[static_cast<size_t>(s.index)]);
        // Eased: slow start, halfway at half time, there at the blend time and not before.
        EXPECT_LT(Along(path[0], from, to), 0.01f);
        EXPECT_NEAR(Along(path[14], from, to), 0.156f, 0.03f);  // a quarter of the time
        EXPECT_NEAR(Along(path[29], from, to), 0.5f, 0.03f);
        EXPECT_LT(Along(path[57], from, to), 0.999f);
        EXPECT_LT(Vector3::Distance(path[59], to), 1e-3f);
        for (size_t i = 1; i < path.size(); ++i) {
            EXPECT_LE(Vector3::Distance(path[i], path[i - 1]),
                      1.5f * Vector3::Distance(from, to) * kDt + 1e-3f)
                << "jumped at frame " << i;
            EXPECT_GE(Along(path[i], from, to), Along(path[i - 1], from, to) - 1e-5f)
                << "went back at frame " << i;
        }
    }
}

TEST_F(CameraTest, AChangeInTheMiddleOfABlendCarriesOnFromWhereTheViewIs) {
    controller->SetCameraFollow(a, true);
    Track(1.2f);
    controller->SetCameraFollow(b, true);
    Track(0.5f);
    Vector3 last = brain->State().position;
    const float step = 1.5f * Vector3::Distance(a->position(), b->position()) * kDt;
    controller->SetCameraFollow(a, true);
    for (const Vector3& p : Track(1.2f)) {
        ASSERT_LE(Vector3::Distance(p, last), step + 1e-3f);
        last = p;
    }
    EXPECT_LT(Vector3::Distance(last, a->position() + offset), 1e-3f);
    // The view looks at its target once there.
    EXPECT_LT(Vector3::Angle(brain->transform()->forward(), a->position() - last), 0.1f);
}

}  // namespace

namespace {

// The map camera held inside the floor: the player's camera over an 18 x 24 floor.
class PlayerCameraConfine : public TestSupport::EngineTest {};

TEST_F(PlayerCameraConfine, TheFollowedPointStaysFarEnoughInsideTheFloor) {
    GameObject* root = GameObject::Create("Map");
    ASSERT_NE(PlayerTemplate::Spawn(root->transform(), {0, 0, 0}, 0, nullptr), nullptr);
    PlayerTemplate::ConfineCamera(root->transform(), {-9, -12}, {9, 12});
    VirtualCamera* cam = root->GetComponentInChildren<VirtualCamera>(true);
    ASSERT_NE(cam, nullptr);
    GameObject* target = GameObject::Create("Target");
    cam->follow = cam->lookAt = target->transform();

    struct Case {
        Vector3 at;
        bool moved;  // held back by the confinement
    };
    const Case cases[] = {
        {{0, 0, 0}, false}, {{3, 0, 2}, false},  {{-9, 0, 0}, true},
        {{9, 0, 12}, true}, {{0, 0, -12}, true}, {{50, 0, -50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z);
        target->transform()->SetPosition(c.at);
        CameraPose pose = cam->UpdateState();
        Vector3 held = pose.position - cam->followOffset;
        EXPECT_EQ(Vector3::Distance(held, c.at) > 1e-4f, c.moved);
        EXPECT_GE(held.x, -9 + 1.0f);
        EXPECT_LE(held.x, 9 - 1.0f);
        EXPECT_GE(held.z, -12 + 1.0f);
        EXPECT_LE(held.z, 12 - 1.0f);
        // It looks at the held point too, so the view only slides, never tilts.
        Vector3 forward = pose.rotation * Vector3{0, 0, 1};
        Vector3 toHeld = (held - pose.position).normalized();
        EXPECT_NEAR(Vector3::Dot(forward, toHeld), 1.0f, 1e-4f);
    }
    // A floor narrower than the view centres the camera on it.
    PlayerTemplate::ConfineCamera(root->transform(), {-2, -12}, {2, 12});
    target->transform()->SetPosition({1.5f, 0, 0});
    EXPECT_NEAR((cam->UpdateState().position - cam->followOffset).x, 0.0f, 1e-4f);
}

}  // namespace
