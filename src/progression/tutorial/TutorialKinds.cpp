/*
 * Turns the tutorial fields of map entries into scene objects in two passes. The checking
 * functions read the fields and refuse bad values and names that match no suitable entry; the
 * building functions create a focus under its owner and tie foci into an order. Ties between
 * entries are deferred through the build context, because the focus of the other entry may not
 * exist yet. The moving-hand kind follows the same split, with one reader serving both its check
 * and its build.
 */
#include "progression/tutorial/TutorialKinds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/tutorial/MovingTutorial.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/DataIdentifier.h"
#include "state/map/MapKinds.h"
#include "ui/world/FollowerTemplates.h"

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;
using Maps::Fields;
using Maps::MapEntry;

namespace TutorialKinds {

void CheckFocusTarget(const MapEntry& entry, const Fields& params, const Maps::MapDefinition& map) {
    FocusParams focus = ReadFocus(params, true);
    if (!focus.target.empty() && !map.Find(focus.target))
        params.Object("tutorial").Fail("target", "no entry is named \"" + focus.target + "\"");
    CheckFocusLinks(entry, params, map, {"tutorial", "pickup"});
}

void CheckFocusLinks(const MapEntry& entry, const Fields& params, const Maps::MapDefinition& map,
                     std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // Only the main key may carry a target, so a pickup tutorial with one is refused.
        FocusParams focus = ReadFocus(params, std::string_view(key) == "tutorial", key);
        if (focus.after.empty()) continue;
        const MapEntry* before = map.Find(focus.after);
        // The entry named must hold a tutorial under the main key, since ChainAfter looks for that
        // focus alone, and an entry cannot follow itself. An entry with just a pickup tutorial is
        // refused.
        if (!before)
            params.Object(key).Fail("after", "no entry is named \"" + focus.after + "\"");
        else if (!before->params.contains("tutorial") || before == &entry)
            params.Object(key).Fail("after", "\"" + focus.after + "\" has no tutorial of its own to follow");
    }
}

FocusParams ReadFocus(const Fields& params, bool allowTarget, const char* key) {
    FocusParams s;
    // Without the key the defaults come back with present false. An empty object gives the same
    // values with present true, which is how a caller can tell the two apart.
    if (!params.Has(key)) return s;
    Fields t = params.Object(key);
    if (allowTarget)
        t.AllowOnly({"pointer", "camera", "autoShow", "time", "height", "target", "text", "after"});
    else
        t.AllowOnly({"pointer", "camera", "autoShow", "time", "height", "text", "after"});
    s.present = true;
    s.pointer = t.Bool("pointer", true);
    s.camera = t.Bool("camera", true);
    s.autoShow = t.Bool("autoShow", false);
    s.time = t.Float("time", 0, 30, 0.5f);
    s.height = t.Float("height", 0, 10, 2.2f);
    if (allowTarget && t.Has("target")) s.target = t.String("target");
    if (t.Has("text")) s.text = t.String("text");
    if (t.Has("after")) s.after = t.String("after");
    return s;
}

TutorialFocus* BuildFocus(const MapEntry& entry, const FocusParams& authored, Transform* owner,
                          Transform* target, const char* part) {
    if (!target) target = owner;
    const bool main = std::string_view(part) == "tutorial";
    // ChainAfter finds the main focus by the child name Tutorial, so the name must stay the same
    // in both places. The part pickup gives pickupTutorial.
    GameObject* go = GameObject::Create(main ? "Tutorial" : std::string(part) + "Tutorial", owner);
    go->AddComponent<DataIdentifier>()->UniqueID = DerivedStationId(entry.uniqueId, part);
    auto* focus = go->AddComponent<TutorialFocus>();
    focus->autoShow = authored.autoShow;
    focus->showPointer = authored.pointer;
    focus->focusCamera = authored.camera;
    focus->timeFocus = authored.time;
    focus->tutorialPointerTemplate = FollowerTemplates::TutorialPointer();
    GameObject* pointerAt = GameObject::Create("TutorialPointerAt", target);
    pointerAt->transform()->SetLocalPosition({0, authored.height, 0});
    focus->tutorialPointerFollowTarget = pointerAt->transform();
    focus->cameraFollowTarget = target;
    focus->caption = authored.text;
    return focus;
}

void Chain(TutorialFocus* earlier, TutorialFocus* later, bool atOnce) {
    if (!earlier || !later) return;
    earlier->next = later;
    later->after = earlier;
    later->showAfterPrevious = atOnce;
}

void ChainAfter(Maps::BuildContext& ctx, const MapEntry& entry, const FocusParams& authored,
                TutorialFocus* focus, bool atOnce) {
    if (authored.after.empty() || !focus) return;
    // The links run after this call has returned, so the entry and ctx must outlive them. The
    // after text is copied, as authored need not live that long.
    const MapEntry* self = &entry;
    Engine::Ref<TutorialFocus> later(focus);
    // A link that adds the real one, so it runs after every entry's own links have built its foci.
    ctx.links.push_back([&ctx, self, after = authored.after, later, atOnce] {
        // This appends to ctx.links while a link is running, so the code that runs them must also
        // reach links added on the way.
        ctx.links.push_back([&ctx, self, after, later, atOnce] {
            GameObject* before = ctx.Object(after, *self, "tutorial.after");
            Transform* at = before->transform()->Find("Tutorial");
            TutorialFocus* earlier = at ? at->gameObject()->GetComponent<TutorialFocus>() : nullptr;
            if (!earlier)
                throw Maps::MapError(self->where + ": params: tutorial.after: \"" + after +
                                     "\" has no tutorial of its own to follow");
            Chain(earlier, later.Get(), atOnce);
        });
    });
}

namespace {

struct HandParams {
    std::vector<Vector3> path;
    float time = 2.0f;
};

HandParams ReadHand(const Fields& p) {
    p.AllowOnly({"path", "time"});
    HandParams h;
    // The choice yields a temporary copy, whose life the const reference extends to the end of the
    // function. A missing path becomes a null value, which the array test below refuses.
    const nlohmann::json& path = p.Json().contains("path") ? p.Json()["path"] : nlohmann::json();
    if (!path.is_array() || path.size() < 2 || path.size() > 16)
        p.Fail("path", "must be a list of 2 to 16 points [x, y, z]");
    for (size_t i = 0; i < path.size(); ++i) {
        const nlohmann::json& pt = path[i];
        bool ok = pt.is_array() && pt.size() == 3;
        // The loop stops at the first coordinate that is not a number. The push below indexes all
        // three without testing again, so it relies on Fail not returning.
        for (size_t k = 0; ok && k < 3; ++k) ok = pt[k].is_number();
        if (!ok) p.Fail("path", "point " + std::to_string(i) + " must be [x, y, z]");
        h.path.push_back({pt[0].get<float>(), pt[1].get<float>(), pt[2].get<float>()});
    }
    h.time = p.Float("time", 0.2f, 60, 2.0f);
    return h;
}

void BuildHand(const MapEntry& e, const Fields& p, GameObject& go, Maps::BuildContext&) {
    HandParams h = ReadHand(p);
    // With an identity the hand remembers that this save has moved.
    if (!e.uniqueId.empty()) go.AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    auto* tutorial = go.AddComponent<MovingTutorial>();
    tutorial->time = h.time;
    tutorial->handTemplate = FollowerTemplates::TutorialHand();
    GameObject* path = GameObject::Create("Path", go.transform());
    // The order of the children in paths is the order of the points in the map, and the points are
    // local to the entry's object.
    for (const Vector3& point : h.path) {
        GameObject* at = GameObject::Create("Point", path->transform());
        at->transform()->SetLocalPosition(point);
        tutorial->paths.emplace_back(at->transform());
    }
    tutorial->hand = GameObject::Create("Hand", go.transform())->transform();
}

}  // namespace

void Register() {
    Maps::MapKinds::Register(
        {"MovingTutorial", [](const MapEntry&, const Fields& p) { ReadHand(p); }, BuildHand, false});
}

}  // namespace TutorialKinds
