// The camera service over the rig: alternating virtual cameras, each change blending over
// TimeChangeCamera with an eased start and end and no jump, even when a change comes mid-blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/CameraController.h"
#include "characters/CameraFraming.h"
#include "characters/PlayerTemplate.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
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

// The map camera framing an 18 x 24 floor on screens of several proportions, checked by casting
// rays through the screen from the pose the camera takes.
class PlayerCameraFraming : public TestSupport::EngineTest {};

struct Ray {
    bool hits;
    Vector3 ground;
};
// Where the ray through screen point (u, v), each -1..1, meets the floor plane.
Ray Cast(const CameraPose& pose, float aspect, float u, float v) {
    const float t = std::tan(pose.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 dir = pose.rotation * Vector3{u * t * aspect, v * t, 1};
    if (dir.y >= -1e-4f) return {false, {}};
    return {true, pose.position + dir * (-pose.position.y / dir.y)};
}

TEST_F(PlayerCameraFraming, TheWholeWidthShowsAndTheViewStaysOnTheFloor) {
    const Vector2 floorMin{-9, -12}, floorMax{9, 12};
    const CameraFraming framing;
    struct Case {
        int w, h;
    };
    const Case cases[] = {{720, 1280}, {1080, 1920}, {1080, 2340}, {768, 1024}, {1280, 720}, {1920, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::SetSize(c.w, c.h);
        const float aspect = static_cast<float>(c.w) / c.h;
        GameObject* root = GameObject::Create("Map");
        ASSERT_NE(PlayerTemplate::Spawn(root->transform(), {0, 0, 0}, 0, nullptr), nullptr);
        PlayerTemplate::ConfineCamera(root->transform(), floorMin, floorMax);
        std::vector<VirtualCamera*> cams;
        root->GetComponentsInChildren<VirtualCamera>(cams, true);
        ASSERT_EQ(cams.size(), 2u);
        EXPECT_EQ(cams[1]->followOffset, cams[0]->followOffset);  // visits frame alike
        VirtualCamera* cam = cams[0];
        GameObject* target = GameObject::Create("Target");
        cam->follow = cam->lookAt = target->transform();

        for (float x : {-9.0f, 0.0f, 9.0f})
            for (float z : {-12.0f, -4.0f, 0.0f, 6.0f, 12.0f}) {
                SCOPED_TRACE(testing::Message() << "player at " << x << ", " << z);
                target->transform()->SetPosition({x, 0, z});
                const CameraPose pose = cam->UpdateState();
                // The player is on the screen.
                const Vector3 local = Quaternion::Inverse(pose.rotation) * (Vector3{x, 0, z} - pose.position);
                ASSERT_GT(local.z, 0);
                const float t = std::tan(pose.fieldOfView * 0.5f * Mathf::Deg2Rad);
                EXPECT_LE(std::abs(local.y / local.z), t * 1.0001f);
                EXPECT_LE(std::abs(local.x / local.z), t * aspect * 1.0001f);
                // Every row that sees floor sees all of its width; beyond the sides lies at most a
                // tenth of the rows' width, summed over the floor's rows.
                const Ray top = Cast(pose, aspect, 0, 1), bottom = Cast(pose, aspect, 0, -1);
                ASSERT_TRUE(top.hits && bottom.hits);
                // Beyond the back edge lies at most the band under the HUD's top bar.
                EXPECT_LE(Cast(pose, aspect, 0, 1 - 2 * framing.topBand).ground.z, floorMax.y + 1e-3f);
                float outside = 0;
                int rows = 0;
                for (int i = 0; i <= 40; ++i) {
                    const float v = -1 + i / 20.0f;
                    const Ray left = Cast(pose, aspect, -1, v), right = Cast(pose, aspect, 1, v);
                    if (left.ground.z < floorMin.y || left.ground.z > floorMax.y) continue;
                    EXPECT_LE(left.ground.x, floorMin.x + 1e-3f) << "row " << v;
                    EXPECT_GE(right.ground.x, floorMax.x - 1e-3f) << "row " << v;
                    const float seen = right.ground.x - left.ground.x;
                    outside += (seen - (floorMax.x - floorMin.x)) / seen;
                    ++rows;
                }
                ASSERT_GT(rows, 0);
                EXPECT_LE(outside / rows, 0.1f);
                // A view shallower than the floor also stops a sliver before the front.
                if (top.ground.z - bottom.ground.z < floorMax.y - floorMin.y)
                    EXPECT_GE(bottom.ground.z, floorMin.y - framing.sliver - 1e-3f);
            }
        GameObject::Destroy(root);
        GameObject::Destroy(target);
    }
    Screen::Reset();
}

// A new screen shape refits the cameras at the next frame.
TEST_F(PlayerCameraFraming, ARotatedScreenRefitsTheCamera) {
    GameObject* root = GameObject::Create("Map");
    PlayerTemplate::Spawn(root->transform(), {0, 0, 0}, 0, nullptr);
    PlayerTemplate::ConfineCamera(root->transform(), {-9, -12}, {9, 12});
    VirtualCamera* cam = root->GetComponentInChildren<VirtualCamera>(true);
    const Vector3 portrait = cam->followOffset;
    Screen::SetSize(1280, 720);
    root->GetComponentInChildren<FloorFraming>(true)->LateUpdate();
    EXPECT_LT(cam->followOffset.magnitude(), portrait.magnitude() * 0.6f);  // closer: less width to fit
    Screen::Reset();
}

}  // namespace
