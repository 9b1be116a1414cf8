#pragma once
// Agents walking a NavMesh, steered by Detour's crowd: paths to a destination, local avoidance of
// each other and of the walls, arrival within a stopping distance. Direct agents (the player) are
// moved by game code through Move and only take part as something the others avoid.
//
// Path requests are answered over the next frames (PathPending), a fixed amount of search per
// Update, as in the engine this mirrors. When obstacles change the mesh, agents whose path ran
// through a rebuilt tile, or whose path stopped short of the goal, ask for a new one.
#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/nav/NavTypes.h"

namespace Engine {

class NavMesh;

class NavCrowd {
public:
    explicit NavCrowd(NavMesh& mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Recreates the crowd for the mesh's current build, dropping every agent. A rebuilt mesh
    // does this by itself on the next call.
    void Reset();
    // Advances every agent by dt seconds. Call after NavMesh::UpdateTiles in the same frame.
    void Update(float dt);

    // The agent is placed on the nearest mesh point (within a couple of units); returns an empty
    // id when there is none, the values are bad or the crowd is full (NavSettings::maxAgents).
    NavAgentId AddAgent(Vector3 position, float radius, float height, float speed, float acceleration,
                        NavAgentControl control = NavAgentControl::Crowd);
    bool RemoveAgent(NavAgentId id);
    bool IsValid(NavAgentId id) const;
    int AgentCount() const;
    // Path searches asked of the crowd so far (destinations, re-plans), and how many agents sampled
    // avoidance in the last Update: what the crowd's cost follows.
    std::uint64_t PathRequests() const;
    int AvoidingAgents() const;

    // Walks to the mesh point nearest target (NavSettings::destinationSnapDistance). False for a
    // direct or disabled agent, or when no mesh is near the target.
    bool SetDestination(NavAgentId id, Vector3 target);
    Vector3 GetDestination(NavAgentId id) const;  // the snapped target
    // Drops the destination; the agent halts where it is.
    bool ResetPath(NavAgentId id);
    // A stopped agent keeps its destination and path but does not move until released.
    bool SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;
    bool SetSpeed(NavAgentId id, float speed);
    float GetSpeed(NavAgentId id) const;
    bool SetAcceleration(NavAgentId id, float acceleration);
    // The agent halts and reports arrived once its remaining path is within this distance
    // (never less than a few centimetres).
    bool SetStoppingDistance(NavAgentId id, float distance);
    float GetStoppingDistance(NavAgentId id) const;
    // A disabled agent neither moves nor blocks others; it loses its destination. Enabling puts
    // it back on the mesh where it was (false if the mesh is gone there or the crowd is full).
    bool SetEnabled(NavAgentId id, bool enabled);
    bool IsEnabled(NavAgentId id) const;
    // Puts the agent on the mesh point nearest position and drops its destination.
    bool Warp(NavAgentId id, Vector3 position);
    // Slides the agent by delta along the mesh surface, stopping at walls and obstacles instead of
    // passing through them. Direct agents report the motion as their velocity at the next Update.
    bool Move(NavAgentId id, Vector3 delta);

    Vector3 GetPosition(NavAgentId id) const;
    Vector3 GetVelocity(NavAgentId id) const;
    // Path state: pending while the search runs; HasPath once a path (complete or partial) is
    // known and after arrival; partial when the destination cannot be reached (yet).
    bool PathPending(NavAgentId id) const;
    bool HasPath(NavAgentId id) const;
    bool IsPathPartial(NavAgentId id) const;
    bool HasArrived(NavAgentId id) const;
    // Distance left along the path; 0 without a destination, infinity while no path is known.
    float RemainingDistance(NavAgentId id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
