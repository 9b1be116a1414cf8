#pragma once
// The navigation of one loaded map as a scene component: it owns the map's NavWorld, which the
// map loader builds from the floor and static obstacles it reads (BuildFromInput). Agents and
// obstacles use the active surface, the one enabled last, so while a new map replaces the old
// one for a frame the newcomers already walk on the new mesh.
//
// The frame loop's navigation phase (after tweens, before LateUpdate) steps the active surface:
// obstacle switches, agents placed or moved by game code, the crowd, then every agent's position
// and facing written back to its transform. The phase joins the frame loop by itself when the
// first surface is enabled, and again after a Runtime::Reset.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavWorld.h"

namespace Engine {

class NavMeshSurface : public Behaviour {
public:
    // Authored: how the mesh is cut and how many agents and obstacles it takes.
    NavSettings settings;

    // Builds (or rebuilds) the mesh; every agent and obstacle re-joins it, and obstacles already
    // enabled are cut in before this returns. False, with the reason logged and in LastError(),
    // when the input cannot be built; the surface is then empty.
    bool BuildFromInput(const NavMeshBuildInput& input);
    bool IsBuilt() const { return world.IsBuilt(); }
    const std::string& LastError() const { return world.LastError(); }
    NavWorld& World() { return world; }
    const NavWorld& World() const { return world; }
    // Goes up with every build, so agents and obstacles see that their ids went stale.
    std::uint32_t BuildCount() const { return world.Mesh().BuildCount(); }

    // The surface agents use now: the last one enabled that is still enabled; null when none.
    static NavMeshSurface* Active();
    // One navigation step of the active surface (the frame loop calls it).
    static void StepActive(float dt);

    // A surface built while its map was still inactive cuts in the obstacles that came up with
    // the map before anything walks.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshSurface() override;

private:
    void CutInObstacles();

    NavWorld world;
};

}  // namespace Engine
