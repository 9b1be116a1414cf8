/*
 * Tests how live scene objects become a RenderFrame: which renderers are drawn, where their meshes
 * and shadows land, and which camera and light are used. The tests set up objects, call Build and
 * read the fixture's frame, which describes the latest build, so a change to an object shows up
 * only after another Build. The Camera named here is the scene component, while frame.camera is
 * the render camera filled from it.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/Camera.h"
#include "platform/scene/DirectionalLight.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SceneRenderer.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Render::PrimitiveKind;

namespace {

class SceneRendererTest : public TestSupport::EngineTest {
protected:
    MeshRenderer* Shape(const char* name, Vector3 at, Color c, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        return go->AddComponent<MeshRenderer>(PrimitiveKind::Box, c);
    }
    Render::RenderFrame& Build() {
        SceneRenderer::BuildFrame(frame, 720, 1280);
        return frame;
    }
    // Whether a mesh of this colour was drawn.
    int Drawn(Color c) const {
        int n = 0;
        for (const auto& m : frame.meshes) n += m.color == c;
        return n;
    }
    Render::RenderFrame frame;
};

TEST_F(SceneRendererTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    const Color red = Color::Hex(0xFF0000), green = Color::Hex(0x00FF00), blue = Color::Hex(0x0000FF);
    MeshRenderer* a = Shape("A", {0, 0, 0}, red);
    MeshRenderer* b = Shape("B", {1, 0, 0}, green);
    GameObject* group = GameObject::Create("Group");
    Shape("C", {2, 0, 0}, blue, group->transform());
    Build();
    EXPECT_EQ(frame.meshes.size(), 3u);

    a->SetEnabled(false);
    group->SetActive(false);
    Build();
    EXPECT_EQ(Drawn(red), 0) << "disabled";
    EXPECT_EQ(Drawn(blue), 0) << "under an inactive parent";
    EXPECT_EQ(Drawn(green), 1);

    // b is the last one still drawn, so hiding it must leave the frame empty though the component
    // stays enabled.
    b->visible = false;
    EXPECT_TRUE(Build().meshes.empty());
    b->visible = true;
    Object::Destroy(b->gameObject());
    EXPECT_EQ(Build().meshes.size(), 1u) << "destroyed at the end of the frame, not before";
    // Destroy takes effect when the frame ends, and Frame runs one. b then leaves the active list,
    // where the renderers of A and C are already missing because they are disabled or under an
    // inactive parent.
    Frame();
    EXPECT_TRUE(Build().meshes.empty());
    EXPECT_EQ(MeshRenderer::Active().size(), 0u);

    a->SetEnabled(true);
    group->SetActive(true);
    Build();
    EXPECT_EQ(Drawn(red), 1);
    EXPECT_EQ(Drawn(blue), 1);
}

TEST_F(SceneRendererTest, MeshesArePlacedByTransformAndOffsetWithShadows) {
    GameObject* parent = GameObject::Create("Shelf");
    parent->transform()->SetPosition({10, 0, 5});
    parent->transform()->SetLocalScale({2, 2, 2});
    MeshRenderer* r = Shape("Top", {}, Color::white(), parent->transform());
    // Replaces the position Shape set; the parent's scale of 2 puts the object at x = 10 + 2 * 1 =
    // 12.
    r->transform()->SetLocalPosition({1, 0, 0});
    // Offset, turn and size apply in the object's space, before the parent's scale: the centre
    // rises 0.5 * 2 = 1, and the 3-long z side becomes 3 * 2 = 6.
    r->SetOffset({0, 0.5f, 0}, {0, 90, 0}, {1, 0.1f, 3});
    r->castShadow = true;
    r->shadowRadius = 0.8f;
    Build();
    ASSERT_EQ(frame.meshes.size(), 1u);
    const Matrix4x4& m = frame.meshes[0].model;
    // The local centre sits half a unit up from the object (scaled by the parent).
    Vector3 centre = m.MultiplyPoint3x4({0, 0, 0});
    EXPECT_NEAR(centre.x, 12, 1e-4f);
    EXPECT_NEAR(centre.y, 1, 1e-4f);
    EXPECT_NEAR(centre.z, 5, 1e-4f);
    // Turned a quarter about y: the 3-long local z axis now lies along world x, scaled by 2.
    Vector3 alongZ = m.MultiplyVector({0, 0, 1});
    EXPECT_NEAR(alongZ.x, 6, 1e-4f);
    EXPECT_NEAR(alongZ.z, 0, 1e-4f);
    ASSERT_EQ(frame.shadows.size(), 1u);
    EXPECT_NEAR(frame.shadows[0].position.x, 12, 1e-4f);
    // The blob lies at the renderer's shadowHeight, not at the mesh's height of 1, and its radius
    // stays 0.8 rather than doubling with the parent.
    EXPECT_NEAR(frame.shadows[0].position.y, r->shadowHeight, 1e-6f);
    EXPECT_FLOAT_EQ(frame.shadows[0].radius, 0.8f);
}

TEST_F(SceneRendererTest, MainCameraAndLightDriveTheFrame) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* first = GameObject::Create("Side");
    auto* side = first->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), side) << "no tagged camera: the first enabled one";
    GameObject* tagged = GameObject::Create("Main");
    tagged->SetTag("MainCamera");
    tagged->transform()->SetPosition({0, 12, -9});
    tagged->transform()->SetEulerAngles({50, 0, 0});
    auto* main = tagged->AddComponent<Camera>();
    main->fieldOfView = 55;
    main->backgroundColor = Color::Hex(0x123456);
    EXPECT_EQ(Camera::main(), main);
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<DirectionalLight>();
    light->SetDirection({0, -1, 1});
    light->intensity = 0.9f;
    Build();
    EXPECT_EQ(frame.camera.position, (Vector3{0, 12, -9}));
    EXPECT_FLOAT_EQ(frame.camera.fieldOfView, 55);
    EXPECT_EQ(frame.clearColor, Color::Hex(0x123456));
    // SetDirection was given (0, -1, 1), of length about 1.414, and the frame receives it at unit
    // length: -0.707 and 0.707.
    EXPECT_NEAR(frame.light.direction.y, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(frame.light.direction.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.9f);
    // Projection uses the screen: the point the camera looks at is the screen's centre.
    Screen::SetSize(1000, 2000);
    Vector3 ahead = tagged->transform()->position() + tagged->transform()->forward() * 10;
    Vector3 s = main->WorldToScreenPoint(ahead);
    // Half of the 1000 by 2000 set above, not of the 720 by 1280 passed to BuildFrame, so the
    // scene camera projects with the current Screen size.
    EXPECT_NEAR(s.x, 500, 1e-2f);
    EXPECT_NEAR(s.y, 1000, 1e-2f);
    EXPECT_NEAR(s.z, 10, 1e-3f);
    // A disabled camera no longer counts, tag or not, so main falls back to the other one.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), side);
}

}  // namespace
