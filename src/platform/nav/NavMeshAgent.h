#pragma once
// A character's agent on the map's navigation mesh (NavMeshSurface::Active()). While the
// component is enabled and its object active the agent is in the crowd; disabling it takes the
// agent out (it neither moves nor blocks others) and enabling puts it back where the transform
// is now, so a character moved by a tween while its agent was off carries on from there.
//
// Crowd agents walk to a destination: the navigation phase of each frame moves them and writes
// the position to the transform, and with updateRotation turns the transform towards the walking
// direction at angularSpeed degrees per second. Direct agents (the player) never plan a path;
// Move slides them along the mesh at once and the others avoid them.
//
// Game code may also move the transform itself (a pool spawning a bot at a door): the agent is
// warped there before the next step and keeps its destination.
//
// Values set before the mesh exists are kept and applied when the agent joins it, so the order
// in which a map's objects and its mesh come up does not matter.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/nav/NavTypes.h"

namespace Engine {

class NavMeshSurface;

class NavMeshAgent : public Behaviour {
public:
    // Authored; read when the agent joins the crowd.
    float radius = 0.4f;
    float height = 2.0f;
    NavAgentControl control = NavAgentControl::Crowd;
    // Turn the transform towards the walking direction (crowd agents).
    bool updateRotation = true;

    float speed() const { return agentSpeed; }
    void SetSpeed(float value);
    float acceleration() const { return agentAcceleration; }
    void SetAcceleration(float value);
    // Degrees per second.
    float angularSpeed() const { return agentAngularSpeed; }
    void SetAngularSpeed(float value) { agentAngularSpeed = value; }
    float stoppingDistance() const { return agentStoppingDistance; }
    void SetStoppingDistance(float value);

    // Walks to the mesh point nearest target. False for a direct agent or when no mesh is near
    // the target; an agent not yet on a mesh keeps the request for when it joins (and answers
    // false now).
    bool SetDestination(Vector3 target);
    // The snapped destination once on a mesh, otherwise the one asked for.
    Vector3 destination() const;
    // Forgets the destination; the agent halts where it is.
    void ResetPath();
    // A stopped agent keeps its destination and path but stands until released.
    bool isStopped() const { return stopped; }
    void SetIsStopped(bool value);

    Vector3 velocity() const;
    // Distance left along the path: 0 without a destination, infinity while no path is known.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const;

    // Puts the agent (and the transform) on the mesh point nearest position, dropping its
    // destination. False when it is not on a mesh or no mesh is near.
    bool Warp(Vector3 position);
    // Slides the agent by offset along the mesh at once, stopping at walls and obstacles, and
    // moves the transform with it. False when it is not on a mesh.
    bool Move(Vector3 offset);

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshAgent() override;

    // Navigation phase, per enabled agent: join or re-join the active surface and pick up moves
    // of the transform; after the crowd step, write the result back.
    void BeforeStep(NavMeshSurface& surface);
    void AfterStep(float dt);

private:
    bool Bound() const;
    bool Bind(NavMeshSurface& surface);
    void Leave();
    void WriteTransform(Vector3 position);

    float agentSpeed = 3.5f;
    float agentAcceleration = 8.0f;
    float agentAngularSpeed = 120.0f;
    float agentStoppingDistance = 0.0f;
    bool stopped = false;
    bool hasDestination = false;
    Vector3 requestedDestination;

    Ref<NavMeshSurface> surface;
    std::uint32_t buildSeen = 0;
    NavAgentId id;
    Vector3 lastWritten;  // where this agent last put the transform
    Vector3 lastSet;      // the crowd position it was put there from
    // A failed join is retried only once the transform or the mesh changed (no log spam).
    bool joinFailed = false;
    Vector3 failedAt;
    std::uint32_t failedBuild = 0;
};

}  // namespace Engine
