/*
 * Turns map entries for cars, an ATM and doors into game objects. Each kind has a reader, which
 * takes the entry's fields into a plain struct with ranges and fallbacks, and a builder, which
 * calls the same reader and assembles shapes, triggers and components from the result.
 * RegisterCarKinds hands both to MapKinds, so an entry can be read for errors without building
 * anything. The catalogue held by KindsCatalogue is shared between calls and has to be set before
 * a transit car is read.
 */
#include "progression/CarKinds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "characters/DynamicPositionsCollector.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "progression/CarCustomer.h"
#include "progression/CarTemplates.h"
#include "progression/MapCar.h"
#include "progression/tutorial/TutorialKinds.h"
#include "state/DataIdentifier.h"
#include "state/map/MapKinds.h"
#include "stations/Atm.h"
#include "stations/Car.h"
#include "stations/ContainerPlayerTrigger.h"
#include "stations/Door.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/StationLooks.h"
#include "stations/TransitCar.h"
#include "ui/world/FollowerTemplates.h"

using namespace Engine;
using Maps::BuildContext;
using Maps::Fields;
using Maps::MapEntry;
using Render::PrimitiveKind;

namespace {

// RegisterCarKinds fills this. Until then it is null, and ReadTransit reports whatever product ID
// it is given as unknown.
std::shared_ptr<const ProductCatalogue>& KindsCatalogue() {
    static std::shared_ptr<const ProductCatalogue> catalogue;
    return catalogue;
}

constexpr float kTriggerHeight = 2.0f;
constexpr const char* kCashSound = "Cash";

Vector2 Size(const Fields& p, const char* key, Vector2 fallback, float min, float max) {
    // The fallback is returned unchecked; the range applies to what the entry states. Both sides
    // must lie in it: with 1 to 12, [4, 0.5] fails on its depth.
    if (!p.Has(key)) return fallback;
    Vector2 v = p.Vec2(key);
    if (v.x < min || v.x > max || v.y < min || v.y > max)
        p.Fail(key, "must be [width, depth], each from " + std::to_string(static_cast<int>(min)) + " to " +
                        std::to_string(static_cast<int>(max)));
    return v;
}

// ---- cars -----------------------------------------------------------------------------------

struct CarPath {
    Vector3 from{-10, 0, 0}, park{0, 0, 0}, leave{10, 0, 0};
    float drive = 1.5f;
    Color color;
};

// Reads the path fields the car kinds have in common. Which of them an entry may state is decided
// by the caller's AllowOnly, so a kind that forbids one gets the fallback here and may replace it
// afterwards.
CarPath ReadPath(const Fields& p, Color fallback) {
    CarPath c;
    c.from = p.Vec3("from", c.from);
    c.park = p.Vec3("park", c.park);
    c.leave = p.Vec3("leave", c.leave);
    c.drive = p.Float("drive", 0.1f, 20.0f, 1.5f);
    c.color = p.Colour("color", fallback);
    return c;
}

Transform* Point(Transform* parent, const char* name, Vector3 at) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(at);
    return t;
}

// A small van facing along its drive (local x): cab at the front, load bed behind it, four
// wheels. Returns the car; the bed is the car's "Bed" child.
Car* BuildCar(Transform* parent, const CarPath& path, const char* name) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(path.park);
    auto* car = go->AddComponent<Car>();
    car->timeMoveCar = path.drive;
    // The three points hang from the parent and not from the car, so they stay put while the car
    // moves between them.
    car->comingPos = Point(parent, "ComingPos", path.from);
    car->stayingPos = Point(parent, "StayingPos", path.park);
    car->leavePos = Point(parent, "LeavePos", path.leave);
    Transform* t = go->transform();
    StationLooks::Shape(t, "Chassis", PrimitiveKind::RoundedBox, path.color, {0, 0.55f, 0},
                        {3.4f, 0.5f, 1.7f}, true);
    StationLooks::Shape(t, "Cab", PrimitiveKind::RoundedBox, path.color, {1.0f, 1.15f, 0}, {1.2f, 0.8f, 1.6f},
                        true);
    // The cab's front is at x = 1.0 + 1.2 / 2 = 1.6. The pane is 0.02 thick around 1.61, so it
    // lies on that face and is not buried in the cab.
    StationLooks::Shape(t, "Windscreen", PrimitiveKind::Box, Color::Hex(0x9AD8F5), {1.61f, 1.2f, 0},
                        {0.02f, 0.5f, 1.4f});
    StationLooks::Shape(t, "Bed", PrimitiveKind::Box, Color::Hex(0x5D4037), {-0.6f, 0.82f, 0},
                        {1.9f, 0.06f, 1.5f});
    for (float x : {-1.1f, 1.1f})
        for (float z : {-0.8f, 0.8f}) {
            MeshRenderer* wheel = StationLooks::Shape(t, "Wheel", PrimitiveKind::Cylinder,
                                                      Color::Hex(0x263238), {x, 0.3f, z}, {0.6f, 0.2f, 0.6f});
            // Lays the cylinder's axis across the drive, so that the wheel stands on its rim. With
            // its centre at 0.3 and a diameter of 0.6 it just touches the floor.
            wheel->transform()->SetLocalEulerAngles({90, 0, 0});
        }
    return car;
}

struct CustomerParams {
    int unlock = 0;
    float delay = 30.0f;
    CarPath path;
    Vector2 area{4.6f, 3.6f};
    TutorialKinds::FocusParams tutorial;
};

CustomerParams ReadCustomer(const Fields& p) {
    // This list has to name the fields read by ReadPath, Size and ReadFocus as well as those read
    // here. A field added to one of them needs adding here too before entries can use it.
    p.AllowOnly({"unlock", "delay", "from", "park", "leave", "drive", "color", "area", "tutorial"});
    CustomerParams c;
    c.unlock = p.Int("unlock", 0, 9999999, 0);
    c.delay = p.Float("delay", 0.0f, 3600.0f, 30.0f);
    c.path = ReadPath(p, Color::Hex(0x2F9BFF));
    c.area = Size(p, "area", c.area, 1, 12);
    c.tutorial = TutorialKinds::ReadFocus(p, false);
    return c;
}

void BuildCustomer(const MapEntry& e, const Fields& p, GameObject& go, BuildContext&) {
    CustomerParams c = ReadCustomer(p);
    // CarCustomer builds its save keys from an identifier's UniqueID, so two entries with the same
    // ID would overwrite each other's stored car.
    go.AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    Car* car = BuildCar(go.transform(), c.path, "Car");
    // The bed: four columns of five across the car's back.
    GameObject* bedObject = GameObject::Create("LoadBed", car->transform());
    bedObject->transform()->SetLocalPosition({-1.3f, 0.85f, -0.55f});
    bedObject->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* bed = bedObject->AddComponent<DynamicPositionsCollector>();
    bed->rootPosition = GameObject::Create("Root", bedObject->transform())->transform();
    bed->objectDistance = 0.3f;
    bed->stackDistance = 0.4f;
    // Room for the largest order, five lines of four units. At five units to a column, 20 fill
    // exactly four columns.
    bed->maxObjectCanCollect = 20;
    bed->maxObjectInStack = 5;

    // The trading area is the car customer's own: the parking place, beside the car.
    auto* trigger =
        go.AddComponent<BoxCollider>(Vector3{c.area.x, kTriggerHeight, c.area.y},
                                     Vector3{c.path.park.x, kTriggerHeight * 0.5f, c.path.park.z}, true);
    // Authored on: a car restored parked at load must take goods too (the arrival only switches
    // it on again), and the car customer ignores the player while no car is parked.
    StationLooks::FloorMark(go.transform(), "TradeArea", Color::Hex(0x2F9BFF, 0.25f),
                            {c.path.park.x, 0, c.path.park.z}, c.area);
    auto* customer = go.AddComponent<CarCustomer>();
    customer->moneyEarnedToUnlock = c.unlock;
    customer->delayComeInTime = c.delay;
    customer->collector = bed;
    customer->car = car;
    // The trigger belongs to the entry's object and not to the car, so the trading area stays at
    // the parking place while the car drives.
    customer->_mCollider = trigger;
    // This point and the next are children of the car, so the money's start and the order list
    // move with it.
    customer->moneyPayTransform = Point(car->transform(), "PayFrom", {-0.6f, 1.2f, 0});
    customer->requirementFT = Point(car->transform(), "OrderAt", {0, 2.4f, 0});
    customer->uiMultiRequirementTemplate = Templates::Find(CarTemplates::kCarOrderList);
    if (c.tutorial.present) customer->tutorial = TutorialKinds::BuildFocus(e, c.tutorial, go.transform());
    // Without an AudioManager, or when a clip is not found, the lists stay empty and CarCustomer
    // plays nothing.
    if (AudioManager* audio = AudioManager::Ins()) {
        if (auto clip = audio->FindClip("CarHorn")) customer->comeInSoundClips.push_back(clip);
        if (auto clip = audio->FindClip(kCashSound)) customer->leaveSoundClips.push_back(clip);
    }
}

struct MapCarParams {
    int mapIndex = 1;
    float wait = 1.5f;
    CarPath path;
    Vector2 area{3.6f, 3.0f};
};

MapCarParams ReadMapCar(const Fields& p) {
    p.AllowOnly({"mapIndex", "wait", "leave", "drive", "color", "area"});
    MapCarParams m;
    m.mapIndex = p.Int("mapIndex", 0, 99);
    m.wait = p.Float("wait", 0.1f, 30.0f, 1.5f);
    m.path = ReadPath(p, Color::Hex(0xE53935));
    // Start and parking place are both the entry's own position. ReadPath had left the start at
    // its general x = -10, and AllowOnly keeps an entry from setting either.
    m.path.from = m.path.park = {0, 0, 0};
    m.area = Size(p, "area", m.area, 1, 12);
    return m;
}

void BuildMapCar(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    MapCarParams m = ReadMapCar(p);
    // The registered reader is not given the map, so this can only be checked while building: an
    // entry may pass the reading and still fail here.
    if (m.mapIndex == ctx.map.mapIndex) p.Fail("mapIndex", "is this map's own number");
    Car* car = BuildCar(go.transform(), m.path, "Car");
    // The player steps in at the car's near side.
    const Vector3 door{0, 0, 1.7f};
    // The centre stays at z = 1.7 whatever the size, so a deeper area grows both ways: depth 3
    // covers z 0.2 to 3.2, depth 6 covers -1.3 to 4.7 and reaches right through under the car.
    go.AddComponent<BoxCollider>(Vector3{m.area.x, kTriggerHeight, m.area.y}, Vector3{door.x, 1, door.z},
                                 true);
    StationLooks::FloorMark(go.transform(), "TradeArea", Color::Hex(0x7CE35B, 0.3f), door, m.area);
    auto* mapCar = go.AddComponent<MapCar>();
    mapCar->mapIndex = m.mapIndex;
    mapCar->timeWait = m.wait;
    mapCar->car = car;
    // Placed on the entry's object, so the popup's anchor does not drive off with the car.
    mapCar->popupFollowPosition = Point(go.transform(), "PopupAt", {0, 2.8f, 0});
    mapCar->popupTemplate = Templates::Find(CarTemplates::kMapCarRing);
}

// ---- ATM ------------------------------------------------------------------------------------

struct AtmParams {
    float wait = 2.0f;
    Color color;
};

AtmParams ReadAtm(const Fields& p) {
    p.AllowOnly({"wait", "color"});
    return {p.Float("wait", 0.1f, 30.0f, 2.0f), p.Colour("color", Color::Hex(0x26A69A))};
}

void BuildAtm(const MapEntry&, const Fields& p, GameObject& go, BuildContext&) {
    AtmParams a = ReadAtm(p);
    Transform* t = go.transform();
    const Vector3 body{0.9f, 1.9f, 0.7f};
    // Shapes are placed by their centre, so half the height puts the base on the floor: 1.9 / 2 =
    // 0.95.
    StationLooks::Shape(t, "Body", PrimitiveKind::RoundedBox, a.color, {0, body.y * 0.5f, 0}, body, true);
    // The front face is at z = 0.35. Screen and slot are centred 0.01 beyond it, so both stand out
    // from the body.
    StationLooks::Shape(t, "Screen", PrimitiveKind::Box, Color::Hex(0x80DEEA),
                        {0, 1.45f, body.z * 0.5f + 0.01f}, {0.6f, 0.4f, 0.02f});
    StationLooks::Shape(t, "Slot", PrimitiveKind::Box, Color::Hex(0x263238), {0, 1.0f, body.z * 0.5f + 0.01f},
                        {0.5f, 0.06f, 0.03f});
    StationLooks::Shape(t, "Sign", PrimitiveKind::Cylinder, Color::Hex(0xFFC933), {0, body.y + 0.12f, 0},
                        {0.4f, 0.06f, 0.4f});
    // The same box as the body, carved out of the navigation mesh so that paths lead round the
    // machine.
    go.AddComponent<NavMeshObstacle>(body, Vector3{0, body.y * 0.5f, 0})->carve = true;
    const Vector2 area{1.8f, 1.6f};
    // Half the body's depth plus half the area's puts the near edge of the area on the front face:
    // 0.35 + 0.8 = 1.15, covering z 0.35 to 1.95.
    const Vector3 front{0, 0, body.z * 0.5f + area.y * 0.5f};
    go.AddComponent<BoxCollider>(Vector3{area.x, kTriggerHeight, area.y}, Vector3{0, 1, front.z}, true);
    StationLooks::FloorMark(t, "TradeArea", Color::Hex(0xFFD54F, 0.35f), front, area);
    auto* atm = go.AddComponent<Atm>();
    atm->timeWaitShowAds = a.wait;
    atm->popupFollowPosition = Point(t, "PopupAt", {0, 2.7f, 0});
    atm->popupTemplate = Templates::Find(CarTemplates::kAtmRing);
    atm->moneySpawnPosition = Point(t, "MoneyFrom", {0, 1.0f, body.z * 0.5f + 0.1f});
    if (AudioManager* audio = AudioManager::Ins()) atm->getMoneyAudio = audio->FindClip(kCashSound);
}

// ---- transit car ----------------------------------------------------------------------------

struct TransitParams {
    const ProductData* product = nullptr;
    float delay = 8.0f;
    CarPath path;
};

TransitParams ReadTransit(const Fields& p) {
    p.AllowOnly({"product", "delay", "from", "park", "leave", "drive", "color"});
    TransitParams t;
    int id = p.Int("product", 0, INT_MAX);
    std::shared_ptr<ProductData> kind = KindsCatalogue() ? KindsCatalogue()->Find(id) : nullptr;
    // Fail has to end the reading here, because the next check dereferences kind.
    if (!kind)
        p.Fail("product", "no product kind has ID " + std::to_string(id) + " (see catalogue/products.json)");
    if (kind->IsMoney)
        p.Fail("product", "ID " + std::to_string(id) + " is the money kind; stations hold goods");
    // Only the raw pointer is kept, and the tray's container goes on using it after the build, so
    // the product must be kept alive elsewhere for as long as the tray exists.
    t.product = kind.get();
    t.delay = p.Float("delay", 0.0f, 600.0f, 8.0f);
    CarPath defaults;
    // The default path runs beside the entry's position, where the tray stands. The chassis is 1.7
    // deep, so its near side is at z = 2.2 - 0.85 = 1.35, just past the edge of the tray's trading
    // area at 1.32.
    defaults.from = {-10, 0, 2.2f};
    defaults.park = {0, 0, 2.2f};
    defaults.leave = {10, 0, 2.2f};
    t.path = ReadPath(p, Color::Hex(0xFFB300));
    // ReadPath falls back to points at z = 0, so those the entry leaves out are replaced one by
    // one. An entry that states only park keeps it and gets both ends at z = 2.2.
    if (!p.Has("from")) t.path.from = defaults.from;
    if (!p.Has("park")) t.path.park = defaults.park;
    if (!p.Has("leave")) t.path.leave = defaults.leave;
    return t;
}

void BuildTransit(const MapEntry& e, const Fields& p, GameObject& go, BuildContext&) {
    TransitParams tp = ReadTransit(p);
    Transform* t = go.transform();
    // The tray: eight places, four across, on a table at the entry's position.
    GameObject* tray = GameObject::Create("Output", t);
    // The entry's ID goes on the tray, next to the container, and not on the entry's own object,
    // where the TransitCar sits.
    tray->AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    auto* c = tray->AddComponent<FixedPositionProductContainer>();
    c->productData = tp.product;
    c->isOutput = true;
    // Places are 0.42 apart with a margin of 0.1 on either side: four across make 1.88, two deep
    // make 1.04. The slot positions below use the same 0.42, so the two have to change together.
    const float w = 4 * 0.42f + 0.2f, d = 2 * 0.42f + 0.2f, h = 0.7f;
    StationLooks::Shape(tray->transform(), "Table", PrimitiveKind::Box, Color::Hex(0xE0C097),
                        {0, h * 0.5f, 0}, {w, h, d}, true);
    StationLooks::Shape(tray->transform(), "Rim", PrimitiveKind::Box, Color::Hex(0xFB8C00), {0, h + 0.02f, 0},
                        {w + 0.06f, 0.04f, d + 0.06f});
    // Leaves 0.8 of standing room on every side of the table, 3.48 by 2.64 in all.
    const Vector2 area{w + 1.6f, d + 1.6f};
    StationLooks::FloorMark(tray->transform(), "TradeArea", Color::Hex(0xFB8C00, 0.22f), {}, area);
    tray->AddComponent<BoxCollider>(Vector3{area.x, kTriggerHeight, area.y}, Vector3{0, 1, 0}, true);
    tray->AddComponent<ContainerPlayerTrigger>()->container = c;
    tray->AddComponent<NavMeshObstacle>(Vector3{w, h, d}, Vector3{0, h * 0.5f, 0})->carve = true;
    GameObject* slots = GameObject::Create("Slots", tray->transform());
    for (int i = 0; i < TransitCar::kCapacity; ++i) {
        GameObject* s = GameObject::Create("Slot", slots->transform());
        s->SetTag("ProductSlot");
        // Column and row from the index, centred on the table: i = 5 is column 1, row 1, at x = (1
        // - 1.5) * 0.42 = -0.21 and z = (1 - 0.5) * 0.42 = 0.21. A capacity above 8 would start a
        // third row at z = 0.63, beyond the table's edge at 0.52.
        s->transform()->SetLocalPosition({(static_cast<float>(i % 4) - 1.5f) * 0.42f, h + 0.21f,
                                          (static_cast<float>(i / 4) - 0.5f) * 0.42f});
    }
    // Has to follow the loop, which creates, tags and places the slots.
    c->GetPositions();

    Car* car = BuildCar(t, tp.path, "Van");
    auto* transit = go.AddComponent<TransitCar>();
    transit->delayTransportTime = tp.delay;
    transit->car = car;
    transit->container = c;
    // A child of the van, so the unloading point moves with it.
    transit->spawnPosition = Point(car->transform(), "UnloadFrom", {-0.6f, 1.1f, 0});
}

// ---- doors ----------------------------------------------------------------------------------

struct DoorParams {
    float width = 4.0f;
    float depth = 3.0f;
    float move = 0;  // slide distance or swing angle
    float time = 0.35f;
    Color color;
};

DoorParams ReadDoor(const Fields& p, bool sliding) {
    // Only the field that fits the door is allowed, so an angle on a sliding door is reported and
    // not silently ignored.
    p.AllowOnly({"width", "depth", sliding ? "distance" : "angle", "time", "color"});
    DoorParams d;
    d.width = p.Float("width", 1.0f, 12.0f, 4.0f);
    d.depth = p.Float("depth", 0.5f, 8.0f, 3.0f);
    // The fallback depends on the width, which therefore has to be read first: 4 gives 2 - 0.1 =
    // 1.9. At the limits, widths 1 and 12 give 0.4 and 5.9, both inside the permitted range.
    d.move = sliding ? p.Float("distance", 0.1f, 6.0f, d.width * 0.5f - 0.1f)
                     : p.Float("angle", -180.0f, 180.0f, 90.0f);
    d.time = p.Float("time", 0.05f, 5.0f, 0.35f);
    d.color = p.Colour("color", Color(0.7f, 0.88f, 1.0f, 0.55f));
    return d;
}

// What makes a sliding door the mart's entrance: a striped awning over its outside (-z) and mats
// on the floor either side of it.
void EntranceDressing(Transform* t, float width) {
    const float span = width + 0.8f;
    // Aims at stripes about 0.5 wide, and the | 1 makes the count odd so that both ends are red.
    // Width 4 gives a span of 4.8, 4.8 / 0.5 = 9.6 rounds to 10 and becomes 11 stripes of about
    // 0.436.
    const int stripes = std::max(3, static_cast<int>(std::lround(span / 0.5f)) | 1);
    const float stripe = span / static_cast<float>(stripes);
    Transform* awning = GameObject::Create("Awning", t)->transform();
    awning->SetLocalPosition({0, 2.75f, -0.1f});
    // Sloping down and out from the wall.
    awning->SetLocalEulerAngles({-20, 0, 0});
    for (int i = 0; i < stripes; ++i) {
        // The centre of stripe i, counted from the left end: with 11 stripes over 4.8 the first is
        // at -2.4 + 0.218 = -2.182.
        const float x = -span * 0.5f + stripe * (static_cast<float>(i) + 0.5f);
        const Color c = (i & 1) ? Color::Hex(0xFFFFFF) : Color::Hex(0xE53935);
        // The extra 0.002 makes neighbouring stripes overlap slightly, so no gap shows between
        // them.
        StationLooks::Shape(awning, "Stripe", PrimitiveKind::Box, c, {x, 0, -0.7f},
                            {stripe + 0.002f, 0.05f, 1.4f});
        // A scalloped hem along the front edge.
        StationLooks::Shape(awning, "Hem", PrimitiveKind::Sphere, c, {x, -0.02f, -1.4f},
                            {stripe * 0.98f, 0.22f, 0.12f});
    }
    StationLooks::Shape(t, "MatIn", PrimitiveKind::RoundedBox, Color::Hex(0x7D8A96), {0, 0.01f, 1.0f},
                        {width * 0.55f, 0.02f, 1.3f});
    StationLooks::Shape(t, "MatOut", PrimitiveKind::RoundedBox, Color::Hex(0x8D6E63), {0, 0.01f, -1.0f},
                        {width * 0.55f, 0.02f, 1.3f});
    // The mat's top is at 0.02. The stripe is 0.005 thick around 0.022, so it rises to 0.0245 and
    // stays visible.
    StationLooks::Shape(t, "MatStripe", PrimitiveKind::Box, Color::Hex(0xFFD23F), {0, 0.022f, 1.0f},
                        {width * 0.5f, 0.005f, 0.12f});
}

void BuildDoor(const MapEntry&, const Fields& p, GameObject& go, bool sliding) {
    DoorParams d = ReadDoor(p, sliding);
    Transform* t = go.transform();
    // Each leaf closes half the opening. The posts are 0.2 wide and centred 0.1 outside it, so
    // their inner faces meet the leaves' outer edges.
    const float leaf = d.width * 0.5f;
    // Posts at both ends and a lintel, the leaves between them.
    for (float x : {-leaf - 0.1f, leaf + 0.1f})
        StationLooks::Shape(t, "Post", PrimitiveKind::Box, Color::Hex(0x90A4AE), {x, 1.2f, 0},
                            {0.2f, 2.4f, 0.25f}, true);
    // The opening plus two posts of 0.2, so the lintel ends flush with the posts' outer faces.
    StationLooks::Shape(t, "Lintel", PrimitiveKind::Box, Color::Hex(0x90A4AE), {0, 2.45f, 0},
                        {d.width + 0.4f, 0.2f, 0.25f});
    Transform* leaves[2];
    for (int side = 0; side < 2; ++side) {
        // Points from the middle to the leaf's own post, so an offset multiplied by -sign goes
        // towards the middle.
        const float sign = side == 0 ? -1.0f : 1.0f;
        // Sliding: the holder sits at the leaf's closed place and the leaf slides in it. Opening:
        // the holder is the hinge at the post and the leaf hangs from it.
        Transform* holder = Point(t, side == 0 ? "LeftHolder" : "RightHolder",
                                  {sliding ? sign * leaf * 0.5f : sign * leaf, 0, 0});
        // The leaf starts at zero inside its holder, so for both kinds of door the closed pose is
        // the local origin.
        GameObject* leafObject = GameObject::Create(side == 0 ? "LeftDoor" : "RightDoor", holder);
        Transform* hinge = leafObject->transform();
        StationLooks::Shape(hinge, "Glass", PrimitiveKind::Box, d.color,
                            {sliding ? 0.0f : -sign * leaf * 0.5f, 1.15f, 0}, {leaf - 0.04f, 2.2f, 0.06f});
        // The leaf's centre as seen from its own transform. For a swinging door 4 wide, the left
        // hinge is at x = -2 and mid is 1, which puts the glass at -1, the same place as in a
        // sliding door.
        const float mid = sliding ? 0.0f : -sign * leaf * 0.5f;
        const Color frame = Color::Hex(0xB0BEC5);
        StationLooks::Shape(hinge, "Frame", PrimitiveKind::Box, frame, {mid, 0.05f, 0},
                            {leaf - 0.04f, 0.1f, 0.1f});
        // The rail on top and the stiles show the leaves from above, where the glass hardly does.
        StationLooks::Shape(hinge, "Rail", PrimitiveKind::Box, frame, {mid, 2.22f, 0},
                            {leaf - 0.04f, 0.1f, 0.12f});
        for (float x : {-0.5f, 0.5f})
            StationLooks::Shape(hinge, "Stile", PrimitiveKind::Box, frame,
                                {mid + x * (leaf - 0.08f), 1.15f, 0}, {0.06f, 2.2f, 0.1f});
        // Sits 0.25 in from the edge where the leaves meet. At width 4 the left handle is at x =
        // -0.25 for both kinds: -1 + 0.75 sliding, -2 + 1 + 0.75 swinging.
        StationLooks::Shape(hinge, "Handle", PrimitiveKind::Box, Color::Hex(0x546E7A),
                            {mid - sign * (leaf * 0.5f - 0.25f), 1.05f, 0}, {0.05f, 0.5f, 0.16f});
        leaves[side] = hinge;
    }
    if (sliding) EntranceDressing(t, d.width);
    // Centred in the doorway, so it reaches half the depth to either side: 1.5 with the default of
    // 3.
    go.AddComponent<BoxCollider>(Vector3{d.width, kTriggerHeight, d.depth}, Vector3{0, 1, 0}, true);
    if (sliding) {
        auto* door = go.AddComponent<DoorSliding>();
        // The same field holds a distance here and an angle in the other branch, depending on what
        // ReadDoor was asked for.
        door->distance = d.move;
        door->timeDo = d.time;
        door->leftDoor = leaves[0];
        door->rightDoor = leaves[1];
    } else {
        auto* door = go.AddComponent<DoorOpening>();
        door->angle = d.move;
        door->timeDo = d.time;
        door->leftDoor = leaves[0];
        door->rightDoor = leaves[1];
    }
}

}  // namespace

void RegisterCarKinds(std::shared_ptr<const ProductCatalogue> catalogue) {
    // A second call replaces the catalogue for the entries read after it.
    KindsCatalogue() = std::move(catalogue);
    // The builders look their popup and order list templates up with Templates::Find, so these
    // have to be registered before a map is built.
    CarTemplates::RegisterAll();
    using Maps::MapKinds;
    // The last flag is true for this kind and for TransitCar, whose builders copy the entry's
    // uniqueId into a DataIdentifier, and false for the kinds that do not use it.
    MapKinds::Register(
        {"CarCustomer", [](const MapEntry&, const Fields& p) { ReadCustomer(p); }, BuildCustomer, true});
    MapKinds::Register(
        {"MapCar", [](const MapEntry&, const Fields& p) { ReadMapCar(p); }, BuildMapCar, false});
    MapKinds::Register({"Atm", [](const MapEntry&, const Fields& p) { ReadAtm(p); }, BuildAtm, false});
    MapKinds::Register(
        {"TransitCar", [](const MapEntry&, const Fields& p) { ReadTransit(p); }, BuildTransit, true});
    // Both door kinds share one reader and one builder. The bool picks the allowed fields and the
    // component, so it has to be the same in both lambdas of a registration.
    MapKinds::Register(
        {"DoorSliding", [](const MapEntry&, const Fields& p) { ReadDoor(p, true); },
         [](const MapEntry& e, const Fields& p, GameObject& go, BuildContext&) { BuildDoor(e, p, go, true); },
         false});
    MapKinds::Register({"DoorOpening", [](const MapEntry&, const Fields& p) { ReadDoor(p, false); },
                        [](const MapEntry& e, const Fields& p, GameObject& go, BuildContext&) {
                            BuildDoor(e, p, go, false);
                        },
                        false});
}
