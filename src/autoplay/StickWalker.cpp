#include "autoplay/StickWalker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"

namespace {

// Arrival lets go only after drifting this much beyond the radius, so the edge does not flicker.
constexpr float kArriveSlack = 0.3f;

float GroundDistance(Engine::Vector3 a, Engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void StickWalker::SetTarget(Engine::Vector3 point, float radius) {
    arriveRadius = radius;
    if (hasTarget && GroundDistance(point, plannedTarget) <= options.replanDistance) {
        target = point;
        return;
    }
    target = point;
    hasTarget = true;
    needsPlan = true;
    arrived = false;
    unreachable = false;
    sidestepSeconds = 0;
}

void StickWalker::ClearTarget() {
    hasTarget = false;
    needsPlan = false;
    arrived = false;
    unreachable = false;
    corners.clear();
    nextCorner = 0;
    sidestepSeconds = 0;
}

Engine::Vector2 StickWalker::StickForDirection(Engine::Vector3 worldDirection, float cameraYaw) {
    // The mover turns the stick by +cameraYaw about y; turning back by -cameraYaw gives the stick.
    const Engine::Vector3 local =
        Engine::Quaternion::Euler(0, -cameraYaw, 0) * Engine::Vector3{worldDirection.x, 0, worldDirection.z};
    return Engine::Vector2::ClampMagnitude({local.x, local.z}, 1.0f);
}

Engine::Vector2 StickWalker::Release() {
    Engine::Input::ClearVirtualStick();
    watchSeconds = 0;
    return {};
}

bool StickWalker::Plan(const Engine::NavMesh& mesh, Engine::Vector3 position) {
    ++planCount;
    plannedTarget = target;
    needsPlan = false;
    corners.clear();
    nextCorner = 0;
    meshChange = mesh.ChangeCount();
    meshBuild = mesh.BuildCount();
    watchSeconds = 0;

    // Wide enough to find the floor from inside a station that just appeared around the player.
    if (!mesh.FindCorners(position, target, {3.0f, 2.0f, 3.0f},
                          {options.searchHalfExtent, 2.0f, options.searchHalfExtent}, corners))
        return false;
    // The first corner is where the player stands; the walk starts at the second.
    nextCorner = corners.size() > 1 ? 1 : 0;
    goal = corners.back();
    watchRemaining = Remaining(position);
    return true;
}

bool StickWalker::Passed(Engine::Vector3 position, Engine::Vector3 corner, Engine::Vector3 next) {
    const float ax = position.x - corner.x, az = position.z - corner.z;
    const float bx = next.x - corner.x, bz = next.z - corner.z;
    return ax * bx + az * bz > 0;
}

float StickWalker::Remaining(Engine::Vector3 position) const {
    if (corners.empty()) return 0;
    float sum = GroundDistance(position, corners[nextCorner]);
    for (std::size_t i = nextCorner + 1; i < corners.size(); ++i)
        sum += GroundDistance(corners[i - 1], corners[i]);
    return sum;
}

Engine::Vector2 StickWalker::Update(const Engine::NavMesh& mesh, Engine::Vector3 position, float dt) {
    if (!hasTarget) return Release();
    if (!needsPlan && (mesh.ChangeCount() != meshChange || mesh.BuildCount() != meshBuild)) needsPlan = true;
    if (needsPlan) {
        unreachable = !Plan(mesh, position);
        if (unreachable) return Release();
    }
    if (corners.empty()) return Release();

    const float toGoal = GroundDistance(position, goal);
    if (arrived ? toGoal <= arriveRadius + kArriveSlack : toGoal <= arriveRadius) {
        arrived = true;
        return Release();
    }
    arrived = false;

    // Pass a corner once reached or once walked past (a fast step may jump over the small radius);
    // cutting it any earlier walks the player into the obstacle it goes round.
    while (nextCorner + 1 < corners.size() &&
           (GroundDistance(position, corners[nextCorner]) <= options.cornerRadius ||
            Passed(position, corners[nextCorner], corners[nextCorner + 1])))
        ++nextCorner;

    // Lack of progress while pushing: something stood in the way (a customer, a fresh obstacle).
    watchSeconds += dt;
    if (watchSeconds >= options.stuckSeconds) {
        // Progress is ground gained along the path: sliding along a customer does not count.
        if (watchRemaining - Remaining(position) < options.stuckProgress) {
            ++stuckCount;
            unreachable = !Plan(mesh, position);
            if (unreachable) return Release();
            // The mesh has no way round what stands there (a customer): step aside, one side
            // then the other, as a person would.
            // Keep to one side for a few tries, so two steps do not undo each other.
            if (++stuckInRow % 3 == 0) sidestepLeft = !sidestepLeft;
            sidestepSeconds = options.sidestepSeconds;
        } else {
            stuckInRow = 0;
        }
        watchRemaining = Remaining(position);
        watchSeconds = 0;
    }

    const Engine::Vector3 aim = corners[nextCorner];
    Engine::Vector3 direction{aim.x - position.x, 0, aim.z - position.z};
    const float length = direction.magnitude();
    if (length < 1e-4f) return Release();
    direction = direction / length;
    if (sidestepSeconds > 0) {
        sidestepSeconds -= dt;
        const Engine::Vector3 side = sidestepLeft ? Engine::Vector3{-direction.z, 0, direction.x}
                                                  : Engine::Vector3{direction.z, 0, -direction.x};
        direction = (side * 0.85f + direction * 0.15f).normalized();
    }
    // Ease off only on the last stretch, so corners are taken at full speed.
    const float speed = Engine::Mathf::Clamp01(toGoal / options.slowRadius);
    const float scale = nextCorner + 1 == corners.size() ? std::max(speed, 0.35f) : 1.0f;
    const Engine::Vector2 stick = StickForDirection(direction * scale, options.cameraYaw);
    Engine::Input::SetVirtualStick(stick);
    return stick;
}
