#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshDetour.h"

namespace Engine {

namespace {

// Zero stopping distance would never be met: the crowd eases into the goal.
constexpr float kArriveTolerance = 0.05f;
// Within this many radii (beyond the stopping distance) of its goal an agent walks straight in
// without avoiding the others: agents sharing a goal would otherwise wait for each other to go
// first and circle it for good. Collisions still keep them apart.
constexpr float kFinalApproachRadii = 4.0f;
// A walking agent looks this many radii around itself for others to avoid; agents standing still
// only need what touches them (their radius plus the largest agent's), for collisions.
constexpr float kQueryRangeRadii = 8.0f;
// Another agent nearer than this many seconds of walking (beyond touching) gets the configured
// avoidance quality; farther ones within the query range the cheapest; none in range, no sampling
// at all (the corridor alone keeps the agent off the walls).
constexpr float kCloseAvoidanceSeconds = 0.5f;
// Long Move deltas are cut so one slide never crosses more polygons than the corridor tracks.
constexpr float kMaxMoveStep = 1.0f;
constexpr int kMaxStraightPath = 256;

enum class Goal : std::uint8_t { None, Moving, Arrived };

// What the crowd does for an agent each step, cheapest first. Idle: standing (no goal, arrived or
// stopped), no steering and a query range only for collisions. Straight: walking without
// sampling avoidance (nobody near, or on the final approach). Cheap and Full: avoidance sampling
// with the cheapest or the configured preset.
enum class Steer : std::uint8_t { Idle, Straight, Cheap, Full };

struct Agent {
    std::uint16_t generation = 1;
    bool used = false;
    int crowdIndex = -1;  // -1 while disabled
    NavAgentControl control = NavAgentControl::Crowd;
    float radius = 0.4f, height = 2.0f, speed = 0, acceleration = 0;
    float stoppingDistance = 0;
    bool stopped = false;
    Goal goal = Goal::None;
    bool pathKnown = false;     // a path to the current goal was found (kept through re-plans)
    Steer steer = Steer::Idle;  // what the crowd's parameters were last set for
    Vector3 requested;          // destination as asked for (snapped again after mesh changes)
    Vector3 destination;        // snapped destination
    Vector3 pathEnd;            // where the path ended on arrival
    Vector3 position;           // disabled agents: where they were; direct agents: their own position
    dtPolyRef ref = 0;          // direct agents: polygon under position
    Vector3 velocity;           // direct agents
    Vector3 pendingMove;        // direct agents: motion since the last Update
};

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsPendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void Halt(dtCrowdAgent* ag) {
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->desiredSpeed = 0;
}

}  // namespace

struct NavCrowd::Impl {
    NavMesh& mesh;
    dtCrowd* crowd = nullptr;
    std::uint32_t buildSeen = 0;
    std::uint32_t changeSeen = 0;
    std::vector<Agent> agents;
    std::vector<int> freeSlots;
    int count = 0;
    std::uint64_t pathRequests = 0;
    float sinceStep = 0;  // game time since the last crowd step
    int avoiding = 0;

    explicit Impl(NavMesh& m) : mesh(m) {}
    ~Impl() { dtFreeCrowd(crowd); }

    bool Live() const { return crowd != nullptr && buildSeen == mesh.BuildCount(); }

    void Reset() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        agents.clear();
        freeSlots.clear();
        count = 0;
        sinceStep = 0;
        buildSeen = mesh.BuildCount();
        changeSeen = mesh.ChangeCount();
        if (!mesh.IsBuilt()) return;
        const NavSettings& s = mesh.Settings();
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(s.maxAgents, s.maxAgentRadius, NavMeshDetour::Mesh(mesh))) {
            Log::Error("navigation: could not create the crowd");
            dtFreeCrowd(crowd);
            crowd = nullptr;
            return;
        }
        *crowd->getEditableFilter(0) = *NavMeshDetour::WalkFilter(mesh);
        // Avoidance presets from cheap to thorough: adaptive sampling divisions, rings, depth.
        const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i) {
            dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
            p.velBias = 0.5f;
            p.adaptiveDivs = presets[i][0];
            p.adaptiveRings = presets[i][1];
            p.adaptiveDepth = presets[i][2];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
    }

    // Resets the crowd when the mesh was rebuilt behind our back.
    bool Sync() {
        if (buildSeen != mesh.BuildCount()) Reset();
        return crowd != nullptr;
    }

    Agent* Find(NavAgentId id) {
        if (!Live()) return nullptr;
        const std::uint32_t slot = id.value & 0xffffu;
        if (slot == 0 || slot > agents.size()) return nullptr;
        Agent& a = agents[slot - 1];
        return a.used && a.generation == (id.value >> 16) ? &a : nullptr;
    }
    const Agent* Find(NavAgentId id) const { return const_cast<Impl*>(this)->Find(id); }

    dtCrowdAgent* Crowd(const Agent& a) const {
        return a.crowdIndex >= 0 ? crowd->getEditableAgent(a.crowdIndex) : nullptr;
    }

    dtCrowdAgentParams Params(const Agent& a) const {
        dtCrowdAgentParams p{};
        p.radius = a.radius;
        p.height = a.height;
        p.maxAcceleration = a.acceleration;
        // Stopped agents keep path and goal; zero speed keeps them in place.
        p.maxSpeed = a.stopped ? 0.0f : a.speed;
        const bool idle = a.steer == Steer::Idle;
        p.collisionQueryRange =
            idle ? a.radius + mesh.Settings().maxAgentRadius : a.radius * kQueryRangeRadii;
        p.pathOptimizationRange = a.radius * 30.0f;
        const bool steered = a.control == NavAgentControl::Crowd && !idle;
        // No separation force: it pushes apart every agent within the query range (eight radii),
        // so agents sharing a goal (customers leaving by one exit) hold each other off it for
        // good. Avoidance and collisions keep them apart.
        p.separationWeight = 0.0f;
        const bool avoid = a.steer == Steer::Cheap || a.steer == Steer::Full;
        const unsigned char avoidance = avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0;
        p.updateFlags = steered ? static_cast<unsigned char>(DT_CROWD_ANTICIPATE_TURNS | avoidance |
                                                             DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO)
                                : 0;
        p.obstacleAvoidanceType =
            a.steer == Steer::Full
                ? static_cast<unsigned char>(Mathf::Clamp(mesh.Settings().avoidanceQuality, 0, 3))
                : 0;
        p.queryFilterType = 0;
        return p;
    }

    // Standing agents get no steering; walking ones sample avoidance only while another agent is
    // within their query range (as of the last step), the thorough preset only when it is close.
    Steer ChooseSteer(const Agent& a, const dtCrowdAgent* ag) const {
        if (a.control != NavAgentControl::Crowd || a.goal != Goal::Moving || a.stopped) return Steer::Idle;
        Vector3 to = a.destination - NavGeometry::FromFloats(ag->npos);
        to.y = 0;
        const float reach = a.stoppingDistance + a.radius * kFinalApproachRadii;
        if (to.sqrMagnitude() < reach * reach || ag->nneis == 0) return Steer::Straight;
        // Nearest neighbour (squared distance) closer than two bodies and half a second's walk.
        const float close = 2.0f * a.radius + a.speed * kCloseAvoidanceSeconds;
        return ag->neis[0].dist < close * close ? Steer::Full : Steer::Cheap;
    }

    bool Nearest(Vector3 point, const float* halfExtents, dtPolyRef* ref, Vector3* out) const {
        *ref = 0;
        if (mesh.DistanceToBounds(point) > std::max({halfExtents[0], halfExtents[1], halfExtents[2]}))
            return false;
        float c[3], n[3];
        NavGeometry::ToFloats(point, c);
        if (dtStatusFailed(NavMeshDetour::Query(mesh)->findNearestPoly(
                c, halfExtents, NavMeshDetour::WalkFilter(mesh), ref, n)) ||
            !*ref)
            return false;
        *out = NavGeometry::FromFloats(n);
        return true;
    }

    bool Place(Agent& a, Vector3 position) {
        dtPolyRef ref;
        Vector3 p;
        if (!Nearest(position, crowd->getQueryExtents(), &ref, &p)) return false;
        dtCrowdAgentParams params = Params(a);
        float f[3];
        NavGeometry::ToFloats(p, f);
        const int idx = crowd->addAgent(f, &params);
        if (idx < 0) {
            Log::Warn("navigation: the crowd is full ({} agents)", mesh.Settings().maxAgents);
            return false;
        }
        a.crowdIndex = idx;
        a.position = p;
        a.ref = crowd->getAgent(idx)->corridor.getFirstPoly();
        a.velocity = a.pendingMove = Vector3{};
        return true;
    }

    // Asks the crowd for a path to the agent's requested destination.
    bool Request(Agent& a) {
        dtCrowdAgent* ag = Crowd(a);
        const float snap = mesh.Settings().destinationSnapDistance;
        const float ext[3] = {snap, snap, snap};
        dtPolyRef ref;
        Vector3 target;
        if (!Nearest(a.requested, ext, &ref, &target)) {
            a.goal = Goal::None;
            crowd->resetMoveTarget(a.crowdIndex);
            Halt(ag);
            return false;
        }
        float t[3];
        NavGeometry::ToFloats(target, t);
        a.destination = target;
        a.goal = Goal::Moving;
        ++pathRequests;
        return crowd->requestMoveTarget(a.crowdIndex, ref, t);
    }

    float PathLength(const dtCrowdAgent* ag) const {
        float straight[kMaxStraightPath * 3];
        unsigned char flags[kMaxStraightPath];
        dtPolyRef refs[kMaxStraightPath];
        int n = 0;
        const dtPathCorridor& c = ag->corridor;
        if (dtStatusFailed(NavMeshDetour::Query(mesh)->findStraightPath(ag->npos, c.getTarget(), c.getPath(),
                                                                        c.getPathCount(), straight, flags,
                                                                        refs, &n, kMaxStraightPath)) ||
            n == 0)
            return dtVdist(ag->npos, c.getTarget());
        float d = dtVdist(ag->npos, straight);
        for (int i = 1; i < n; ++i) d += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
        return d;
    }

    void CheckArrival(Agent& a, dtCrowdAgent* ag) {
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return;
        if (ag->corridor.getLastPoly() != ag->targetRef) return;  // partial: the goal is not reachable yet
        // Distance through the steering corners; exact when they reach the path's end, a lower
        // bound otherwise.
        float d = dtVdist(ag->npos, ag->cornerVerts);
        for (int i = 1; i < ag->ncorners; ++i)
            d += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        const float stop = std::max(a.stoppingDistance, kArriveTolerance);
        if (d > stop) return;
        if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) && PathLength(ag) > stop) return;
        a.goal = Goal::Arrived;
        a.pathEnd = NavGeometry::FromFloats(ag->corridor.getTarget());
        crowd->resetMoveTarget(a.crowdIndex);
        Halt(ag);
    }

    // Tiles were rebuilt: polygon references into them are gone. Put agents back on the mesh and
    // re-plan paths that ran through the change or stopped short of their goal.
    void OnMeshChanged() {
        const dtNavMesh* nav = NavMeshDetour::Mesh(mesh);
        dtNavMeshQuery* query = NavMeshDetour::Query(mesh);
        for (Agent& a : agents) {
            if (!a.used || a.crowdIndex < 0) continue;
            dtCrowdAgent* ag = Crowd(a);
            bool lost = false;
            if (!nav->isValidPolyRef(ag->corridor.getFirstPoly())) {
                lost = true;
                dtPolyRef ref;
                Vector3 p;
                if (Nearest(NavGeometry::FromFloats(ag->npos), crowd->getQueryExtents(), &ref, &p)) {
                    NavGeometry::ToFloats(p, ag->npos);
                    ag->corridor.reset(ref, ag->npos);
                    ag->state = DT_CROWDAGENT_STATE_WALKING;
                } else {
                    ag->corridor.reset(0, ag->npos);
                    ag->state = DT_CROWDAGENT_STATE_INVALID;
                }
                ag->boundary.reset();
            }
            if (a.control == NavAgentControl::Direct) {
                a.position = NavGeometry::FromFloats(ag->npos);
                a.ref = ag->corridor.getFirstPoly();
                continue;
            }
            if (a.goal != Goal::Moving || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            const bool pending = IsPendingState(ag->targetState);
            const bool replan = (lost && pending) || ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                                (!pending && (!nav->isValidPolyRef(ag->targetRef) ||
                                              ag->corridor.getLastPoly() != ag->targetRef ||
                                              !ag->corridor.isValid(ag->corridor.getPathCount(), query,
                                                                    NavMeshDetour::WalkFilter(mesh))));
            if (replan) Request(a);
        }
    }
};

NavCrowd::NavCrowd(NavMesh& mesh) : impl(std::make_unique<Impl>(mesh)) {
    impl->Reset();
}
NavCrowd::~NavCrowd() = default;

void NavCrowd::Reset() {
    impl->Reset();
}

void NavCrowd::Update(float dt) {
    if (!impl->Sync()) return;
    if (impl->changeSeen != impl->mesh.ChangeCount()) {
        impl->changeSeen = impl->mesh.ChangeCount();
        impl->OnMeshChanged();
    }
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Direct agents show their motion since the last update to the others as velocity, so they
    // are avoided ahead.
    for (Agent& a : impl->agents) {
        if (!a.used || a.crowdIndex < 0 || a.control != NavAgentControl::Direct) continue;
        dtCrowdAgent* ag = impl->Crowd(a);
        a.velocity = a.pendingMove / dt;
        a.pendingMove = Vector3{};
        NavGeometry::ToFloats(a.velocity, ag->vel);
        dtVcopy(ag->dvel, ag->vel);
        dtVcopy(ag->nvel, ag->vel);
    }
    // The crowd steps at its own rate; in between, walkers are shown where their velocity takes
    // them (GetPosition) and the next step integrates the whole time since the last.
    impl->sinceStep += dt;
    if (impl->sinceStep < impl->mesh.Settings().crowdStepInterval * 0.999f) return;
    dt = impl->sinceStep;
    impl->sinceStep = 0;
    impl->avoiding = 0;
    for (Agent& a : impl->agents) {
        if (!a.used || a.crowdIndex < 0) continue;
        const Steer steer = impl->ChooseSteer(a, impl->Crowd(a));
        if (steer == Steer::Cheap || steer == Steer::Full) ++impl->avoiding;
        if (steer == a.steer) continue;
        a.steer = steer;
        const dtCrowdAgentParams p = impl->Params(a);
        impl->crowd->updateAgentParameters(a.crowdIndex, &p);
    }
    impl->crowd->update(dt, nullptr);
    for (Agent& a : impl->agents) {
        if (!a.used || a.crowdIndex < 0) continue;
        dtCrowdAgent* ag = impl->Crowd(a);
        if (a.control == NavAgentControl::Direct) {
            // The crowd integrates and pushes every member; a direct agent stays where game code put it.
            NavGeometry::ToFloats(a.position, ag->npos);
            ag->corridor.reset(a.ref, ag->npos);
            NavGeometry::ToFloats(a.velocity, ag->vel);
            dtVcopy(ag->dvel, ag->vel);
            continue;
        }
        if (a.goal != Goal::Moving) continue;
        // The crowd gives up on a failed search (e.g. its polygons were rebuilt mid-way) or a lost
        // target; ask again (the goal is dropped if the mesh near it is gone).
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
            impl->Request(a);
            continue;
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) a.pathKnown = true;
        impl->CheckArrival(a, ag);
    }
}

NavAgentId NavCrowd::AddAgent(Vector3 position, float radius, float height, float speed, float acceleration,
                              NavAgentControl control) {
    if (!impl->Sync()) return {};
    if (!Finite(position) || !(radius > 0) || !(height > 0) || !(speed >= 0) || !(acceleration >= 0) ||
        !std::isfinite(radius + height + speed + acceleration)) {
        Log::Warn("navigation: agent not added (bad position, radius, height, speed or acceleration)");
        return {};
    }
    int slot;
    if (!impl->freeSlots.empty()) {
        slot = impl->freeSlots.back();
        impl->freeSlots.pop_back();
    } else {
        if (impl->agents.size() >= 0xffff) return {};
        slot = static_cast<int>(impl->agents.size());
        impl->agents.emplace_back();
    }
    Agent& a = impl->agents[static_cast<size_t>(slot)];
    const std::uint16_t gen = a.generation;
    a = Agent{};
    a.generation = gen;
    a.control = control;
    a.radius = radius;
    a.height = height;
    a.speed = speed;
    a.acceleration = acceleration;
    if (!impl->Place(a, position)) {
        Log::Warn("navigation: agent not added: no mesh near ({}, {}, {}) or the crowd is full", position.x,
                  position.y, position.z);
        impl->freeSlots.push_back(slot);
        return {};
    }
    a.used = true;
    ++impl->count;
    return NavAgentId{(static_cast<std::uint32_t>(a.generation) << 16) |
                      static_cast<std::uint32_t>(slot + 1)};
}

bool NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* a = impl->Find(id);
    if (!a) return false;
    if (a->crowdIndex >= 0) impl->crowd->removeAgent(a->crowdIndex);
    a->used = false;
    a->crowdIndex = -1;
    a->generation = static_cast<std::uint16_t>(a->generation == 0xffff ? 1 : a->generation + 1);
    impl->freeSlots.push_back(static_cast<int>(id.value & 0xffffu) - 1);
    --impl->count;
    return true;
}

bool NavCrowd::IsValid(NavAgentId id) const {
    return impl->Find(id) != nullptr;
}
int NavCrowd::AgentCount() const {
    return impl->Live() ? impl->count : 0;
}
std::uint64_t NavCrowd::PathRequests() const {
    return impl->pathRequests;
}
int NavCrowd::AvoidingAgents() const {
    return impl->Live() ? impl->avoiding : 0;
}

bool NavCrowd::SetDestination(NavAgentId id, Vector3 target) {
    Agent* a = impl->Find(id);
    if (!a || a->crowdIndex < 0 || a->control != NavAgentControl::Crowd || !Finite(target)) return false;
    const dtCrowdAgent* ag = impl->Crowd(*a);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    // Bots ask again every frame; the same target while its path is found or being found needs no
    // new search (each request replans the whole corridor).
    if (a->goal == Goal::Moving && a->requested.x == target.x && a->requested.y == target.y &&
        a->requested.z == target.z && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        ag->targetState != DT_CROWDAGENT_TARGET_NONE)
        return true;
    // An arrived agent asked again is searched again: it then closes in on the point itself, which
    // the bots' own reach test (wider than the stopping distance only by a margin) relies on.
    // Letting it stand where it stopped left the queue at a till waiting for good.
    a->requested = target;
    a->pathKnown = false;
    return impl->Request(*a);
}

Vector3 NavCrowd::GetDestination(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    return a && a->goal != Goal::None ? a->destination : Vector3{};
}

bool NavCrowd::ResetPath(NavAgentId id) {
    Agent* a = impl->Find(id);
    if (!a) return false;
    a->goal = Goal::None;
    if (a->crowdIndex >= 0 && a->control == NavAgentControl::Crowd) {
        impl->crowd->resetMoveTarget(a->crowdIndex);
        Halt(impl->Crowd(*a));
    }
    return true;
}

bool NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    Agent* a = impl->Find(id);
    if (!a) return false;
    a->stopped = stopped;
    if (a->crowdIndex >= 0 && a->control == NavAgentControl::Crowd) {
        dtCrowdAgentParams p = impl->Params(*a);
        impl->crowd->updateAgentParameters(a->crowdIndex, &p);
        if (stopped) Halt(impl->Crowd(*a));
    }
    return true;
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    return a && a->stopped;
}

bool NavCrowd::SetSpeed(NavAgentId id, float speed) {
    Agent* a = impl->Find(id);
    if (!a || !(speed >= 0) || !std::isfinite(speed)) return false;
    a->speed = speed;
    if (a->crowdIndex >= 0) {
        dtCrowdAgentParams p = impl->Params(*a);
        impl->crowd->updateAgentParameters(a->crowdIndex, &p);
    }
    return true;
}

float NavCrowd::GetSpeed(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    return a ? a->speed : 0.0f;
}

bool NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
    Agent* a = impl->Find(id);
    if (!a || !(acceleration >= 0) || !std::isfinite(acceleration)) return false;
    a->acceleration = acceleration;
    if (a->crowdIndex >= 0) {
        dtCrowdAgentParams p = impl->Params(*a);
        impl->crowd->updateAgentParameters(a->crowdIndex, &p);
    }
    return true;
}

bool NavCrowd::SetStoppingDistance(NavAgentId id, float distance) {
    Agent* a = impl->Find(id);
    if (!a || !(distance >= 0) || !std::isfinite(distance)) return false;
    a->stoppingDistance = distance;
    return true;
}

float NavCrowd::GetStoppingDistance(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    return a ? a->stoppingDistance : 0.0f;
}

bool NavCrowd::SetEnabled(NavAgentId id, bool enabled) {
    Agent* a = impl->Find(id);
    if (!a) return false;
    if (enabled == (a->crowdIndex >= 0)) return true;
    if (!enabled) {
        a->position = GetPosition(id);
        impl->crowd->removeAgent(a->crowdIndex);
        a->crowdIndex = -1;
        a->goal = Goal::None;
        a->velocity = a->pendingMove = Vector3{};
        return true;
    }
    a->goal = Goal::None;
    return impl->Place(*a, a->position);
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    return a && a->crowdIndex >= 0;
}

bool NavCrowd::Warp(NavAgentId id, Vector3 position) {
    Agent* a = impl->Find(id);
    if (!a || !Finite(position)) return false;
    dtPolyRef ref;
    Vector3 p;
    if (!impl->Nearest(position, impl->crowd->getQueryExtents(), &ref, &p)) return false;
    a->goal = Goal::None;
    a->position = p;
    a->ref = ref;
    a->velocity = a->pendingMove = Vector3{};
    if (dtCrowdAgent* ag = impl->Crowd(*a)) {
        impl->crowd->resetMoveTarget(a->crowdIndex);
        NavGeometry::ToFloats(p, ag->npos);
        ag->corridor.reset(ref, ag->npos);
        ag->boundary.reset();
        ag->state = DT_CROWDAGENT_STATE_WALKING;
        Halt(ag);
    }
    return true;
}

bool NavCrowd::Move(NavAgentId id, Vector3 delta) {
    Agent* a = impl->Find(id);
    if (!a || a->crowdIndex < 0 || !Finite(delta)) return false;
    dtCrowdAgent* ag = impl->Crowd(*a);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const Vector3 start = NavGeometry::FromFloats(ag->npos);
    const float len = std::sqrt(delta.x * delta.x + delta.z * delta.z);
    const int steps = static_cast<int>(std::min(64.0f, std::max(1.0f, std::ceil(len / kMaxMoveStep))));
    const Vector3 step = delta / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        float target[3];
        NavGeometry::ToFloats(NavGeometry::FromFloats(ag->npos) + step, target);
        if (!ag->corridor.movePosition(target, NavMeshDetour::Query(impl->mesh),
                                       NavMeshDetour::WalkFilter(impl->mesh)))
            break;
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    if (a->control == NavAgentControl::Direct) {
        a->position = NavGeometry::FromFloats(ag->npos);
        a->ref = ag->corridor.getFirstPoly();
        a->pendingMove += a->position - start;
    }
    return true;
}

Vector3 NavCrowd::GetPosition(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    if (!a) return {};
    if (a->crowdIndex < 0) return a->position;
    const dtCrowdAgent* ag = impl->crowd->getAgent(a->crowdIndex);
    Vector3 at = NavGeometry::FromFloats(ag->npos);
    if (a->control == NavAgentControl::Crowd) at += NavGeometry::FromFloats(ag->vel) * impl->sinceStep;
    return at;
}

Vector3 NavCrowd::GetVelocity(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    if (!a || a->crowdIndex < 0) return {};
    if (a->control == NavAgentControl::Direct) return a->velocity;
    return NavGeometry::FromFloats(impl->crowd->getAgent(a->crowdIndex)->vel);
}

bool NavCrowd::PathPending(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    return a && a->crowdIndex >= 0 && a->goal == Goal::Moving &&
           IsPendingState(impl->crowd->getAgent(a->crowdIndex)->targetState);
}

bool NavCrowd::HasPath(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    if (!a || a->crowdIndex < 0) return false;
    if (a->goal == Goal::Arrived) return true;
    return a->goal == Goal::Moving &&
           (a->pathKnown || impl->crowd->getAgent(a->crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID);
}

bool NavCrowd::IsPathPartial(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    if (!a || a->crowdIndex < 0 || a->goal != Goal::Moving) return false;
    const dtCrowdAgent* ag = impl->crowd->getAgent(a->crowdIndex);
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() != ag->targetRef;
}

bool NavCrowd::HasArrived(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    return a && a->goal == Goal::Arrived;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    const Agent* a = impl->Find(id);
    if (!a || a->goal == Goal::None) return 0.0f;
    if (a->crowdIndex < 0) return 0.0f;
    const dtCrowdAgent* ag = impl->crowd->getAgent(a->crowdIndex);
    if (a->goal == Goal::Arrived) return Vector3::Distance(NavGeometry::FromFloats(ag->npos), a->pathEnd);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID && !a->pathKnown)
        return std::numeric_limits<float>::infinity();
    return impl->PathLength(ag);
}

}  // namespace Engine
