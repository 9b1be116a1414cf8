/*
 * Checks the matrix maths and the plain render camera against each other and against results
 * worked out by hand. The matrix tests compare transforms and projections with direct vector and
 * quaternion arithmetic, while the camera tests send points from world to screen and back.
 * GameCamera supplies one realistic view to several tests, so both halves exercise the same pose.
 * In view space forward is +z, and screen x and y grow with the camera's right and up axes.
 */
#include <gtest/gtest.h>

#include "platform/core/Matrix4x4.h"
#include "platform/render/Camera.h"

using namespace Engine;
using Engine::Render::Camera;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

void ExpectIdentity(const Matrix4x4& m, float eps) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, eps) << r << "," << c;
}

// A camera placed the way the game's follow camera sits: above and behind, pitched down, turned.
Camera GameCamera() {
    Camera cam;
    cam.position = {2, 12, -9};
    cam.rotation = Quaternion::Euler(52, -13, 0);
    cam.fieldOfView = 40;
    cam.pixelWidth = 720;
    cam.pixelHeight = 1280;
    return cam;
}

}  // namespace

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    struct Case {
        Vector3 t;
        Quaternion r;
        Vector3 s;
        Vector3 p;
    } cases[] = {
        {{1, 2, 3}, Quaternion::identity(), {1, 1, 1}, {0, 0, 0}},
        {{0, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1}, {1, 0, 0}},
        {{-4, 0.5f, 7}, Quaternion::Euler(30, 200, 10), {0.5f, 3, 2}, {1, -2, 0.25f}},
    };
    for (const Case& c : cases) {
        Matrix4x4 m = Matrix4x4::TRS(c.t, c.r, c.s);
        // The second case shows why the order matters: scaling (1, 0, 0) by (2, 1, 1) gives length
        // 2, which the quarter turn then lays along z. Turning first would put the point on z,
        // where the scale is 1, and leave length 1.
        Vector3 expected = c.t + c.r * Vector3::Scale(c.s, c.p);
        ExpectNear(m.MultiplyPoint3x4(c.p), expected, 1e-4f, "point");
        ExpectNear(m.MultiplyPoint(c.p), expected, 1e-4f, "projective point");
        ExpectNear(m.MultiplyVector(c.p), c.r * Vector3::Scale(c.s, c.p), 1e-4f,
                   "vector ignores translation");
        Matrix4x4 composed = Matrix4x4::Translate(c.t) * Matrix4x4::Rotate(c.r) * Matrix4x4::Scale(c.s);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-5f) << i;
        ExpectNear(m.GetScale(), c.s, 1e-4f, "scale");
    }
}

TEST(Matrix4x4, InverseUndoesTransformsAndProjections) {
    Matrix4x4 cases[] = {
        Matrix4x4::TRS({3, -1, 8}, Quaternion::Euler(10, 70, -25), {2, 0.5f, 4}),
        Matrix4x4::Perspective(60, 0.5625f, 0.3f, 500),
        Matrix4x4::Ortho(-3, 5, -2, 9, 0.1f, 40),
        GameCamera().ViewProjectionMatrix(),
    };
    for (const Matrix4x4& m : cases) {
        ExpectIdentity(m * m.inverse(), 1e-4f);
        ExpectIdentity(m.inverse() * m, 1e-4f);
        // The first case scales by 2, 0.5 and 4, so its determinant is 4 and its inverse's is
        // 0.25; the product is 1.
        EXPECT_NEAR(m.determinant() * m.inverse().determinant(), 1.0f, 1e-3f);
    }
    // A zero scale flattens y, so no inverse exists. The rule is to return the zero matrix, which
    // a caller can compare against, rather than infinities.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToTheDepthRange) {
    Matrix4x4 p = Matrix4x4::Perspective(50, 1.5f, 0.5f, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
    // The top edge of the field of view lands on the top of clip space.
    float h = std::tan(25 * Mathf::Deg2Rad) * 10;
    // Half of 50 degrees is 25, and its tangent is about 0.466, so h is about 4.66 at depth 10.
    // The aspect widens the right edge to about 6.99.
    EXPECT_NEAR(p.MultiplyPoint({0, h, 10}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({h * 1.5f, 0, 10}).x, 1.0f, 1e-5f);
}

TEST(Matrix4x4, LookAtViewMatchesTheCameraLookingAtTheSameTarget) {
    Camera cam;
    cam.position = {4, 9, -6};
    Vector3 target{1, 0, 3};
    cam.LookAt(target);
    Matrix4x4 a = cam.WorldToCameraMatrix(), b = Matrix4x4::LookAtView(cam.position, target);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-4f) << i;
    // The offset to the target is (-3, -9, 9), so it must appear straight ahead at the square root
    // of 171, about 13.08.
    ExpectNear(b.MultiplyPoint3x4(target), {0, 0, Vector3::Distance(cam.position, target)}, 1e-4f,
               "target ahead");
    // The object-space LookAt is the inverse: its forward axis points at the target.
    ExpectNear(Matrix4x4::LookAt(cam.position, target).MultiplyVector(Vector3::forward()),
               (target - cam.position).normalized(), 1e-4f, "forward");
}

TEST(Camera, WorldToScreenPointPlacesPointsInFrontInsideTheView) {
    struct Case {
        Camera cam;
        const char* name;
    } cams[] = {{GameCamera(), "perspective"},
                {[] {
                     Camera c = GameCamera();
                     c.orthographic = true;
                     c.orthographicSize = 8;
                     return c;
                 }(),
                 "orthographic"}};
    for (const Case& c : cams) {
        const Camera& cam = c.cam;
        Vector3 ahead = cam.position + cam.forward() * 15;
        Vector3 s = cam.WorldToScreenPoint(ahead);
        // Half of 720 by 1280 is (360, 640). The third component is the distance along the forward
        // axis in world units, not a -1 to 1 depth, and that holds for both projections.
        ExpectNear(s, {360, 640, 15}, 1e-2f, c.name);
        // Up and right in the world view move the point up and right on screen.
        Vector3 upRight = cam.WorldToScreenPoint(ahead + cam.up() * 1 + cam.right() * 1);
        EXPECT_GT(upRight.x, s.x) << c.name;
        EXPECT_GT(upRight.y, s.y) << c.name;
        // The floor under the view's centre is in view, in front.
        Vector3 viewport = cam.WorldToViewportPoint(ahead + Vector3{0.5f, -0.5f, 0.5f});
        EXPECT_GT(viewport.x, 0);
        EXPECT_LT(viewport.x, 1);
        EXPECT_GT(viewport.y, 0);
        EXPECT_LT(viewport.y, 1);
        EXPECT_GT(viewport.z, 0);
        // Behind the camera: negative distance.
        EXPECT_NEAR(cam.WorldToScreenPoint(cam.position - cam.forward() * 3).z, -3.0f, 1e-4f) << c.name;
    }
}

TEST(Camera, ScreenProjectionAgreesWithTheViewProjectionMatrix) {
    Camera cam = GameCamera();
    Matrix4x4 vp = cam.ViewProjectionMatrix();
    Vector3 points[] = {{0, 0, 0}, {3, 0, 4}, {-2, 1.5f, 1}, {5, 0, -2}};
    for (Vector3 p : points) {
        Vector3 ndc = vp.MultiplyPoint(p);
        Vector3 s = cam.WorldToScreenPoint(p);
        // Clip x and y run from -1 to 1, so halving and adding 0.5 gives a 0 to 1 share of the
        // screen: an ndc.x of 0 lands on pixel 360.
        EXPECT_NEAR(s.x, (ndc.x * 0.5f + 0.5f) * cam.pixelWidth, 1e-2f);
        EXPECT_NEAR(s.y, (ndc.y * 0.5f + 0.5f) * cam.pixelHeight, 1e-2f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST(Camera, ScreenPointToRayInvertsWorldToScreenPoint) {
    Camera persp = GameCamera();
    Camera ortho = GameCamera();
    ortho.orthographic = true;
    Vector2 screens[] = {{360, 640}, {0, 0}, {720, 1280}, {100, 1100}, {650, 30}};
    for (const Camera* cam : {&persp, &ortho}) {
        for (Vector2 sp : screens) {
            Render::Ray ray = cam->ScreenPointToRay(sp);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            Vector3 start = cam->WorldToScreenPoint(ray.origin);
            // Rays begin on the near plane, not at the camera's position.
            EXPECT_NEAR(start.z, cam->nearClipPlane, 1e-4f);
            for (float d : {1.0f, 10.0f, 60.0f}) {
                Vector3 s = cam->WorldToScreenPoint(ray.GetPoint(d));
                EXPECT_NEAR(s.x, sp.x, 0.05f) << sp.x << "," << sp.y << " at " << d;
                EXPECT_NEAR(s.y, sp.y, 0.05f) << sp.x << "," << sp.y << " at " << d;
                // d is measured along the ray, so away from the centre of a perspective view the
                // depth grows by less than d. Hence only the order is checked.
                EXPECT_GT(s.z, start.z);
            }
            // The 7 is depth along the forward axis, the same measure WorldToScreenPoint returns,
            // so it must survive the round trip.
            Vector3 w = cam->ScreenToWorldPoint({sp.x, sp.y, 7});
            ExpectNear(cam->WorldToScreenPoint(w), {sp.x, sp.y, 7}, 0.05f, "screen to world round trip");
        }
    }
    // The centre ray runs along the camera's forward axis.
    ExpectNear(persp.ScreenPointToRay({360, 640}).direction, persp.forward(), 1e-5f, "centre ray");
}
