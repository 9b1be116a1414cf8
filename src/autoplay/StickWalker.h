#pragma once
// Walks the player to a point the way a thumb on the joystick would: it plans a path on the map's
// navigation mesh, then each frame turns "towards the next corner" into a stick vector (length at
// most 1, in the screen's frame, so the camera's yaw is undone) and hands it to the input as the
// virtual stick. It never moves anything itself; the player's own mover does the walking.
//
// Typical use, once per frame before the player reads its input:
//     walker.SetTarget(shelfFront, 0.6f);          // cheap to repeat with the same point
//     walker.Update(navWorld.Mesh(), player->position(), Time::deltaTime());
//     if (walker.HasArrived()) ...
//
// It plans again when the target moves by more than replanDistance, when the mesh changes
// (an obstacle switched on or off), and when the player has not made progress for stuckSeconds
// while pushing the stick (then it also steps aside for a moment, round a customer the mesh does
// not know about). A target off the mesh (the middle of a shelf) is walked to the nearest
// reachable mesh point; arrival is judged on the ground plane against that point.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {
class NavMesh;
}

class StickWalker {
public:
    struct Options {
        // The yaw (degrees) a mover turns the stick by; the walker undoes it. The player's mover
        // does not turn it: the map camera looks straight along +z.
        float cameraYaw = 0.0f;
        // A target that moved farther than this from the planned one is planned again.
        float replanDistance = 0.5f;
        // Pushing the stick for this long with less than stuckProgress of ground gained re-plans.
        float stuckSeconds = 0.5f;
        float stuckProgress = 0.8f;
        // After a stuck re-plan, how long to step sideways round whatever blocks the way.
        float sidestepSeconds = 0.35f;
        // Within this of the goal the stick eases off, so the player does not overshoot.
        float slowRadius = 0.8f;
        // A corner closer than this counts as passed (or when walked past).
        float cornerRadius = 0.05f;
        // How far from the target the mesh is searched for a point to walk to.
        float searchHalfExtent = 6.0f;
    };

    StickWalker() = default;
    explicit StickWalker(const Options& options) : options(options) {}

    // Where to go and how close counts as there (ground plane). Repeating the same target keeps
    // the current path.
    void SetTarget(Engine::Vector3 target, float arriveRadius);
    // Lets go of the stick on the next Update and forgets the target.
    void ClearTarget();
    bool HasTarget() const { return hasTarget; }

    // One frame: plans when needed, sets the virtual stick (clears it when there is nothing to do
    // or the player has arrived) and returns what it set.
    Engine::Vector2 Update(const Engine::NavMesh& mesh, Engine::Vector3 position, float dt);

    // The player is within the arrival radius of the goal (stays true until it drifts out by more
    // than a little, so standing still on the edge does not flicker).
    bool HasArrived() const { return arrived; }
    // No path to the target could be found (off any mesh, or no mesh).
    bool IsUnreachable() const { return unreachable; }
    // The mesh point the walker is heading for (the target snapped to the mesh).
    Engine::Vector3 Goal() const { return goal; }
    // The planned corners, first to last (empty before planning).
    const std::vector<Engine::Vector3>& Path() const { return corners; }
    // How many plans were made; how many of them were forced by lack of progress.
    int PlanCount() const { return planCount; }
    int StuckCount() const { return stuckCount; }

    // Stick vector that walks the player along world direction (x, z), undoing the camera yaw.
    static Engine::Vector2 StickForDirection(Engine::Vector3 worldDirection, float cameraYaw);

private:
    bool Plan(const Engine::NavMesh& mesh, Engine::Vector3 position);
    Engine::Vector2 Release();

    Options options;
    Engine::Vector3 target;
    Engine::Vector3 plannedTarget;
    Engine::Vector3 goal;
    float arriveRadius = 0.5f;
    bool hasTarget = false;
    bool needsPlan = false;
    bool arrived = false;
    bool unreachable = false;
    std::vector<Engine::Vector3> corners;
    std::size_t nextCorner = 0;
    std::uint32_t meshChange = 0;
    std::uint32_t meshBuild = 0;
    // The player stands beyond corner on the way to next.
    static bool Passed(Engine::Vector3 position, Engine::Vector3 corner, Engine::Vector3 next);
    // Ground distance left along the path from position.
    float Remaining(Engine::Vector3 position) const;

    // Progress watch: the distance left when the window opened, and for how long it pushed since.
    float watchRemaining = 0;
    float watchSeconds = 0;
    float sidestepSeconds = 0;
    bool sidestepLeft = true;
    int stuckInRow = 0;
    int planCount = 0;
    int stuckCount = 0;
};
