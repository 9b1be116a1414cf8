#pragma once
// A box kept off the map's navigation mesh while the component is enabled and its object active:
// doors, barriers, stations that appear when bought. Switching it only queues the change; the
// navigation phase rebuilds the touched tiles over the next frames (a few per frame) and agents
// whose path ran through them re-plan. Moving or turning the object moves the cut-out.
//
// Only carving obstacles act on agents here: the crowd has no local avoidance of obstacles that
// are not cut into the mesh, so with carve off the box is ignored.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/nav/NavTypes.h"

namespace Engine {

class NavMeshSurface;

class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacle() = default;
    NavMeshObstacle(Vector3 size_, Vector3 center_ = {}) : center(center_), size(size_) {}

    // Authored, in the object's local space (scaled by its lossy scale).
    Vector3 center;
    Vector3 size = Vector3::one();
    bool carve = true;

    // The box in world space as the transform places it now (turned about y only).
    NavBox WorldBox() const;
    // Whether the box is in the active mesh's obstacle set now (it may still be rebuilding).
    bool IsRegistered() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~NavMeshObstacle() override;

    // Navigation phase: join the surface, follow the transform, carve on or off.
    void Sync(NavMeshSurface& surface);

private:
    void Drop();

    Ref<NavMeshSurface> surface;
    std::uint32_t buildSeen = 0;
    NavObstacleId id;
    NavBox placed;
    // What `placed` was worked out from.
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale, center, size;
        bool operator==(const Placement&) const = default;
    };
    Placement seen;
};

}  // namespace Engine
