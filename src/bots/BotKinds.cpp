/*
 * Registers the map entry kinds for customers, cashiers, worker groups and workers, and builds the
 * game objects behind them. For each kind a reading function validates the parameters, a check may
 * compare the entry with the rest of the map, and a builder assembles the components. A builder
 * that needs another entry's object queues a callback in the build context's links instead of
 * looking for it at once, so the order of entries in the map does not matter. Customers are made
 * from templates: one for the bot and one for each body it can wear.
 */
#include "bots/BotKinds.h"

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "bots/BotMover.h"
#include "bots/CashierBot.h"
#include "bots/CustomerBot.h"
#include "bots/CustomerManager.h"
#include "bots/WorkerBot.h"
#include "bots/WorkerManager.h"
#include "characters/CharacterAnimationController.h"
#include "characters/CharacterLook.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/FixedPositionsCollector.h"
#include "characters/PlayerSkinController.h"
#include "characters/RandomSkin.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "state/DataIdentifier.h"
#include "state/map/MapKinds.h"
#include "stations/CashierDesk.h"
#include "stations/StationLooks.h"
#include "stations/StoreShelf.h"
#include "stations/WorkPlace.h"
#include "ui/world/FollowerTemplates.h"

using namespace Engine;
using Maps::BuildContext;
using Maps::Fields;
using Maps::MapEntry;
using Maps::MapError;
using Render::PrimitiveKind;

namespace {

// Built on the first call and shared by every body afterwards; it is const, so one body cannot
// change the clips of another. The transitions tie StateType 0 to Idle and 1 to Run.
std::shared_ptr<const AnimatorController> BodyController() {
    static std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddClip("Idle", 1.0f, true);
        c->AddClip("Run", 0.6f, true);
        for (auto [state, clip] : {std::pair{0, "Idle"}, {1, "Run"}})
            c->AddTransition("OnChangeState", clip, {{"StateType", state}});
        return c;
    }();
    return controller;
}

// The customers' bodies: shirt, skin, trousers and hair, height and girth.
struct Build {
    uint32_t shirt, skin, trousers, hair;
    CharacterLook::Hair hairStyle;
    float height, girth;
};
// The order matters: the index is the body number, and the shirt lists in DressCustomer follow the
// same order, each starting with the shirt colour given here.
constexpr Build kBodies[BotTemplates::kBodyCount] = {
    {0x42A5F5, 0xF1C27D, 0x455A64, 0x3E2723, CharacterLook::Hair::Short, 1.0f, 1.0f},
    {0xEF5350, 0xC68642, 0x5D4037, 0x212121, CharacterLook::Hair::Long, 0.95f, 0.9f},
    {0x66BB6A, 0xE0AC69, 0x37474F, 0xBCAAA4, CharacterLook::Hair::Bald, 1.05f, 1.15f},
    {0xAB47BC, 0x8D5524, 0x263238, 0xF9A825, CharacterLook::Hair::Long, 1.0f, 1.0f},
};

// The staff uniform: a shirt and a cap that no customer wears.
constexpr Build kStaff{0xFFB300, 0xF1C27D, 0x3E4A61, 0x4E342E, CharacterLook::Hair::Short, 1.0f, 1.0f};
constexpr uint32_t kStaffCap = 0x1A237E;

// Puts the animation components on the same object that carries the body. The rig is returned so
// that callers can attach hats, caps and badges to its parts.
CharacterLook::Rig BuildBody(GameObject& root, const Build& b) {
    root.AddComponent<Animator>(BodyController());
    root.AddComponent<CharacterAnimationController>();
    CharacterLook::Outfit o;
    o.shirt = Color::Hex(b.shirt);
    o.skin = Color::Hex(b.skin);
    o.trousers = Color::Hex(b.trousers);
    o.hair = Color::Hex(b.hair);
    o.hairStyle = b.hairStyle;
    o.height = b.height;
    o.girth = b.girth;
    return CharacterLook::Build(root.transform(), o);
}

// A free stack held in front of the chest, used for both customer carriers and for workers of the
// "stack" type. Capacity and stack height are separate limits: 16 objects at 4 to a stack make
// four full stacks.
DynamicPositionsCollector* Carrier(Transform* parent, const char* name, int capacity) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({0, 1.02f, 0.58f});
    auto* c = go->AddComponent<DynamicPositionsCollector>();
    c->rootPosition = GameObject::Create("Root", go->transform())->transform();
    c->objectDistance = 0.3f;
    c->stackDistance = 0.35f;
    c->maxObjectCanCollect = capacity;
    c->maxObjectInStack = 4;
    return c;
}

// The list is taken by value because the template runs this for each customer: the template keeps
// its own list, and this copy can be moved into the bot.
void BuildCustomer(GameObject& root, std::vector<const Template*> bodies) {
    auto* agent = root.AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    agent->SetStoppingDistance(0.3f);
    root.AddComponent<BotMover>()->baseMovementSpeed = 3.5f;
    // A body that doors and other volumes notice.
    root.AddComponent<CapsuleCollider>(0.35f, 1.8f, 1, Vector3{0, 0.9f, 0}, false);
    auto* c = root.AddComponent<CustomerBot>();
    Transform* t = root.transform();
    auto child = [t](const char* name, Vector3 at) {
        Transform* p = GameObject::Create(name, t)->transform();
        p->SetLocalPosition(at);
        return p;
    };
    c->smallCollector = Carrier(t, "SmallCarrier", CustomerBot::kSmallCarrierMax);
    c->bigCollector = Carrier(t, "BigCarrier", 16);
    c->packagingBoxPosition = child("BoxHold", {0, 1.0f, 0.6f});
    c->cashPosition = child("Cash", {0, 1.0f, 0});
    c->requirementFollowTarget = child("BubbleAt", {0, 2.1f, 0});
    // The emoji and the order bubble share one anchor above the head, so moving it moves both.
    c->emojiFollowTarget = c->requirementFollowTarget;
    // Looked up when a customer is built, not when its template is registered, so the bubble's
    // template has to exist only by then.
    c->uiRequirementTemplate = Templates::Find(FollowerTemplates::kOrderBubble);
    c->emojiTemplate = FollowerTemplates::EmojiBubble();
    // No body is built here: the model parent starts empty, and the bot receives the body
    // templates to fill it from.
    c->modelParent = child("Model", {});
    c->models = std::move(bodies);
}

struct ManagerParams {
    float timeDelay = 3.0f;
    std::vector<int> thresholds{0};
};
// Used both to validate the entry and to build it, so the two cannot disagree on limits or
// defaults. Without "thresholds" the list is a single 0; when the key is given, its list must not
// be empty.
ManagerParams ReadManager(const Fields& p) {
    p.AllowOnly({"timeDelay", "thresholds"});
    ManagerParams m;
    m.timeDelay = p.Float("timeDelay", 0.1f, 600.0f, 3.0f);
    if (p.Has("thresholds")) {
        m.thresholds = p.Ints("thresholds", 0, INT_MAX);
        // The customer limit is read from this list; an empty one would allow no customer ever.
        if (m.thresholds.empty()) p.Fail("thresholds", "must list at least one amount of coins");
    }
    return m;
}

void BuildManager(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    ManagerParams params = ReadManager(p);
    go.AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    auto* m = go.AddComponent<CustomerManager>();
    m->timeDelay = params.timeDelay;
    m->maxCustomerByUsedCoin = params.thresholds;
    m->customerTemplates = {BotTemplates::RegisterCustomer()};
    Ref<CustomerManager> manager(m);
    // The manager is held through a Ref because the callback runs later and the component may be
    // gone by then. The context is captured by reference, so it has to outlive the links.
    ctx.links.push_back([&ctx, manager] {
        CustomerManager* cm = manager.Get();
        if (!cm) return;
        for (const MapEntry& entry : ctx.map.entries) {
            // An entry without a built object is skipped rather than treated as an error.
            GameObject* obj = ctx.objects.count(entry.name) ? ctx.objects.at(entry.name) : nullptr;
            if (!obj) continue;
            if (entry.kind == "CustomerSpawn") cm->customerSpawnPositions.emplace_back(obj->transform());
            if (entry.kind == "CustomerExit") cm->customerHomePositions.emplace_back(obj->transform());
            // Shelves are recognised by their component, not by the entry's kind, and the search
            // includes children, so a shelf nested inside an entry's object is found too.
            if (auto* shelf = obj->GetComponentInChildren<StoreShelf>(true))
                cm->storeShelfs.emplace_back(shelf);
        }
    });
}

// A body in the staff uniform, under `parent`, driving `bot`'s animation.
void BuildStaffBody(Transform* parent, Character* bot) {
    // The body goes on a child object, which leaves the bot's own object to movement and
    // behaviour.
    GameObject* model = GameObject::Create("Model", parent);
    CharacterLook::Rig rig = BuildBody(*model, kStaff);
    // The cap hangs from the rig's hat root and the badge below from its upper body, so each moves
    // with that part of the figure.
    StationLooks::Shape(rig.hatRoot, "Cap", PrimitiveKind::Sphere, Color::Hex(kStaffCap), {0, 0, -0.01f},
                        {0.48f, 0.24f, 0.48f});
    StationLooks::Shape(rig.hatRoot, "Peak", PrimitiveKind::Cylinder, Color::Hex(kStaffCap),
                        {0, -0.01f, 0.2f}, {0.34f, 0.03f, 0.3f});
    // A name badge on the chest.
    StationLooks::Shape(rig.upper, "Badge", PrimitiveKind::Box, Color::Hex(0xFFFFFF), {0.11f, 1.18f, 0.19f},
                        {0.12f, 0.07f, 0.02f});
    // BuildBody put the controller on the model child, so the bot has to be given it from there.
    bot->animationController = model->GetComponent<CharacterAnimationController>();
}

// A hired cashier: the entry is where the worker comes in; it walks to the named desk's cashier
// slot and serves there from then on. Put it behind a zone to make hiring a purchase.
void ReadCashier(const Fields& p) {
    // The value is dropped: it is read only so that the fields object can check it.
    p.AllowOnly({"desk"});
    p.String("desk");
}

void CheckCashier(const MapEntry&, const Fields& p, const Maps::MapDefinition& map) {
    const std::string deskName = p.String("desk");
    const MapEntry* desk = map.Find(deskName);
    // The lines after this dereference the desk, so they depend on Fail not returning. The same
    // holds in the other link checks here.
    if (!desk) p.Fail("desk", "no entry is named \"" + deskName + "\"");
    if (desk->kind != "CashierDesk")
        p.Fail("desk", "\"" + deskName + "\" is a " + desk->kind + ", not a CashierDesk");
}

// Customers walk in from a spawn, shop at shelves, pay at a desk and leave by an exit: a map with
// a customer manager needs one of each, and one manager.
void CheckCustomerLoop(const Maps::MapDefinition& map) {
    // Points into the map's own entries and stays on the first manager, which lets the error for a
    // second one name both.
    const MapEntry* manager = nullptr;
    std::map<std::string, int> counts;
    for (const MapEntry& e : map.entries) {
        ++counts[e.kind];
        if (e.kind == "CustomerManager" && manager)
            throw MapError(e.where + ": kind: a map has one CustomerManager, \"" + manager->name +
                           "\" is the first");
        if (e.kind == "CustomerManager") manager = &e;
    }
    // A map without a customer manager passes, whatever spawns, exits, shelves or desks it has or
    // lacks.
    if (!manager) return;
    // Looking up a kind that never occurred yields a count of 0, so an absent kind fails the same
    // test. The error is placed at the manager, the entry that creates the need.
    for (const char* needed : {"CustomerSpawn", "CustomerExit", "StoreShelf", "CashierDesk"})
        if (counts[needed] == 0)
            throw MapError(manager->where + ": kind: customers need at least one " + std::string(needed) +
                           " entry, and the map has none");
}

// The entry's own object becomes the work place and the walking cashier is its child, so the bot
// starts where the entry stands.
void BuildCashier(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    const std::string deskName = p.String("desk");
    auto* place = go.AddComponent<CashierWorkPlace>();

    GameObject* bot = GameObject::Create("Cashier", go.transform());
    auto* agent = bot->AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    agent->SetStoppingDistance(0.2f);
    bot->AddComponent<BotMover>()->baseMovementSpeed = 3.5f;
    auto* cashier = bot->AddComponent<CashierBot>();
    cashier->workPlace = place;
    BuildStaffBody(bot->transform(), cashier);

    Ref<CashierWorkPlace> placeRef(place);
    // The desk may come later in the map, so it is fetched in a link. The entry is captured by
    // reference and must live until the links have run, while the desk's name is copied because
    // the local string ends with this function.
    ctx.links.push_back([&ctx, &e, placeRef, deskName] {
        CashierWorkPlace* wp = placeRef.Get();
        GameObject* d = ctx.Object(deskName, e, "desk");
        if (!wp || !d) return;
        wp->cashierDesk = d->GetComponent<CashierDesk>();
        // Only direct children of the desk are examined. If several are called "CashierSlot" the
        // last one is used; if none is, the slot keeps its previous value.
        for (Transform* c : d->transform()->Children())
            if (c->gameObject()->name() == "CashierSlot") wp->workerSlot = c;
    });
}

// A worker group: the stations it stocks. Each listed station takes the group's name as its tag,
// and once the map is built the group finds its places from the tags (its inputs) and from what
// those inputs take (its outputs, anywhere in the map).
constexpr const char* kGroupKind = "WorkerGroup";

// Returns a list that is never empty and holds no name twice; the check and the builder both read
// the group through here.
std::vector<std::string> ReadGroup(const Fields& p) {
    p.AllowOnly({"stations"});
    if (!p.Has("stations")) p.Fail("stations", "is missing");
    std::vector<std::string> stations = p.Strings("stations");
    if (stations.empty()) p.Fail("stations", "must name at least one station");
    // Each name is compared with those before it: for A, B, A the third fails against the first.
    // The quadratic cost is of no concern for lists this short.
    for (size_t i = 0; i < stations.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (stations[i] == stations[j]) p.Fail("stations", "names \"" + stations[i] + "\" twice");
    return stations;
}

// The stations a group names exist, are shelves or machines, and belong to no earlier group.
void CheckGroupLinks(const MapEntry& e, const Fields& p, const Maps::MapDefinition& map) {
    for (const std::string& name : ReadGroup(p)) {
        const MapEntry* station = map.Find(name);
        if (!station) p.Fail("stations", "no entry is named \"" + name + "\"");
        if (station->kind != "StoreShelf" && station->kind != "ManufacturingMachine")
            p.Fail("stations", "\"" + name + "\" is a " + station->kind +
                                   ", not a StoreShelf or ManufacturingMachine (the places a group stocks)");
        for (const MapEntry& other : map.entries) {
            // Stopping at the entry itself compares it with earlier groups only, so when two
            // groups claim one station the later group gets the error.
            if (&other == &e) break;
            if (other.kind != kGroupKind) continue;
            Fields theirs(other.params, other.where + ": params");
            for (const std::string& s : theirs.Strings("stations"))
                if (s == name) p.Fail("stations", "\"" + name + "\" is already stocked by " + other.name);
        }
    }
}

void BuildGroup(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    std::vector<std::string> stations = ReadGroup(p);
    for (const std::string& name : stations) {
        const MapEntry& station = ctx.Entry(name, e, "stations");
        if (station.kind != "StoreShelf" && station.kind != "ManufacturingMachine")
            p.Fail("stations", "\"" + name + "\" is a " + station.kind +
                                   ", not a StoreShelf or ManufacturingMachine (the places a group stocks)");
        // A station's tag names its one group.
        for (const MapEntry& other : ctx.map.entries) {
            if (&other == &e || other.kind != kGroupKind) continue;
            // Address order stands in for map order here. That holds only while the entries lie in
            // one contiguous container and e is an element of it, not a copy.
            if (&other > &e) break;
            Fields theirs(other.params, other.where + ": params");
            for (const std::string& s : theirs.Strings("stations"))
                if (s == name) p.Fail("stations", "\"" + name + "\" is already stocked by " + other.name);
        }
    }
    auto* manager = go.AddComponent<WorkerManager>();
    // The entry's name becomes the tag, which ties each station to its group.
    manager->tagName = e.name;
    Ref<WorkerManager> ref(manager);
    ctx.links.push_back([&ctx, &e, ref, stations] {
        WorkerManager* m = ref.Get();
        if (!m) return;
        // All tags must be set before the search on the next line, because the group recognises
        // its stations by them.
        for (const std::string& name : stations) ctx.Object(name, e, "stations")->SetTag(m->tagName);
        // The search starts at the map's root and not at the group's object, since the stations
        // are separate entries elsewhere in the map.
        m->GetNecessaryComponents(ctx.root->transform());
    });
}

// A worker of a group. The entry is where it first appears; it starts working when it first
// starts (its zone bought). It carries in a crate of `carry` fixed places, or in a free stack
// that holds `carry` until a capacity upgrade sets it (3 + level, like the player's).
struct WorkerParams {
    std::string group;
    int carry = 4;
    float speed = 4.0f;
    bool stack = false;  // a free stack whose capacity follows capacity upgrades, not a crate
};
// The single place for a worker's limits and defaults: 1 to 12 products with 4 as default, speed
// 0.5 to 20 with 4 as default, and a crate unless "stack" is asked for.
WorkerParams ReadWorker(const Fields& p) {
    p.AllowOnly({"group", "carry", "speed", "carrier"});
    WorkerParams w;
    w.group = p.String("group");
    w.carry = p.Int("carry", 1, 12, 4);
    w.speed = p.Float("speed", 0.5f, 20.0f, 4.0f);
    const std::string carrier = p.String("carrier", "crate");
    if (carrier != "crate" && carrier != "stack") p.Fail("carrier", "must be \"crate\" or \"stack\"");
    w.stack = carrier == "stack";
    return w;
}

// Slots for `count` products, two to a layer, in front of the chest.
FixedPositionsCollector* WorkerCarrier(Transform* parent, int count) {
    auto* go = GameObject::Create("Carrier", parent);
    go->transform()->SetLocalPosition({0, 1.02f, 0.58f});
    auto* c = go->AddComponent<FixedPositionsCollector>();
    // Even slots go left and odd ones right, and the integer division gives the layer. With five
    // slots, 0 and 1 lie at height 0, 2 and 3 at 0.3, and slot 4 alone on the left at 0.6.
    for (int i = 0; i < count; ++i) {
        GameObject* slot = GameObject::Create("Slot", go->transform());
        slot->SetTag("ProductSlot");
        slot->transform()->SetLocalPosition(
            {(i % 2 == 0 ? -0.13f : 0.13f), 0.3f * static_cast<float>(i / 2), 0});
    }
    // Comes after the loop so that the slots already exist, tagged and in place, when the
    // collector gathers its positions.
    c->GetPositions();
    return c;
}

// Confirms that the named entry exists and is a worker group; BuildWorker tests the kind again
// before it adds any component.
void CheckWorkerLinks(const MapEntry&, const Fields& p, const Maps::MapDefinition& map) {
    const std::string group = ReadWorker(p).group;
    const MapEntry* entry = map.Find(group);
    if (!entry) p.Fail("group", "no entry is named \"" + group + "\"");
    if (entry->kind != kGroupKind)
        p.Fail("group", "\"" + group + "\" is a " + entry->kind + ", not a " + kGroupKind);
}

void BuildWorker(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    WorkerParams w = ReadWorker(p);
    const MapEntry& groupEntry = ctx.Entry(w.group, e, "group");
    if (groupEntry.kind != kGroupKind)
        p.Fail("group", "\"" + w.group + "\" is a " + groupEntry.kind + ", not a " + kGroupKind);
    auto* agent = go.AddComponent<NavMeshAgent>();
    agent->radius = 0.35f;
    agent->SetStoppingDistance(0.2f);
    // The same speed goes to the agent and, as its base speed, to the mover; change both together
    // or they will disagree.
    agent->SetSpeed(w.speed);
    auto* mover = go.AddComponent<BotMover>();
    mover->baseMovementSpeed = w.speed;
    auto* worker = go.AddComponent<WorkerBot>();
    // Both carrier types fit the same field, so the choice of carrier is made here alone. For a
    // crate the number of slots is the limit, for a stack it is the collector's maximum.
    if (w.stack)
        worker->stackCollector = Carrier(go.transform(), "Carrier", w.carry);
    else
        worker->stackCollector = WorkerCarrier(go.transform(), w.carry);
    BuildStaffBody(go.transform(), worker);
    Ref<WorkerBot> ref(worker);
    std::string group = w.group;
    // The group's object may not exist yet if its entry comes after the worker's, so the manager
    // is connected in a link. The group name is copied for the callback.
    ctx.links.push_back([&ctx, &e, ref, group] {
        if (WorkerBot* bot = ref.Get())
            bot->manager = ctx.Object(group, e, "group")->GetComponent<WorkerManager>();
    });
}

// Registers a kind that is only a position: it accepts no parameters and draws a coloured floor
// mark. The customer manager's link later collects these objects' transforms by kind.
void RegisterPoint(const char* kind, Color mark) {
    Maps::MapKinds::Register(
        {kind, [](const MapEntry&, const Fields& p) { p.AllowOnly({}); },
         [mark](const MapEntry&, const Fields&, GameObject& go, BuildContext&) {
             StationLooks::FloorMark(go.transform(), "Mark", mark, {}, {0.7f, 0.7f}, true);
         },
         false});
}

}  // namespace

namespace {

// What sets one customer apart from the next: a shirt from its body's own colours (so the bodies
// never look alike) and, on every other body, a hat from the shop's catalogue. Both are looks only
// (RandomSkin::Looks).
void DressCustomer(GameObject& root, const CharacterLook::Rig& rig, int body, bool wearsHat) {
    static const std::vector<SkinMaterial> kShirts[BotTemplates::kBodyCount] = {
        {{"Sky", Color::Hex(0x42A5F5)}, {"Teal", Color::Hex(0x26A69A)}, {"Indigo", Color::Hex(0x5C6BC0)}},
        {{"Tomato", Color::Hex(0xEF5350)}, {"Coral", Color::Hex(0xFF8A65)}, {"Pink", Color::Hex(0xF06292)}},
        {{"Leaf", Color::Hex(0x66BB6A)}, {"Sun", Color::Hex(0xFFCA28)}, {"Lime", Color::Hex(0xC0CA33)}},
        {{"Plum", Color::Hex(0xAB47BC)}, {"Slate", Color::Hex(0x78909C)}, {"Brown", Color::Hex(0x8D6E63)}},
    };
    // The shirt is the torso and both sleeves.
    auto* skin = root.AddComponent<MeshSkinRenderer>();
    // Parts that the rig lacks are left out, so a missing torso, arm or sleeve only shortens the
    // list of surfaces to recolour.
    if (rig.torso) skin->targets.emplace_back(rig.torso);
    for (Transform* arm : {rig.armL, rig.armR})
        if (Transform* sleeve = arm ? arm->Find("Sleeve") : nullptr)
            if (auto* r = sleeve->gameObject()->GetComponent<MeshRenderer>()) skin->targets.emplace_back(r);
    auto* random = root.AddComponent<RandomSkin>();
    random->skinRenderer = skin;
    // The remainder keeps the index inside the table: body 5 of four would use list 1.
    random->skinMaterials = kShirts[body % BotTemplates::kBodyCount];
    random->autoChangeSkin = true;
    if (!wearsHat) return;
    auto* hats = root.AddComponent<PlayerSkinController>();
    // The hat's anchor is taken from this body's rig, so the rig must already be built when the
    // customer is dressed.
    hats->HatRoot = PlayerSkinController::AnchorOnHead(rig);
    hats->autoChangeRandomHat = true;
}

}  // namespace

// Registers the body templates first because the customer's template needs their pointers. It runs
// once from RegisterBotKinds and again for each customer manager built, which keeps the returned
// template.
const Template* BotTemplates::RegisterCustomer() {
    std::vector<const Template*> bodies;
    for (int i = 0; i < kBodyCount; ++i) {
        Build b = kBodies[i];
        // Bodies 0 and 2 wear hats; 1 and 3, the two with long hair, do not.
        const bool wearsHat = i % 2 == 0;
        // The build data, number and hat flag are copied into the callback, since the loop's
        // variables are gone by the time a body is built.
        bodies.push_back(
            Templates::Register({"Bots/CustomerBody" + std::to_string(i), [b, i, wearsHat](GameObject& root) {
                                     DressCustomer(root, BuildBody(root, b), i, wearsHat);
                                 }}));
    }
    // The callback keeps pointers to the body templates, not copies, so those templates must stay
    // alive as long as this one is used.
    return Templates::Register({kCustomer, [bodies](GameObject& root) { BuildCustomer(root, bodies); }});
}

// Has to run before a map using these kinds is read. The functions given here only parse, check or
// build when a map asks for them; the customer template is the one thing made at once.
void RegisterBotKinds() {
    BotTemplates::RegisterCustomer();
    Maps::MapKinds::Register(
        {"CustomerManager", [](const MapEntry&, const Fields& p) { ReadManager(p); }, BuildManager, true});
    Maps::MapKinds::Register({"Cashier", [](const MapEntry&, const Fields& p) { ReadCashier(p); },
                              BuildCashier, false, CheckCashier});
    // This check looks at the map as a whole rather than at one entry, because a missing kind has
    // no entry of its own to report it.
    Maps::MapKinds::AddMapCheck(CheckCustomerLoop);
    Maps::MapKinds::Register({kGroupKind, [](const MapEntry&, const Fields& p) { ReadGroup(p); }, BuildGroup,
                              false, CheckGroupLinks});
    Maps::MapKinds::Register({"Worker", [](const MapEntry&, const Fields& p) { ReadWorker(p); }, BuildWorker,
                              false, CheckWorkerLinks});
    RegisterPoint("CustomerSpawn", Color(0.3f, 0.8f, 0.3f, 0.35f));
    RegisterPoint("CustomerExit", Color(0.9f, 0.3f, 0.3f, 0.35f));
}
