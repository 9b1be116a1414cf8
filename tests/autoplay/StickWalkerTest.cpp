// The walker drives the real player (input axes -> Player -> PlayerMover -> direct agent) on a
// small floor with a shelf standing in the middle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autoplay/StickWalker.h"
#include "characters/PlayerFixture.h"

namespace {

using namespace Engine;

// A long shelf across the middle of the floor.
constexpr NavBox kShelf{{0, 0.5f, 0}, {4.0f, 0.5f, 0.75f}, 0};

float Ground(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class StickWalkerTest : public WorldTestSupport::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        NavMeshBuildInput floor;
        floor.AddFloorRect({0, 0, 0}, {40, 40});
        floor.AddObstacle(kShelf);
        ASSERT_TRUE(surface->BuildFromInput(floor));
    }

    void StartAt(Vector3 at) {
        Frame();
        ASSERT_TRUE(agent->Warp(at));
        Frame();
    }

    Vector3 Position() const { return player->transform()->position(); }

    // Walks until arrival or the time runs out; records every position on the way.
    bool WalkFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            walker.Update(surface->World().Mesh(), Position(), 1.0f / 60.0f);
            Frame();
            trail.push_back(Position());
            if (walker.HasArrived()) return true;
        }
        return false;
    }

    float TrailLength() const {
        float sum = 0;
        for (size_t i = 1; i < trail.size(); ++i) sum += Ground(trail[i - 1], trail[i]);
        return sum;
    }
    static float PathLength(const std::vector<Vector3>& path) {
        float sum = 0;
        for (size_t i = 1; i < path.size(); ++i) sum += Ground(path[i - 1], path[i]);
        return sum;
    }

    StickWalker walker;
    std::vector<Vector3> trail;
};

TEST_F(StickWalkerTest, WalksAroundTheShelfToPointsOnEverySide) {
    struct Case {
        Vector3 from, to;
        float radius;
    };
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, 5}, 0.5f},   // straight through would cross the shelf
        {{-6, 0, 3}, {6, 0, -3}, 0.5f},  // diagonal under it
        {{3, 0, -4}, {-3, 0, 2}, 0.3f},  // tight radius behind it
        {{0, 0, -6}, {0, 0, 0}, 1.6f},   // the shelf's middle: the nearest mesh point beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.z);
        StartAt(c.from);
        trail.clear();
        walker.SetTarget(c.to, c.radius);
        walker.Update(surface->World().Mesh(), Position(), 1.0f / 60.0f);
        const float planned = PathLength(walker.Path());
        ASSERT_TRUE(WalkFor(6)) << "stuck at " << Position().x << "," << Position().z;
        // Round the shelf along the plan: no wandering, no zig-zag, no pushing into it on the way.
        EXPECT_GT(planned, Ground(c.from, walker.Goal()) - 0.01f);
        EXPECT_LT(TrailLength(), planned * 1.1f + 0.3f);
        EXPECT_EQ(walker.StuckCount(), 0);
        EXPECT_FALSE(walker.IsUnreachable());
        EXPECT_LE(Ground(Position(), walker.Goal()), c.radius + 0.05f);
        EXPECT_LE(Ground(walker.Goal(), c.to), 1.6f);
        // At the goal the stick is let go, so the player stands.
        EXPECT_FALSE(Input::HasVirtualStick());
        walker.ClearTarget();
    }
}

TEST_F(StickWalkerTest, FollowsAMovedTargetAndAnObstacleThatAppears) {
    StartAt({-8, 0, -5});
    walker.SetTarget({8, 0, -5}, 0.4f);
    for (int i = 0; i < 30; ++i) {
        walker.Update(surface->World().Mesh(), Position(), 1.0f / 60.0f);
        Frame();
    }
    const int plansBefore = walker.PlanCount();
    // A wall switched on across the way: the walker must go round it, not push into it.
    const NavBox wall{{2, 0.5f, -5}, {0.5f, 0.5f, 6}, 0};
    ASSERT_TRUE(surface->World().Mesh().AddObstacle(wall));
    ASSERT_TRUE(WalkFor(8));
    EXPECT_GT(walker.PlanCount(), plansBefore);
    for (Vector3 p : trail)
        EXPECT_FALSE(std::fabs(p.x - 2) < 0.5f && std::fabs(p.z + 5) < 6) << p.x << "," << p.z;

    // The target moves on: the same call with a new point plans again and gets there.
    walker.SetTarget({8, 0, 8}, 0.4f);
    EXPECT_FALSE(walker.HasArrived());
    ASSERT_TRUE(WalkFor(6));
    EXPECT_LE(Ground(Position(), {8, 0, 8}), 0.45f);
}

TEST_F(StickWalkerTest, OffTheMeshIsUnreachableAndLeavesTheStickAlone) {
    StartAt({0, 0, -5});
    walker.SetTarget({200, 0, 200}, 0.5f);
    const Vector2 stick = walker.Update(surface->World().Mesh(), Position(), 1.0f / 60.0f);
    EXPECT_TRUE(walker.IsUnreachable());
    EXPECT_EQ(stick, Vector2{});
    EXPECT_FALSE(Input::HasVirtualStick());
}

TEST(StickForDirection, TheMoverTurnsTheStickBackIntoTheDirection) {
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, 1}, {-0.6f, 0, 0.8f}, {0.3f, 0, -0.4f}};
    for (float yaw : {-13.0f, 0.0f, 90.0f}) {
        for (Vector3 d : directions) {
            const Vector2 stick = StickWalker::StickForDirection(d, yaw);
            // The mover's own turn, as it walks the player.
            const Vector3 walked = Quaternion::Euler(0, yaw, 0) * Vector3{stick.x, 0, stick.y};
            EXPECT_NEAR(walked.x, d.x, 1e-4f) << yaw;
            EXPECT_NEAR(walked.z, d.z, 1e-4f) << yaw;
            EXPECT_LE(stick.magnitude(), 1.0f + 1e-5f);
        }
    }
    // Longer than one is clamped: the stick cannot be pushed past its rim.
    EXPECT_NEAR(StickWalker::StickForDirection({3, 0, 4}, 0).magnitude(), 1.0f, 1e-5f);
}

}  // namespace
