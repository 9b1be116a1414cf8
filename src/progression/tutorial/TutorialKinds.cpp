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

void CheckFocusTarget(const MapEntry&, const Fields& params, const Maps::MapDefinition& map) {
    FocusParams focus = ReadFocus(params, true);
    if (!focus.target.empty() && !map.Find(focus.target))
        params.Object("tutorial").Fail("target", "no entry is named \"" + focus.target + "\"");
}

FocusParams ReadFocus(const Fields& params, bool allowTarget) {
    FocusParams s;
    if (!params.Has("tutorial")) return s;
    Fields t = params.Object("tutorial");
    if (allowTarget)
        t.AllowOnly({"pointer", "camera", "autoShow", "time", "height", "target"});
    else
        t.AllowOnly({"pointer", "camera", "autoShow", "time", "height"});
    s.present = true;
    s.pointer = t.Bool("pointer", true);
    s.camera = t.Bool("camera", true);
    s.autoShow = t.Bool("autoShow", false);
    s.time = t.Float("time", 0, 30, 0.5f);
    s.height = t.Float("height", 0, 10, 2.2f);
    if (allowTarget && t.Has("target")) s.target = t.String("target");
    return s;
}

TutorialFocus* BuildFocus(const MapEntry& entry, const FocusParams& authored, Transform* owner,
                          Transform* target) {
    if (!target) target = owner;
    GameObject* go = GameObject::Create("Tutorial", owner);
    go->AddComponent<DataIdentifier>()->UniqueID = DerivedStationId(entry.uniqueId, "tutorial");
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
    return focus;
}

namespace {

struct HandParams {
    std::vector<Vector3> path;
    float time = 2.0f;
};

HandParams ReadHand(const Fields& p) {
    p.AllowOnly({"path", "time"});
    HandParams h;
    const nlohmann::json& path = p.Json().contains("path") ? p.Json()["path"] : nlohmann::json();
    if (!path.is_array() || path.size() < 2 || path.size() > 16)
        p.Fail("path", "must be a list of 2 to 16 points [x, y, z]");
    for (size_t i = 0; i < path.size(); ++i) {
        const nlohmann::json& pt = path[i];
        bool ok = pt.is_array() && pt.size() == 3;
        for (size_t k = 0; ok && k < 3; ++k) ok = pt[k].is_number();
        if (!ok) p.Fail("path", "point " + std::to_string(i) + " must be [x, y, z]");
        h.path.push_back({pt[0].get<float>(), pt[1].get<float>(), pt[2].get<float>()});
    }
    h.time = p.Float("time", 0.2f, 60, 2.0f);
    return h;
}

void BuildHand(const MapEntry&, const Fields& p, GameObject& go, Maps::BuildContext&) {
    HandParams h = ReadHand(p);
    auto* tutorial = go.AddComponent<MovingTutorial>();
    tutorial->time = h.time;
    tutorial->handTemplate = FollowerTemplates::TutorialHand();
    GameObject* path = GameObject::Create("Path", go.transform());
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
