#include "platform/nav/NavMeshSurface.h"

#include <algorithm>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavRegistry.h"

namespace Engine {

namespace NavRegistry {
namespace {

struct Lists {
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    std::weak_ptr<int> hookToken;
};

Lists& L() {
    static Lists lists;
    return lists;
}

template <typename T>
void AddUnique(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <typename T>
void Erase(std::vector<T*>& v, T* p) {
    // Order is kept: the active surface is the last one enabled, agents step in enable order.
    if (auto it = std::find(v.begin(), v.end(), p); it != v.end()) v.erase(it);
}

}  // namespace

void Add(NavMeshSurface* s) {
    AddUnique(L().surfaces, s);
}
void Remove(NavMeshSurface* s) {
    Erase(L().surfaces, s);
}
void Add(NavMeshAgent* a) {
    AddUnique(L().agents, a);
}
void Remove(NavMeshAgent* a) {
    Erase(L().agents, a);
}
void Add(NavMeshObstacle* o) {
    AddUnique(L().obstacles, o);
}
void Remove(NavMeshObstacle* o) {
    Erase(L().obstacles, o);
}
const std::vector<NavMeshSurface*>& Surfaces() {
    return L().surfaces;
}
const std::vector<NavMeshAgent*>& Agents() {
    return L().agents;
}
const std::vector<NavMeshObstacle*>& Obstacles() {
    return L().obstacles;
}

// The hook owns a token; Runtime::Reset drops every hook and with it the token, which is how a
// reset is noticed and the phase put back.
void EnsureInstalled() {
    Lists& l = L();
    if (!l.hookToken.expired()) return;
    auto token = std::make_shared<int>(0);
    l.hookToken = token;
    Runtime::Get().AddHook(FramePhase::Navigation,
                           [token] { NavMeshSurface::StepActive(Time::deltaTime()); });
}

}  // namespace NavRegistry

bool NavMeshSurface::BuildFromInput(const NavMeshBuildInput& input) {
    const bool ok = world.Build(input, settings);
    if (!ok) {
        Log::Error("navigation: the map's mesh could not be built: {}", world.LastError());
        return false;
    }
    CutInObstacles();
    return true;
}

// Obstacles standing at map load are part of the map as the player first sees it: no frame
// walks on a mesh still waiting for their tiles.
void NavMeshSurface::CutInObstacles() {
    if (!IsBuilt() || Active() != this) return;
    const auto& obstacles = NavRegistry::Obstacles();
    for (size_t i = 0; i < obstacles.size(); ++i) obstacles[i]->Sync(*this);
    world.Mesh().FlushTiles();
}

void NavMeshSurface::Start() {
    CutInObstacles();
}

NavMeshSurface* NavMeshSurface::Active() {
    const auto& s = NavRegistry::Surfaces();
    return s.empty() ? nullptr : s.back();
}

void NavMeshSurface::StepActive(float dt) {
    NavMeshSurface* s = Active();
    if (!s || !s->IsBuilt()) return;
    // Index loops: nothing here calls game code, but the lists are the registry's own.
    const auto& obstacles = NavRegistry::Obstacles();
    for (size_t i = 0; i < obstacles.size(); ++i) obstacles[i]->Sync(*s);
    const auto& agents = NavRegistry::Agents();
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->BeforeStep(*s);
    s->world.Update(dt);
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->AfterStep(dt);
}

void NavMeshSurface::OnEnable() {
    NavRegistry::Add(this);
    NavRegistry::EnsureInstalled();
}

void NavMeshSurface::OnDisable() {
    NavRegistry::Remove(this);
}

NavMeshSurface::~NavMeshSurface() {
    NavRegistry::Remove(this);
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavHit* hit) {
    NavMeshSurface* s = NavMeshSurface::Active();
    return s && s->World().SamplePosition(point, maxDistance, hit);
}

}  // namespace Engine
