/*
 * Tests how a frame's meshes are sorted into draw batches for a camera, and how the light's view
 * for shadows is fitted to what that camera sees. Build turns the mesh list into opaque,
 * translucent and caster batches, each a run of first and count into one shared order array that
 * holds mesh indices. The light matrix from LightViewProjection goes into Build, and a null one
 * means no casters. The second test looks at that matrix alone, using floor points found through
 * the camera's screen rays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/render/MeshBatches.h"
#include "platform/render/RenderFrame.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

// The game's view: high above the floor, looking down at 50 degrees, on a portrait screen.
Camera GameCamera(Vector3 focus = {0, 0, 0}) {
    Camera c;
    c.rotation = Quaternion::Euler(50, 0, 0);
    // Backing off 24 units along the view keeps focus at the centre of the screen; with focus at
    // the origin the camera stands near (0, 18.4, -15.4).
    c.position = focus - c.forward() * 24.0f;
    c.fieldOfView = 40;
    c.pixelWidth = 720;
    c.pixelHeight = 1280;
    return c;
}

Vector3 FloorPointAt(const Camera& c, Vector2 screen) {
    Ray r = c.ScreenPointToRay(screen);
    // Solves origin.y + t * direction.y = 0. The ray must point downwards: even the top edge of
    // this view, 20 degrees above a 50 degree pitch, still looks 30 degrees below the horizon, so
    // t is positive.
    return r.GetPoint(-r.origin.y / r.direction.y);
}

Vector3 Clip(const Matrix4x4& viewProj, Vector3 p) {
    Vector4 h = viewProj * Vector4{p.x, p.y, p.z, 1};
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

}  // namespace

TEST(MeshBatches, CullsGroupsByDetailSortsTranslucentAndPicksCasters) {
    const Camera cam = GameCamera();
    RenderFrame f;
    struct Case {
        const char* name;
        PrimitiveKind kind;
        Vector3 at;
        Vector3 size;
        Color color;
        uint8_t flags;
        bool seen, casts;
    };
    const Color solid = Color::white(), glass{1, 1, 1, 0.5f};
    const Case cases[] = {
        {"near big sphere", PrimitiveKind::Sphere, {0, 2, -6}, {6, 6, 6}, solid, 0, true, true},
        {"product", PrimitiveKind::Sphere, {1, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, solid, 0, true, true},
        {"product 2", PrimitiveKind::Sphere, {-1, 0.5f, 2}, {0.2f, 0.2f, 0.2f}, solid, 0, true, true},
        {"shelf", PrimitiveKind::Box, {2, 0.5f, 1}, {1, 1, 2}, solid, 0, true, true},
        {"floor tile", PrimitiveKind::Plane, {0, 0, 0}, {1.5f, 1, 1.5f}, solid, 0, true, false},
        {"floor mark", PrimitiveKind::Disc, {1, 0.015f, 1}, {1, 1, 1}, solid, MeshFlagUnlit, true, false},
        {"glowing box", PrimitiveKind::Box, {-2, 1, 0}, {1, 1, 1}, solid, MeshFlagUnlit, true, false},
        {"far glass", PrimitiveKind::Box, {0, 1, 8}, {1, 1, 1}, glass, 0, true, false},
        {"near glass", PrimitiveKind::Box, {0, 1, -4}, {1, 1, 1}, glass, 0, true, false},
        {"behind the camera", PrimitiveKind::Box, {0, 30, -40}, {1, 1, 1}, solid, 0, false, false},
        {"far to the side", PrimitiveKind::Capsule, {60, 1, 0}, {1, 1, 1}, solid, 0, false, false},
    };
    for (const Case& c : cases) f.AddMesh(c.kind, c.at, Quaternion::identity(), c.size, c.color, c.flags);

    const Matrix4x4 light = LightViewProjection(cam, Vector3{0.45f, -1.0f, 0.6f}, 1024);
    MeshBatches b;
    for (int pass = 0; pass < 2; ++pass) {  // a kept plan refills the same way
        // Both passes fill the same b. Build must replace its earlier content, or the second pass
        // would count each visible mesh twice.
        b.Build(f, cam, &light);
        std::map<int, int> seen, cast;
        std::map<int, int> detailOf;
        for (const MeshBatch& batch : b.opaque)
            for (int i = batch.first; i < batch.first + batch.count; ++i) {
                int m = b.order[size_t(i)];
                EXPECT_EQ(f.meshes[size_t(m)].kind, batch.kind);
                ++seen[m];
                detailOf[m] = batch.detail;
            }
        float lastDepth = 1e9f;
        for (const MeshBatch& batch : b.translucent)
            for (int i = batch.first; i < batch.first + batch.count; ++i) {
                int m = b.order[size_t(i)];
                ++seen[m];
                // Depth is measured along the view axis: the far glass is about 28.4 away and the
                // near one about 20.7, so the far one must come first.
                float depth =
                    Vector3::Dot(f.meshes[size_t(m)].model.GetPosition() - cam.position, cam.forward());
                EXPECT_LE(depth, lastDepth) << "translucent meshes draw farthest first";
                lastDepth = depth;
            }
        for (const MeshBatch& batch : b.casters) {
            if (HasDetailLevels(batch.kind))
                EXPECT_EQ(batch.detail, MeshDetailLevels - 1) << "shadows use the coarsest meshes";
            for (int i = batch.first; i < batch.first + batch.count; ++i) ++cast[b.order[size_t(i)]];
        }
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            // Reading a missing key from the map gives 0, so culled meshes need no special
            // handling, and a mesh listed twice would read 2.
            EXPECT_EQ(seen[int(i)], cases[i].seen ? 1 : 0);
            EXPECT_EQ(cast[int(i)], cases[i].casts ? 1 : 0);
        }
        EXPECT_EQ(b.culled, 2);
        EXPECT_EQ(detailOf[0], 0) << "a sphere filling the screen keeps its full detail";
        // A size of 0.2 at a depth near 23.6 covers about 15 of the 1280 pixel rows, against some
        // 570 for the big sphere.
        EXPECT_EQ(detailOf[1], MeshDetailLevels - 1) << "a product a few pixels across does not";
        EXPECT_EQ(detailOf[3], 0) << "a box is one mesh at any size";
        // One batch per kind and level: the two products share theirs.
        std::set<std::pair<int, int>> keys;
        for (const MeshBatch& batch : b.opaque)
            EXPECT_TRUE(keys.insert({int(batch.kind), batch.detail}).second);
    }
    // b still holds casters from the passes above, so this also shows that a null light clears
    // them.
    b.Build(f, cam, nullptr);
    EXPECT_TRUE(b.casters.empty());
}

TEST(MeshBatches, LightViewCoversTheVisibleFloorAndDoesNotShimmer) {
    const Vector3 sun = Vector3{0.45f, -1.0f, 0.6f}.normalized();
    const int texels = 1024;
    const Camera cam = GameCamera({3, 0, 5});
    const Matrix4x4 light = LightViewProjection(cam, sun, texels);
    for (Vector2 s :
         {Vector2{0, 0}, Vector2{720, 0}, Vector2{0, 1280}, Vector2{720, 1280}, Vector2{360, 640}}) {
        Vector3 floor = FloorPointAt(cam, s);
        Vector3 p = Clip(light, floor);
        EXPECT_LE(std::fabs(p.x), 1.0f) << s.x << "," << s.y;
        EXPECT_LE(std::fabs(p.y), 1.0f) << s.x << "," << s.y;
        EXPECT_LE(std::fabs(p.z), 1.0f);
        // Whatever hangs over a visible point towards the sun, even out of view, is in the map
        // and nearer the light.
        Vector3 caster = Clip(light, floor - sun * 12.0f);
        // sun points from the light downwards, so subtracting 12 of it climbs towards the light,
        // about 9.6 units above the floor.
        EXPECT_LE(std::fabs(caster.z), 1.0f);
        EXPECT_LT(caster.z, p.z);
        EXPECT_NEAR(caster.x, p.x, 1e-3f);
    }
    // Moving the camera by less than a texel's worth moves the map by whole texels only, and
    // keeps its size: a fixed point stays on the same spot of a texel.
    const Vector3 fixedPoint{1.3f, 0, 4.1f};
    const Vector3 before = Clip(light, fixedPoint);
    for (Vector3 move : {Vector3{0.37f, 0, 0.21f}, Vector3{-2.9f, 0, 6.03f}}) {
        Camera moved = GameCamera(Vector3{3, 0, 5} + move);
        Matrix4x4 next = LightViewProjection(moved, sun, texels);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_FLOAT_EQ(next(axis, 0), light(axis, 0));
            // The map spans 2 clip units over 1024 texels, so a shift of 2/1024 becomes 1 after
            // this scaling. A fraction left over would make shadow edges crawl as the camera
            // moves.
            float shift = (Clip(next, fixedPoint)[axis] - before[axis]) * texels * 0.5f;
            EXPECT_NEAR(shift, std::round(shift), 0.02f) << "axis " << axis;
        }
    }
}
