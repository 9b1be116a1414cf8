/*
 * Builds the thief and its two burst effects in code and makes the thieves controller and its
 * points available to maps. RegisterThiefKinds registers the templates and the two map kinds. For
 * a controller entry, ReadController checks the fields, BuildController sets up the component, and
 * a link added to the build context later collects the transforms of the ThiefPoint entries. The
 * thief looks up its effects and sounds while it is being built, so those have to be registered or
 * loaded by then.
 */
#include "bots/ThiefKinds.h"

#include <climits>
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "bots/BotMover.h"
#include "bots/ThiefBot.h"
#include "bots/ThievesController.h"
#include "characters/BurstEffect.h"
#include "characters/CharacterAnimationController.h"
#include "characters/CharacterLook.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/PlayerTemplate.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "progression/tutorial/TutorialFocus.h"
#include "state/DataIdentifier.h"
#include "state/map/MapKinds.h"
#include "stations/StationLooks.h"
#include "ui/world/FollowerTemplates.h"

using namespace Engine;
using Maps::BuildContext;
using Maps::Fields;
using Maps::MapEntry;
using Render::PrimitiveKind;

namespace {

// The thief's focus is shown at every theft, so its "shown" flag is never read: one identity
// serves every map.
constexpr const char* kFocusId = "0f7e1c5a9b3d4e2f8a6c0b1d2e3f4a5b";
constexpr const char* kCaughtSound = "ThiefCaught";
constexpr const char* kAlarmSound = "ThiefAlarm";

// A burglar at a glance: striped jumper, black beanie and eye mask, a sack on the back.
void BuildThiefLook(Transform* model) {
    const Color dark = Color::Hex(0x22252B);
    const Color stripe = Color::Hex(0xF5F5F5);
    CharacterLook::Outfit o;
    o.shirt = dark;
    o.skin = Color::Hex(0xE8B88A);
    o.trousers = Color::Hex(0x30343C);
    o.hairStyle = CharacterLook::Hair::Bald;
    // The rig gives the attachment points: shapes under upper, head and hatRoot belong to those
    // body parts, so their offsets are local to the part and not to the whole model.
    CharacterLook::Rig rig = CharacterLook::Build(model, o);
    for (float y : {0.98f, 1.12f, 1.26f})
        StationLooks::Shape(rig.upper, "Stripe", PrimitiveKind::Cylinder, stripe, {0, y, 0},
                            {0.54f, 0.06f, 0.38f});
    // The eye mask across the face, eyes peeping through it.
    StationLooks::Shape(rig.head, "Mask", PrimitiveKind::Cylinder, dark, {0, 0.07f, 0},
                        {0.475f, 0.1f, 0.475f});
    StationLooks::Shape(rig.head, "PeepL", PrimitiveKind::Sphere, stripe, {-0.085f, 0.07f, 0.225f},
                        {0.07f, 0.055f, 0.04f});
    StationLooks::Shape(rig.head, "PeepR", PrimitiveKind::Sphere, stripe, {0.085f, 0.07f, 0.225f},
                        {0.07f, 0.055f, 0.04f});
    StationLooks::Shape(rig.hatRoot, "Beanie", PrimitiveKind::Sphere, dark, {0, -0.02f, 0},
                        {0.5f, 0.3f, 0.5f});
    StationLooks::Shape(rig.upper, "Sack", PrimitiveKind::Sphere, Color::Hex(0xE3C16F), {0, 1.15f, -0.36f},
                        {0.56f, 0.6f, 0.4f}, true);
    StationLooks::Shape(rig.upper, "Knot", PrimitiveKind::Cylinder, Color::Hex(0x8D6E4A), {0, 1.45f, -0.34f},
                        {0.14f, 0.08f, 0.14f});
}

void BuildThief(GameObject& root) {
    root.SetTag("Thief");
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    agent->SetStoppingDistance(0.3f);
    // Only a starting value: SetStealDesk draws a new speed between minSpeed and maxSpeed for each
    // theft.
    agent->SetSpeed(7.0f);
    root.AddComponent<BotMover>();
    // What the player's net touches.
    root.AddComponent<CapsuleCollider>(0.45f, 1.8f, 1, Vector3{0, 0.9f, 0}, false);
    auto* thief = root.AddComponent<ThiefBot>();
    Transform* t = root.transform();

    // The look sits on a child so that its scale leaves the collider, the agent and the bubble and
    // marker points at their own size. The money bag hangs below it and does scale: its local
    // height of 1.42 becomes 1.42 * 1.15 = 1.633 above the root.
    GameObject* model = GameObject::Create("Model", t);
    // A little larger than the customers, so it stands out among them on a phone.
    model->transform()->SetLocalScale({1.15f, 1.15f, 1.15f});
    model->AddComponent<Animator>(PlayerTemplate::CharacterClips());
    thief->animationController = model->AddComponent<CharacterAnimationController>();
    BuildThiefLook(model->transform());

    // The stolen money rides on the sack.
    GameObject* bag = GameObject::Create("StolenMoney", model->transform());
    bag->transform()->SetLocalPosition({0, 1.42f, -0.36f});
    auto* collector = bag->AddComponent<DynamicPositionsCollector>();
    collector->rootPosition = GameObject::Create("Root", bag->transform())->transform();
    collector->objectDistance = 0.12f;
    collector->stackDistance = 0.3f;
    // Both limits follow kStealAmount, so the whole haul fits in a single stack. StealingState
    // hands over all the popped pieces in one go, so a lower limit here would not match what it
    // takes.
    collector->maxObjectCanCollect = ThiefBot::kStealAmount;
    collector->maxObjectInStack = ThiefBot::kStealAmount;
    thief->stackCollector = collector;

    // Makes a named empty child of the thief's root, which moves with the thief but is not
    // affected by the model's scale.
    auto point = [t](const char* name, Vector3 at) {
        Transform* p = GameObject::Create(name, t)->transform();
        p->SetLocalPosition(at);
        return p;
    };
    thief->emojiFollowTarget = point("BubbleAt", {0, 2.3f, 0});
    thief->emojiTemplate = FollowerTemplates::EmojiBubble();
    thief->markerFollowTarget = point("MarkerAt", {0, 1.0f, 0});
    thief->markerTemplate = FollowerTemplates::ThiefMarker();

    GameObject* focusObject = GameObject::Create("Focus", t);
    focusObject->AddComponent<DataIdentifier>()->UniqueID = kFocusId;
    auto* focus = focusObject->AddComponent<TutorialFocus>();
    focus->showPointer = false;  // shown at every theft and never hidden: the marker points instead
    focus->focusCamera = true;
    focus->timeFocus = 0.6f;
    focus->cameraFollowTarget = t;
    thief->tutorialFocus = focus;

    // Find gives null for a name that is not registered; SpawnEffect then plays nothing, and the
    // thief still works.
    thief->disapearEffect = Templates::Find(ThiefTemplates::kPuff);
    thief->caughtEffect = Templates::Find(ThiefTemplates::kStars);
    // Clips are looked up once, at build time. Without an audio manager they stay null, and
    // PlayCaughtEffect and PlayAlarm skip the sound.
    if (AudioManager* audio = AudioManager::Ins()) {
        thief->caughtSound = audio->FindClip(kCaughtSound);
        thief->alarmSound = audio->FindClip(kAlarmSound);
    }
}

// `count` parts of `kind` on a ring, springing from near the centre out to `reach`.
void BuildBurst(GameObject& root, PrimitiveKind kind, Color color, int count, float reach, float height,
                float partSize, float time) {
    auto* effect = root.AddComponent<BurstEffect>();
    effect->time = time;
    for (int i = 0; i < count; ++i) {
        // Spreads the parts evenly over a full turn: with a count of 9 they stand 40 degrees
        // apart. A count of 0 never gets here, so nothing is divided by zero.
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        // Neighbouring parts start at three heights in turn; a height of 0.8 gives 0.8, 1.05, 1.3
        // and then 0.8 again.
        const float y = height + 0.25f * static_cast<float>(i % 3);
        const Vector3 dir{std::cos(a), 0, std::sin(a)};
        MeshRenderer* r =
            StationLooks::Shape(root.transform(), "Part", kind, color, {}, {partSize, partSize, partSize});
        r->unlit = true;
        // Each part goes from 0.2 off the axis out to `reach`, rising 0.5 on the way. With height
        // 0.8 and reach 1.4, part 0 runs from (0.2, 0.8, 0) to (1.4, 1.3, 0).
        effect->parts.push_back({r->transform(), Vector3{dir.x * 0.2f, y, dir.z * 0.2f},
                                 Vector3{dir.x * reach, y + 0.5f, dir.z * reach}, 1.0f});
    }
}

// Reads the fields only to have them checked and drops the values. The names, limits and defaults
// must stay the same as in BuildController, or a map would be checked against other rules than it
// is built with.
void ReadController(const Fields& p) {
    p.AllowOnly({"coinUsedToAppear", "spawnDelayTime"});
    p.Int("coinUsedToAppear", 0, INT_MAX, 0);
    p.Float("spawnDelayTime", 1.0f, 3600.0f, 90.0f);
}

void BuildController(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    go.AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    auto* c = go.AddComponent<ThievesController>();
    c->coinUsedToAppear = p.Int("coinUsedToAppear", 0, INT_MAX, 0);
    c->spawnDelayTime = p.Float("spawnDelayTime", 1.0f, 3600.0f, 90.0f);
    c->thiefTemplate = ThiefTemplates::Register();
    Ref<ThievesController> controller(c);
    // Left for a later pass, because a point listed after the controller may have no object yet.
    // The context is captured by reference, so it must outlive the link; the controller is held by
    // a Ref, so one that has gone by then is skipped.
    ctx.links.push_back([&ctx, controller] {
        ThievesController* tc = controller.Get();
        if (!tc) return;
        for (const MapEntry& entry : ctx.map.entries) {
            if (entry.kind != "ThiefPoint") continue;
            // An entry without a built object is passed over, as at() would throw for a missing
            // name. The positions keep the order of the map's entries.
            if (GameObject* obj = ctx.objects.count(entry.name) ? ctx.objects.at(entry.name) : nullptr)
                tc->positions.emplace_back(obj->transform());
        }
    });
}

}  // namespace

const Template* ThiefTemplates::Register() {
    // Makes repeated calls harmless: RegisterThiefKinds and BuildController both come here, and
    // once the thief is registered they get the existing template back.
    if (const Template* t = Templates::Find(kThief)) return t;
    // The effects first: the thief finds them when it is built.
    Templates::Register({kPuff, [](GameObject& root) {
                             BuildBurst(root, PrimitiveKind::Sphere, Color::Hex(0xCFD8DC, 0.9f), 7, 0.9f,
                                        0.4f, 0.6f, 0.6f);
                         }});
    Templates::Register({kStars, [](GameObject& root) {
                             BuildBurst(root, PrimitiveKind::Sphere, Color::Hex(0xFFD54F), 9, 1.4f, 0.8f,
                                        0.28f, 0.7f);
                         }});
    return Templates::Register({kThief, BuildThief});
}

void RegisterThiefKinds() {
    ThiefTemplates::Register();
    Maps::MapKinds::Register({"ThievesController",
                              [](const MapEntry&, const Fields& p) { ReadController(p); }, BuildController,
                              true});
    // A point needs no component, so its build step is empty: the link made in BuildController
    // uses just the transform of its object. The empty list means the entry may carry no fields of
    // its own.
    Maps::MapKinds::Register({"ThiefPoint", [](const MapEntry&, const Fields& p) { p.AllowOnly({}); },
                              [](const MapEntry&, const Fields&, GameObject&, BuildContext&) {}, false});
}
