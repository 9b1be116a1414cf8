#pragma once
// Trigger detection over every enabled collider on an active object.
//
// Once per physics step (inside each fixed step, after FixedUpdate) the overlapping pairs are
// found and, for every pair where at least one collider is a trigger, reported to every
// behaviour on both objects, disabled behaviours included (the object must be active):
//   OnTriggerEnter(other)  on the first step the two overlap,
//   OnTriggerStay(other)   on every following step they still overlap,
//   OnTriggerExit(other)   on the first step they no longer do.
// No rigidbody is needed on either side. Two colliders on the same object never pair.
//
// Order: within a step all exits are delivered first, then enters, then stays; within each
// group pairs go in the order of (lower instance id, higher instance id) of their colliders,
// and within a pair the lower-id collider's object hears first. So a run is reproducible.
//
// An overlap that ends because a collider is disabled, its object deactivated, or destroyed
// reports its exit at once, inside the call that takes the collider out (for Destroy that is at
// the end of the frame, when destruction takes effect), while the leaving collider is still a
// valid object: the survivor gets exactly one exit and never a stay afterwards. The leaving side
// hears its exit too if its own object is still active (only its collider was disabled);
// a deactivated or destroyed object is not called. Re-enabling a collider inside a volume
// reports a fresh enter at the next step.
//
// Installation: the step joins the frame loop by itself when the first collider is enabled,
// and again after a Runtime::Reset (which clears every hook); nothing needs to be called.
#include <vector>

#include "platform/physics/Collider.h"

namespace Engine {

class Physics {
public:
    // Runs one trigger step now. The frame loop calls it in each fixed step.
    static void Simulate();

    // Colliders overlapping a sphere now (from the transforms as they are), ordered by instance
    // id. Returns how many were found; `results` is replaced.
    static int OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& results,
                             bool includeTriggers = true);

    // Edge length of the broad phase's grid cells (x and z), in world units. Larger cells mean
    // fewer cells per collider but more pairs per cell; the default suits character-sized
    // colliders among station-sized trigger volumes.
    static void SetCellSize(float size);
    static float CellSize();

    struct Stats {
        int colliders = 0;       // taking part
        int candidatePairs = 0;  // pairs whose bounds overlap, at least one a trigger
        int overlaps = 0;        // pairs whose shapes overlap
    };
    static Stats LastStepStats();
    // Number of colliders now taking part.
    static int ColliderCount();

private:
    friend class Collider;
    static void Register(Collider* c);
    static void Unregister(Collider* c, bool report);
};

}  // namespace Engine
