#include "platform/nav/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavRegistry.h"

namespace Engine {

namespace {
// Closer than this the transform is where the agent put it; farther, game code moved it.
constexpr float kMovedSqr = 1e-6f;
// Slower than this (squared, horizontal) the agent has no walking direction to turn to.
constexpr float kTurnSpeedSqr = 1e-4f;
}  // namespace

bool NavMeshAgent::Bound() const {
    NavMeshSurface* s = surface.Get();
    return s && id && s->BuildCount() == buildSeen && s->World().Crowd().IsValid(id);
}

bool NavMeshAgent::Bind(NavMeshSurface& s) {
    if (surface.Get() == &s && Bound()) return true;
    if (surface.Get() != &s) Leave();  // off the old map's crowd, if it is still there
    id = {};
    if (!s.IsBuilt()) return false;
    const Vector3 at = transform()->position();
    if (joinFailed && failedBuild == s.BuildCount() && (at - failedAt).sqrMagnitude() <= kMovedSqr)
        return false;
    NavCrowd& crowd = s.World().Crowd();
    id = crowd.AddAgent(at, radius, height, agentSpeed, agentAcceleration, control);
    surface = &s;
    buildSeen = s.BuildCount();
    if (!id) {
        joinFailed = true;
        failedAt = at;
        failedBuild = buildSeen;
        return false;
    }
    joinFailed = false;
    crowd.SetStoppingDistance(id, agentStoppingDistance);
    crowd.SetStopped(id, stopped);
    if (hasDestination) crowd.SetDestination(id, requestedDestination);
    WriteTransform(crowd.GetPosition(id));
    return true;
}

void NavMeshAgent::Leave() {
    if (Bound()) surface->World().Crowd().RemoveAgent(id);
    id = {};
    surface = nullptr;
    joinFailed = false;
}

void NavMeshAgent::WriteTransform(Vector3 position) {
    transform()->SetPosition(position);
    lastSet = position;
    lastWritten = transform()->position();
}

void NavMeshAgent::OnEnable() {
    NavRegistry::Add(this);
    if (NavMeshSurface* s = NavMeshSurface::Active()) Bind(*s);
}

void NavMeshAgent::OnDisable() {
    NavRegistry::Remove(this);
    Leave();
    // Like the engine's agent: a disabled agent forgets where it was going.
    hasDestination = false;
}

NavMeshAgent::~NavMeshAgent() {
    NavRegistry::Remove(this);
}

void NavMeshAgent::SetSpeed(float value) {
    agentSpeed = value;
    if (Bound()) surface->World().Crowd().SetSpeed(id, value);
}

void NavMeshAgent::SetAcceleration(float value) {
    agentAcceleration = value;
    if (Bound()) surface->World().Crowd().SetAcceleration(id, value);
}

void NavMeshAgent::SetStoppingDistance(float value) {
    agentStoppingDistance = value;
    if (Bound()) surface->World().Crowd().SetStoppingDistance(id, value);
}

void NavMeshAgent::SetIsStopped(bool value) {
    stopped = value;
    if (Bound()) surface->World().Crowd().SetStopped(id, value);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (control == NavAgentControl::Direct) return false;
    hasDestination = true;
    requestedDestination = target;
    if (!Bound()) return false;
    return surface->World().Crowd().SetDestination(id, target);
}

Vector3 NavMeshAgent::destination() const {
    if (Bound() && hasDestination) return surface->World().Crowd().GetDestination(id);
    return hasDestination ? requestedDestination : transform()->position();
}

void NavMeshAgent::ResetPath() {
    hasDestination = false;
    if (Bound()) surface->World().Crowd().ResetPath(id);
}

Vector3 NavMeshAgent::velocity() const {
    return Bound() ? surface->World().Crowd().GetVelocity(id) : Vector3{};
}

float NavMeshAgent::remainingDistance() const {
    if (Bound()) return surface->World().Crowd().RemainingDistance(id);
    return hasDestination ? std::numeric_limits<float>::infinity() : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    return Bound() && surface->World().Crowd().HasPath(id);
}

bool NavMeshAgent::pathPending() const {
    // A request waiting for the mesh is as pending as one waiting for the search.
    if (!Bound()) return hasDestination && isActiveAndEnabled();
    return surface->World().Crowd().PathPending(id);
}

bool NavMeshAgent::isOnNavMesh() const {
    return Bound();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!Bound()) {
        // Not on a mesh yet: place the transform; the agent joins there.
        transform()->SetPosition(position);
        return false;
    }
    NavCrowd& crowd = surface->World().Crowd();
    hasDestination = false;
    if (!crowd.Warp(id, position)) return false;
    WriteTransform(crowd.GetPosition(id));
    return true;
}

bool NavMeshAgent::Move(Vector3 offset) {
    if (!Bound()) return false;
    NavCrowd& crowd = surface->World().Crowd();
    if (!crowd.Move(id, offset)) return false;
    WriteTransform(crowd.GetPosition(id));
    return true;
}

void NavMeshAgent::BeforeStep(NavMeshSurface& s) {
    if (!Bind(s)) return;
    const Vector3 at = transform()->position();
    if ((at - lastWritten).sqrMagnitude() <= kMovedSqr) return;
    // Game code moved the transform: carry the agent there, still going where it was going.
    NavCrowd& crowd = s.World().Crowd();
    if (crowd.Warp(id, at) && hasDestination) crowd.SetDestination(id, requestedDestination);
    lastWritten = lastSet = at;
}

void NavMeshAgent::AfterStep(float dt) {
    if (!Bound()) return;
    NavCrowd& crowd = surface->World().Crowd();
    if (control == NavAgentControl::Direct) {
        // Game code moves it (and its transform) through Move; nothing to write.
        return;
    }
    // A standing agent leaves its transform (and the subtree below it) untouched.
    const Vector3 at = crowd.GetPosition(id);
    if (!(at == lastSet)) WriteTransform(at);
    if (!updateRotation || !(dt > 0)) return;
    const Vector3 v = crowd.GetVelocity(id);
    const Vector3 flat{v.x, 0, v.z};
    if (flat.sqrMagnitude() < kTurnSpeedSqr) return;
    Transform* t = transform();
    const Quaternion facing = Quaternion::LookRotation(flat);
    t->SetRotation(Quaternion::RotateTowards(t->rotation(), facing, agentAngularSpeed * dt));
}

}  // namespace Engine
