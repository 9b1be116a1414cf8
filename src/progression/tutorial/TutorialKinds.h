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
    std::string text;     // one short line on the HUD while the step is on
    std::string after;    // the entry whose step this one follows in the first minutes' chain
};

// Reads params.tutorial when there is one; `allowTarget` admits its "target" field.
FocusParams ReadFocus(const Maps::Fields& params, bool allowTarget, const char* key = "tutorial");
// A tutorial's "target" and "after" name entries of the map (a Kind's checkLinks); `keys` are the
// params holding tutorials.
void CheckFocusTarget(const Maps::MapEntry& entry, const Maps::Fields& params,
                      const Maps::MapDefinition& map);
void CheckFocusLinks(const Maps::MapEntry& entry, const Maps::Fields& params, const Maps::MapDefinition& map,
                     std::initializer_list<const char*> keys);
// A focus on a child of `owner`, saved under an identity derived from the entry's, pointing at
// `target` (the owner when null). The pointer and camera targets are children of `target`.
// `part` tells the entry's foci apart: it names the focus's object and goes into its identity.
TutorialFocus* BuildFocus(const Maps::MapEntry& entry, const FocusParams& authored, Engine::Transform* owner,
                          Engine::Transform* target = nullptr, const char* part = "tutorial");

// `later` shows only after `earlier` has been shown and has stopped pointing; with `atOnce` it
// shows the moment `earlier` steps down, else at its owner's own moment.
void Chain(TutorialFocus* earlier, TutorialFocus* later, bool atOnce);
// Chains `focus` after the main tutorial of the entry named by `authored.after`, once every entry
// and its foci are built; nothing without an "after".
void ChainAfter(Maps::BuildContext& ctx, const Maps::MapEntry& entry, const FocusParams& authored,
                TutorialFocus* focus, bool atOnce = false);

// Registers the kind "MovingTutorial".
void Register();

}  // namespace TutorialKinds
