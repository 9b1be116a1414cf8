#pragma once
// Tutorials in map files. A zone, desk or creator entry may carry a "tutorial" object in its
// params (see docs/map-format.md); the kind "MovingTutorial" places the "drag to move" hand.
#include <string>

#include "platform/core/Math.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"

class TutorialFocus;
namespace Engine {
class Transform;
}

namespace TutorialKinds {

struct FocusParams {
    bool present = false;
    bool pointer = true;
    bool camera = true;
    bool autoShow = false;
    float time = 0.5f;    // timeFocus
    float height = 2.2f;  // the pointer's point above the target
    std::string target;   // an entry to point at instead of the owner (creators only)
};

// Reads params.tutorial when there is one; `allowTarget` admits its "target" field.
FocusParams ReadFocus(const Maps::Fields& params, bool allowTarget);
// A tutorial's "target" names an entry of the map (a Kind's checkLinks).
void CheckFocusTarget(const Maps::MapEntry& entry, const Maps::Fields& params,
                      const Maps::MapDefinition& map);
// A focus on a child of `owner`, saved under an identity derived from the entry's, pointing at
// `target` (the owner when null). The pointer and camera targets are children of `target`.
TutorialFocus* BuildFocus(const Maps::MapEntry& entry, const FocusParams& authored, Engine::Transform* owner,
                          Engine::Transform* target = nullptr);

// Registers the kind "MovingTutorial".
void Register();

}  // namespace TutorialKinds
