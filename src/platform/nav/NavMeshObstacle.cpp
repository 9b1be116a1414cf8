#include "platform/nav/NavMeshObstacle.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavRegistry.h"

namespace Engine {

namespace {
// Moves smaller than these keep the cut-out where it is (a rebuild is not free).
constexpr float kMoveTolerance = 0.01f;
constexpr float kTurnTolerance = 0.5f;  // degrees

bool SamePlace(const NavBox& a, const NavBox& b) {
    return Vector3::Distance(a.center, b.center) <= kMoveTolerance &&
           Vector3::Distance(a.halfExtents, b.halfExtents) <= kMoveTolerance &&
           std::fabs(Mathf::DeltaAngle(a.yawDegrees, b.yawDegrees)) <= kTurnTolerance;
}
}  // namespace

NavBox NavMeshObstacle::WorldBox() const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    NavBox box;
    box.center = t->TransformPoint(center);
    box.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                       std::fabs(size.z * s.z) * 0.5f};
    box.yawDegrees = t->eulerAngles().y;
    return box;
}

bool NavMeshObstacle::IsRegistered() const {
    NavMeshSurface* s = surface.Get();
    return s && id && s == NavMeshSurface::Active() && s->BuildCount() == buildSeen &&
           s->World().Mesh().IsObstacleEnabled(id);
}

void NavMeshObstacle::Sync(NavMeshSurface& s) {
    if (!carve) {
        Drop();
        return;
    }
    if (!s.IsBuilt()) return;
    NavMesh& mesh = s.World().Mesh();
    const bool current = surface.Get() == &s && id && buildSeen == s.BuildCount();
    // Most obstacles never move: the box (and its yaw out of the rotation) is worked out again
    // only when the transform or the authored box changed.
    const Transform* t = transform();
    const Placement now{t->position(), t->rotation(), t->lossyScale(), center, size};
    if (current && now == seen) {
        if (!mesh.IsObstacleEnabled(id)) mesh.SetObstacleEnabled(id, true);
        return;
    }
    seen = now;
    const NavBox box = WorldBox();
    if (current && SamePlace(box, placed)) {
        if (!mesh.IsObstacleEnabled(id)) mesh.SetObstacleEnabled(id, true);
        return;
    }
    if (current)
        mesh.RemoveObstacle(id);
    else
        Drop();
    id = mesh.AddObstacle(box, true);
    surface = &s;
    buildSeen = s.BuildCount();
    placed = box;
}

void NavMeshObstacle::Drop() {
    NavMeshSurface* s = surface.Get();
    if (s && id && s->BuildCount() == buildSeen) s->World().Mesh().RemoveObstacle(id);
    id = {};
    surface = nullptr;
}

void NavMeshObstacle::OnEnable() {
    NavRegistry::Add(this);
    if (NavMeshSurface* s = NavMeshSurface::Active()) Sync(*s);
}

void NavMeshObstacle::OnDisable() {
    NavRegistry::Remove(this);
    // Kept in the obstacle set, switched off: switching back on is cheap.
    NavMeshSurface* s = surface.Get();
    if (s && id && s->BuildCount() == buildSeen) s->World().Mesh().SetObstacleEnabled(id, false);
}

void NavMeshObstacle::OnDestroy() {
    Drop();
}

NavMeshObstacle::~NavMeshObstacle() {
    NavRegistry::Remove(this);
}

}  // namespace Engine
