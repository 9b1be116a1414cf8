/*
 * Turns the station entries of a map into game objects. RegisterStationKinds stores the product
 * catalogue and hands the map loader a validator and a builder for each kind, with extra checks
 * for some. Validator and builder call the same Read function, so they accept the same parameters
 * and defaults. Builders assemble containers, triggers, obstacles and looks at once, and queue
 * work that needs other entries in ctx.links, to run after everything is built. Point entries
 * build nothing themselves: the station they name adopts them in such a link and then collects its
 * places.
 */
#include "stations/StationKinds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "audio/AudioManager.h"
#include "characters/Player.h"
#include "characters/ProductCatalogue.h"
#include "characters/ProductData.h"
#include "characters/ProductsManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "progression/tutorial/TutorialKinds.h"
#include "state/DataIdentifier.h"
#include "state/map/MapKinds.h"
#include "stations/CashierDesk.h"
#include "stations/ContainerPlayerTrigger.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/ManufacturingMachine.h"
#include "stations/ManufacturingMachineAnimationController.h"
#include "stations/MartManager.h"
#include "stations/MoneyContainer.h"
#include "stations/ProductCreator.h"
#include "stations/RecyleBin.h"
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

// One catalogue shared by all readers and builders below. It is null until RegisterStationKinds
// sets it, so readers test it before use.
std::shared_ptr<const ProductCatalogue>& KindsCatalogue() {
    static std::shared_ptr<const ProductCatalogue> catalogue;
    return catalogue;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Layout, world units.
constexpr float kSlotSpacing = 0.42f;  // between product slots
// Used for the table's shape, its obstacle, the product slots and the sign, so changing it moves
// them together.
constexpr float kTableHeight = 0.7f;   // trays stand on a table of this height
constexpr float kProductLift = 0.17f;  // a product's centre above what it stands on
// Added on both sides, so a body 1.46 wide gets an area 3.06 wide. The floor marks use the same
// sum and show the real trigger.
constexpr float kTradeMargin = 0.8f;   // a trading area reaches this far beyond a station's body
constexpr float kTierHeight = 0.5f;    // between shelf boards
constexpr float kTriggerHeight = 2.0f;
constexpr float kWorkerGap = 0.5f;  // a worker's place lies this far beyond a station's body

// Colours.
constexpr uint32_t kInputAccent = 0x43A047;
constexpr uint32_t kOutputAccent = 0xFB8C00;
constexpr uint32_t kTrayWood = 0xE0C097;

// The sound of a completed sale, by its name in settings/audio.json.
constexpr const char* kCashSound = "Cash";

// ---- params ---------------------------------------------------------------------------------

bool IsHexId(const std::string& s) {
    // Capital letters are refused, so an identity has one accepted spelling. That matters because
    // the text becomes part of the save key.
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A product kind that a station holds, by ID.
const ProductData* Goods(const Fields& f, const char* key) {
    // A missing catalogue and an unknown ID take the same path. The lines below rely on Fail not
    // returning, since kind is dereferenced right after it.
    int id = f.Int(key, 0, INT_MAX);
    std::shared_ptr<ProductData> kind = KindsCatalogue() ? KindsCatalogue()->Find(id) : nullptr;
    if (!kind) f.Fail(key, "no product kind has ID " + std::to_string(id) + " (see catalogue/products.json)");
    if (kind->IsMoney) f.Fail(key, "ID " + std::to_string(id) + " is the money kind; stations hold goods");
    // The pointer does not own the kind. The catalogue has to keep it alive for as long as a
    // container built from it is in use.
    return kind.get();
}

std::vector<float> Floats(const Fields& f, const char* key, float min, float max, size_t minCount,
                          size_t maxCount) {
    // Indexing a const json by an absent key is not allowed, so callers test Has first.
    const nlohmann::json& v = f.Json()[key];
    char range[64];
    std::snprintf(range, sizeof range, "from %g to %g", static_cast<double>(min), static_cast<double>(max));
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        f.Fail(key, "must be a list of " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                        " numbers");
    std::vector<float> out;
    for (const nlohmann::json& e : v) {
        // The number is tested as a double, before it is narrowed to float, so a value too large
        // for a float is refused instead of overflowing.
        if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < min ||
            e.get<double>() > max)
            f.Fail(key, std::string("must be a list of numbers ") + range);
        out.push_back(e.get<float>());
    }
    return out;
}

// A tray of product slots: a machine's input or output, a creator's output, a shelf's boards.
struct TraySpec {
    // Set by ReadTray through Goods, which fails on an unknown kind, so a tray that was read has a
    // product.
    const ProductData* product = nullptr;
    int slots = 6;
    int columns = 3;
    bool hasAt = false;
    Vector3 at;
    std::string id;  // explicit save identity; empty: the station decides
    // Rounds up so that a part-filled last row counts: 7 slots in 3 columns make (7 + 2) / 3 = 3
    // rows.
    int Rows() const { return (slots + columns - 1) / columns; }
    // Columns beyond the slot count take no room. Six slots in 3 columns give a width of 1.46 and
    // a depth of 1.04, while 2 slots in 3 columns are only 1.04 wide.
    float Width() const { return static_cast<float>(std::min(slots, columns)) * kSlotSpacing + 0.2f; }
    float Depth() const { return static_cast<float>(Rows()) * kSlotSpacing + 0.2f; }
};

// With nested true, f is a tray object of its own, so its keys are checked here and it may carry a
// position and an identity. With nested false, f holds the whole station's parameters, and the
// caller must check the keys and read "at" itself.
TraySpec ReadTray(const Fields& f, int defaultSlots, int maxSlots, int defaultColumns, bool nested) {
    if (nested) f.AllowOnly({"product", "slots", "columns", "at", "id"});
    TraySpec t;
    t.product = Goods(f, "product");
    t.slots = f.Int("slots", 1, maxSlots, defaultSlots);
    // Only the default is cut down to the slot count. An authored value may exceed it, such as 5
    // columns for 2 slots, which is why the layout code takes the smaller of the two.
    t.columns = f.Int("columns", 1, 12, std::min(defaultColumns, t.slots));
    if (nested && f.Has("at")) {
        t.hasAt = true;
        t.at = f.Vec3("at");
    }
    if (nested && f.Has("id")) {
        t.id = f.String("id");
        if (!IsHexId(t.id)) f.Fail("id", "must be 32 lowercase hexadecimal digits");
    }
    return t;
}

struct CreatorParams {
    TraySpec tray;
    float delay = 2.0f;
    Color color;
    TutorialKinds::FocusParams tutorial;  // the first-pop focus of its tray
    TutorialKinds::FocusParams pickup;    // over the creator until a product is first taken
};
CreatorParams ReadCreator(const Fields& p) {
    // No "id" is accepted here: the creator's one tray is saved under the entry's own identity.
    p.AllowOnly({"product", "delay", "slots", "columns", "at", "color", "tutorial", "pickup"});
    CreatorParams c;
    c.tray = ReadTray(p, 6, 40, 3, false);
    // ReadTray skips the position for a tray that is not nested, so it is read here from the
    // creator's own parameters.
    if (p.Has("at")) {
        c.tray.hasAt = true;
        c.tray.at = p.Vec3("at");
    }
    c.delay = p.Float("delay", 0.1f, 600.0f, 2.0f);
    c.color = p.Colour("color", Color::Hex(0x8BC34A));
    c.tutorial = TutorialKinds::ReadFocus(p, true);
    c.pickup = TutorialKinds::ReadFocus(p, false, "pickup");
    return c;
}

struct MachineParams {
    std::vector<TraySpec> inputs;
    TraySpec output;
    std::vector<float> times;
    std::vector<int> capacities;
    Color color;
};
MachineParams ReadMachine(const Fields& p) {
    p.AllowOnly({"inputs", "output", "times", "capacities", "color"});
    MachineParams m;
    if (p.Has("capacities")) {
        m.capacities = p.Ints("capacities", 1, 40);
        if (m.capacities.empty() || m.capacities.size() > 20)
            p.Fail("capacities", "must list 1 to 20 capacities");
    }
    // The largest capacity the machine can reach is both the default slot count of its trays and
    // the least they may have. Without a list this is 6.
    int largest = m.capacities.empty() ? 6 : *std::max_element(m.capacities.begin(), m.capacities.end());
    // Every tray must have a slot for each product that the highest capacity allows. With
    // capacities 4, 6 and 10, a tray of 8 slots is refused; one that leaves out "slots" gets 10
    // and passes.
    auto checkRoom = [&](const TraySpec& t, const std::string& tray) {
        if (t.slots < largest)
            p.Fail("capacities", std::to_string(largest) + " is more than the " + std::to_string(t.slots) +
                                     " slots of " + tray);
    };
    if (!p.Has("inputs")) p.Fail("inputs", "is missing");
    std::vector<Fields> inputs = p.Objects("inputs");
    if (inputs.empty() || inputs.size() > 4) p.Fail("inputs", "must list 1 to 4 trays");
    // The position in this list names the tray: BuildMachine calls the first one "input0", and
    // point entries refer to it by that name.
    for (size_t i = 0; i < inputs.size(); ++i) {
        m.inputs.push_back(ReadTray(inputs[i], largest, 40, 3, true));
        checkRoom(m.inputs.back(), "inputs[" + std::to_string(i) + "]");
    }
    m.output = ReadTray(p.Object("output"), largest, 40, 3, true);
    checkRoom(m.output, "output");
    // At least one time is guaranteed, by the minimum length or by the default, because
    // BuildMachine takes the first one without a test.
    m.times = p.Has("times") ? Floats(p, "times", 0.1f, 600.0f, 1, 20) : std::vector<float>{3.0f};
    m.color = p.Colour("color", Color::Hex(0x5B7DB1));
    return m;
}

struct ShelfParams {
    TraySpec tray;
    int customers = 3;
    Color color;
};
ShelfParams ReadShelf(const Fields& p) {
    p.AllowOnly({"product", "slots", "columns", "customers", "color"});
    ShelfParams s;
    // By default 8 slots in 4 columns, which BuildShelf turns into two boards.
    s.tray = ReadTray(p, 8, 60, 4, false);
    s.customers = p.Int("customers", 1, 10, 3);
    s.color = p.Colour("color", Color::Hex(0xB0764A));
    return s;
}

struct DeskParams {
    int queue = 4;
    float queueSpacing = 0.9f;
    int money = 0;
    int heapRows = 3;
    int heapColumns = 3;
    Color color;
};
DeskParams ReadDesk(const Fields& p) {
    p.AllowOnly(
        {"queue", "queueSpacing", "money", "heapRows", "heapColumns", "color", "tutorial", "moneyTutorial"});
    // The results are dropped: these calls only report bad tutorial parameters while the map is
    // being checked. BuildDesk reads both again when it needs them.
    TutorialKinds::ReadFocus(p, false);
    TutorialKinds::ReadFocus(p, false, "moneyTutorial");
    // Tested here because BuildDesk dereferences the money kind for its heap without a further
    // test.
    if (!KindsCatalogue() || !KindsCatalogue()->Money())
        p.Fail("", "the product catalogue has no money kind (\"Money\": true), so a desk cannot be paid");
    DeskParams d;
    d.queue = p.Int("queue", 1, 12, 4);
    d.queueSpacing = p.Float("queueSpacing", 0.5f, 3.0f, 0.9f);
    d.money = p.Int("money", 0, 1000, 0);
    d.heapRows = p.Int("heapRows", 1, 10, 3);
    d.heapColumns = p.Int("heapColumns", 1, 10, 3);
    d.color = p.Colour("color", Color::Hex(0x8D6E63));
    return d;
}

Color ReadBin(const Fields& p) {
    p.AllowOnly({"color"});
    return p.Colour("color", Color::Hex(0x607D8B));
}

std::vector<std::shared_ptr<ProductData>> ReadMart(const Fields& p) {
    p.AllowOnly({"products"});
    std::vector<std::shared_ptr<ProductData>> out;
    if (!KindsCatalogue()) p.Fail("", "no product catalogue was given to the station kinds");
    // Without a list the mart gets every kind of the catalogue except money, in catalogue order.
    if (!p.Has("products")) {
        for (const auto& kind : KindsCatalogue()->products)
            if (kind && !kind->IsMoney) out.push_back(kind);
        return out;
    }
    std::vector<int> ids = p.Ints("products", 0, INT_MAX);
    if (ids.empty()) p.Fail("products", "must list at least one product ID");
    for (int id : ids) {
        std::shared_ptr<ProductData> kind = KindsCatalogue()->Find(id);
        if (!kind)
            p.Fail("products",
                   "no product kind has ID " + std::to_string(id) + " (see catalogue/products.json)");
        // Find returns the catalogue's shared pointer, so comparing pointers is enough to spot a
        // repeated ID.
        if (std::find(out.begin(), out.end(), kind) != out.end())
            p.Fail("products", "lists ID " + std::to_string(id) + " twice");
        out.push_back(kind);
    }
    return out;
}

// ---- point kinds ----------------------------------------------------------------------------

struct PointKind {
    const char* kind;    // the point's kind
    const char* refKey;  // its param naming the station
    const char* tag;     // the tag its station collects by ("" for none)
};
// These objects are told apart by address and captured by reference in stored callbacks. Pass them
// by reference: a copy would fail the address tests, and a local one would be gone when a callback
// runs.
const PointKind kQueuePlace{"QueuePlace", "desk", ""};
const PointKind kCustomerSlot{"CustomerSlot", "shelf", StoreShelf::kSlotTag};
const PointKind kProductSlot{"ProductSlot", "station", "ProductSlot"};
const PointKind kWorkerSlot{"WorkerSlot", "station", ""};

// A missing parameter and one that is not text both read as empty. Callers can use this on entries
// whose parameters have not been checked.
std::string TextParam(const MapEntry& e, const char* key) {
    auto it = e.params.find(key);
    return it != e.params.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Names of the point entries of `point` kind that belong to `station` (and `tray`), in file order.
std::vector<std::string> PointsOf(const Maps::MapDefinition& map, const PointKind& point,
                                  const std::string& station, const std::string& tray = {}) {
    std::vector<std::string> out;
    // An empty tray matches points that name none, which is how creators, shelves and bins find
    // theirs. A machine's tray passes its role, such as "input0" or "output".
    for (const MapEntry& e : map.entries)
        if (e.kind == point.kind && TextParam(e, point.refKey) == station && TextParam(e, "tray") == tray)
            out.push_back(e.name);
    return out;
}

// After every entry is built: the point entries move under `holder` in file order (keeping where
// they were placed) and take the station's tag; then `collect` gathers them.
void AdoptPoints(BuildContext& ctx, const PointKind& point, std::vector<std::string> names, Transform* holder,
                 std::function<void()> collect) {
    // Deferred because the points may come later in the file than their station. The link holds
    // ctx and point by reference, so both must live until the links run; the names are moved into
    // it.
    ctx.links.push_back([&ctx, &point, names = std::move(names), holder, collect = std::move(collect)] {
        for (const std::string& name : names) {
            GameObject* go = ctx.objects.at(name);
            // The holder inherits the station's position, so the world position is kept here;
            // otherwise the point would shift by the station's offset.
            go->transform()->SetParent(holder, true);
            // Hidden and revealed with its station from now on, whatever its own entry said.
            go->SetActive(true);
            if (*point.tag) go->SetTag(point.tag);
            // The other point kinds are places where someone stands, so they get a mark on the
            // floor. Product slots sit on tables and boards.
            if (&point != &kProductSlot)
                StationLooks::FloorMark(go->transform(), "Mark", Color(1, 1, 1, 0.35f), {}, {0.55f, 0.55f},
                                        true);
        }
        // Called after the loop, so the station finds every point already under its holder, active
        // and tagged.
        collect();
    });
}

// ---- building -------------------------------------------------------------------------------

// Where a worker stands to use a container: a WorkerSlot point of the station (and tray) where
// the map places one, else `at` in the container's own space, facing `yaw`. Every tray, shelf and
// bin has one, so any worker group may use it.
template <typename Place>
Place* AddWorkPlace(BuildContext& ctx, const MapEntry& e, const std::string& role, GameObject& go, Vector3 at,
                    float yaw) {
    // The component goes on the object passed in, and the caller sets its container. The role is
    // empty for a station without named trays.
    auto* place = go.AddComponent<Place>();
    std::vector<std::string> points = PointsOf(ctx.map, kWorkerSlot, e.name, role);
    // A place holds a single worker slot, so a second point is an error that names both entries.
    if (points.size() > 1)
        throw MapError(ctx.Entry(points[1], e, "station").where + ": params.station: " + Quote(e.name) +
                       (role.empty() ? "" : " " + role) + " already has the worker slot " + Quote(points[0]));
    GameObject* holder = GameObject::Create("WorkerSlot", go.transform());
    if (points.empty()) {
        holder->transform()->SetLocalPosition(at);
        holder->transform()->SetLocalEulerAngles({0, yaw, 0});
        place->workerSlot = holder->transform();
    } else {
        // In this branch workerSlot stays unset until the links run. The reference guards against
        // a work place destroyed before then.
        Ref<Place> ref(place);
        Transform* t = holder->transform();
        AdoptPoints(ctx, kWorkerSlot, points, t, [ref, t] {
            if (Place* p = ref.Get(); p && t->childCount() > 0) p->workerSlot = t->GetChild(0);
        });
    }
    return place;
}

void Obstacle(GameObject& go, Vector3 center, Vector3 size) {
    auto* o = go.AddComponent<NavMeshObstacle>(size, center);
    // Carving cuts the body out of the navigation mesh, so paths lead round the station instead of
    // through it.
    o->carve = true;
}

void TradeTrigger(GameObject& go, Vector3 center, Vector2 footprint) {
    // Only x and z of the centre count. The box is lifted by half its height, so it reaches from
    // the floor up to 2.0.
    go.AddComponent<BoxCollider>(Vector3{footprint.x, kTriggerHeight, footprint.y},
                                 Vector3{center.x, kTriggerHeight * 0.5f, center.z}, true);
}

// A container's trading area: the trigger and what lets the player trade through it.
void ContainerTrigger(GameObject& go, ProductContainer* container, Vector2 footprint) {
    TradeTrigger(go, {}, footprint);
    go.AddComponent<ContainerPlayerTrigger>()->container = container;
}

// A small copy of the kind's look on a round plate atop a post: which product a tray or shelf takes.
void ProductSign(Transform* parent, const ProductData* kind, Vector3 at) {
    if (!kind) return;
    // The post is 0.4 high and centred 0.2 below the plate, so its top ends at the plate's height.
    StationLooks::Shape(parent, "SignPost", PrimitiveKind::Cylinder, Color::Hex(0x9E9E9E),
                        {at.x, at.y - 0.2f, at.z}, {0.04f, 0.4f, 0.04f});
    StationLooks::Shape(parent, "SignPlate", PrimitiveKind::Cylinder, Color::Hex(0xFFFFFF),
                        {at.x, at.y, at.z}, {0.36f, 0.03f, 0.36f});
    StationLooks::Miniature(parent, "Sign", kind, {at.x, at.y + 0.015f, at.z}, 0.8f);
}

// The sign over a shelf: a board on two posts above its back, tilted up towards the camera, with
// the product it takes on a white disc in the middle.
void AisleSign(Transform* parent, const ProductData* kind, Color shelfColor, float w, float h, float d) {
    if (!kind) return;
    // A shelf 1.98 wide gets a board of 1.386. One with 12 columns is 5.34 wide and would get
    // 3.738, so the cap of 1.6 applies.
    const float boardWidth = std::min(w * 0.7f, 1.6f), boardHeight = 0.55f;
    const Color post = Color::Hex(0x78909C);
    for (float x : {-boardWidth * 0.35f, boardWidth * 0.35f})
        StationLooks::Shape(parent, "SignPost", PrimitiveKind::Cylinder, post,
                            {x, h + 0.2f, -d * 0.5f + 0.03f}, {0.05f, 0.4f, 0.05f});
    Transform* board = GameObject::Create("AisleSign", parent)->transform();
    // Trim and badge are children of this transform, so they tilt with the board and can be placed
    // in its flat, untilted space.
    board->SetLocalPosition({0, h + 0.55f, -d * 0.5f + 0.03f});
    board->SetLocalEulerAngles({-55, 0, 0});
    const Color face{shelfColor.r * 0.75f, shelfColor.g * 0.75f, shelfColor.b * 0.75f, 1};
    StationLooks::Shape(board, "Board", PrimitiveKind::RoundedBox, face, {},
                        {boardWidth, boardHeight, 0.06f});
    StationLooks::Shape(board, "Trim", PrimitiveKind::Box, Color::Hex(0xFFFFFF), {0, -boardHeight * 0.5f, 0},
                        {boardWidth + 0.02f, 0.05f, 0.07f});
    Transform* disc = GameObject::Create("Badge", board)->transform();
    disc->SetLocalPosition({0, 0, 0.03f});
    // The badge's up is the board's face, so the product on it is seen as one on a tray is.
    disc->SetLocalEulerAngles({90, 0, 0});
    StationLooks::Shape(disc, "Disc", PrimitiveKind::Cylinder, Color::Hex(0xFFFFFF), {0, 0.005f, 0},
                        {0.46f, 0.01f, 0.46f});
    StationLooks::Miniature(disc, "Product", kind, {0, 0.01f, 0}, 1.05f);
}

// The fill count ("3/6" with the product's icon) floating at `at` over a container.
void FillDisplay(FixedPositionProductContainer* c, Transform* parent, Vector3 at) {
    // The label follows a child transform rather than a fixed point, so it moves along with the
    // container.
    GameObject* point = GameObject::Create("FillLabelAt", parent);
    point->transform()->SetLocalPosition(at);
    c->requirementFollowTarget = point->transform();
    c->uiRequirementTemplate = Templates::Find(FollowerTemplates::kFillLabel);
}

// A table of product slots with its container, save identity, trading area and obstacle.
FixedPositionProductContainer* BuildTray(BuildContext& ctx, const MapEntry& e, Transform* parent,
                                         const std::string& name, const std::string& role, const TraySpec& t,
                                         Vector3 at, const std::string& uniqueId, bool input, bool output) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    // The container builds its save key from this identity when it loads at its first frame, so it
    // is set while building. Two trays sharing one would overwrite each other's count.
    go->AddComponent<DataIdentifier>()->UniqueID = uniqueId;
    auto* c = go->AddComponent<FixedPositionProductContainer>();
    c->productData = t.product;
    c->isInput = input;
    c->isOutput = output;
    // What a machine still needs is worth a glance; outputs show their pile.
    if (input) FillDisplay(c, go->transform(), {0, kTableHeight + 0.9f, 0});

    float w = t.Width(), d = t.Depth();
    // The colour tells the player which way goods move; a tray that is both input and output would
    // show the output colour.
    Color accent = Color::Hex(output ? kOutputAccent : kInputAccent);
    StationLooks::Shape(go->transform(), "Table", PrimitiveKind::Box, Color::Hex(kTrayWood),
                        {0, kTableHeight * 0.5f, 0}, {w, kTableHeight, d}, true);
    StationLooks::Shape(go->transform(), "Rim", PrimitiveKind::Box, accent, {0, kTableHeight + 0.02f, 0},
                        {w + 0.06f, 0.04f, d + 0.06f});
    StationLooks::FloorMark(go->transform(), "TradeArea", Color(accent.r, accent.g, accent.b, 0.22f), {},
                            {w + 2 * kTradeMargin, d + 2 * kTradeMargin});
    ProductSign(go->transform(), t.product, {w * 0.5f + 0.1f, kTableHeight + 0.5f, -d * 0.5f});
    // Same size as the floor mark above. Keep the two in step, or the player would see an area
    // that does not match where trading works.
    ContainerTrigger(*go, c, {w + 2 * kTradeMargin, d + 2 * kTradeMargin});
    Obstacle(*go, {0, kTableHeight * 0.5f, 0}, {w, kTableHeight, d});
    // Workers stand on the far side of the tray from its station's body, out of its way.
    Vector3 out{at.x, 0, at.z};
    // A tray placed at the station's centre has no outward direction, and normalising a zero
    // vector would give none, so +z is used.
    out = out.sqrMagnitude() > 1e-6f ? out.normalized() : Vector3{0, 0, 1};
    // Half the tray's extent along the outward direction plus the gap. For a default output beside
    // a machine, out is (1, 0, 0) and the width 1.46, so the worker stands 0.73 + 0.5 = 1.23 from
    // the tray's centre.
    float reach = std::fabs(out.x) * w * 0.5f + std::fabs(out.z) * d * 0.5f + kWorkerGap;
    // The yaw points back along the outward direction, so the worker faces the tray: a place on
    // the +x side gives -90 degrees, which looks towards -x.
    AddWorkPlace<ProductWorkPlace>(ctx, e, role, *go, out * reach,
                                   std::atan2(-out.x, -out.z) * Mathf::Rad2Deg)
        ->container = c;

    GameObject* slots = GameObject::Create("Slots", go->transform());
    std::vector<std::string> points = PointsOf(ctx.map, kProductSlot, e.name, role);
    if (points.empty()) {
        // The smaller count centres a single short row: 2 slots in 3 columns sit at x -0.21 and
        // 0.21 instead of leaning to one side.
        int rows = t.Rows(), cols = std::min(t.slots, t.columns);
        for (int i = 0; i < t.slots; ++i) {
            // Slots fill row by row. With 6 slots in 3 columns, slot 0 lies at x -0.42, z -0.21
            // and slot 4 at x 0, z 0.21, both at a height of 0.7 + 0.04 + 0.17 = 0.91.
            int col = i % t.columns, row = i / t.columns;
            GameObject* s = GameObject::Create("Slot", slots->transform());
            s->SetTag(kProductSlot.tag);
            s->transform()->SetLocalPosition({(static_cast<float>(col) - (cols - 1) * 0.5f) * kSlotSpacing,
                                              kTableHeight + 0.04f + kProductLift,
                                              (static_cast<float>(row) - (rows - 1) * 0.5f) * kSlotSpacing});
        }
        // Runs after the loop, once the slots exist and carry their tag. With slots from the map
        // the same call has to wait for the links.
        c->GetPositions();
    } else {
        AdoptPoints(ctx, kProductSlot, points, slots->transform(), [c] { c->GetPositions(); });
    }
    return c;
}

// Trays of a machine or creator sit beside the body unless placed with "at".
Vector3 TrayAt(const TraySpec& t, float x, float z) {
    // An authored position replaces the computed one completely, height included.
    return t.hasAt ? t.at : Vector3{x, 0, z};
}

// The focus shown when the first product is taken from `tray`; it points at its target entry
// (the station itself without one), and a tray there that takes this product hides it when the
// product is put in.
void LinkFirstPopTutorial(BuildContext& ctx, const MapEntry& e, const TutorialKinds::FocusParams& authored,
                          GameObject& go, ProductContainer* tray) {
    // The target may be an entry that is not built yet, so all the work waits for the links. The
    // entry is kept by address and must still exist then.
    if (!tray) return;
    const MapEntry* self = &e;
    GameObject* owner = &go;
    ctx.links.push_back([&ctx, self, authored, owner, tray] {
        GameObject* target =
            authored.target.empty() ? owner : ctx.Object(authored.target, *self, "tutorial.target");
        TutorialFocus* focus =
            TutorialKinds::BuildFocus(*self, authored, owner->transform(), target->transform());
        // The tray triggers the focus when a product is popped, and the container found below
        // hides it when one is pushed.
        tray->firstPopTutorial = focus;
        TutorialKinds::ChainAfter(ctx, *self, authored, focus);
        std::vector<ProductContainer*> containers;
        target->GetComponentsInChildren<ProductContainer>(containers, true);
        for (ProductContainer* c : containers) {
            // Only the first input of the same kind is linked. Products are compared by address,
            // which works because both trays got theirs from the same catalogue. The tray itself
            // is left out, as the target may be its own station.
            if (c != tray && c->IsInput() && c->ProductData() == tray->ProductData()) {
                c->firstPushTutorial = focus;
                break;
            }
        }
    });
}

void BuildCreator(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    CreatorParams c = ReadCreator(p);
    auto* creator = go.AddComponent<ProductCreator>();
    // Set while building, because the creator copies it into its timer at its first frame; later
    // changes would not reach that timer.
    creator->delaySpawnTime = c.delay;

    const Vector3 body{1.1f, 0.8f, 1.1f};
    StationLooks::Shape(go.transform(), "Crate", PrimitiveKind::RoundedBox, c.color, {0, body.y * 0.5f, 0},
                        body, true);
    // Slats round the crate, darker than its boards.
    const Color slat{c.color.r * 0.78f, c.color.g * 0.78f, c.color.b * 0.78f, 1};
    for (float y : {0.22f, 0.5f})
        StationLooks::Shape(go.transform(), "Slat", PrimitiveKind::Box, slat, {0, y, 0},
                            {body.x + 0.02f, 0.07f, body.z + 0.02f});
    StationLooks::Shape(go.transform(), "Lid", PrimitiveKind::Box, Color::Hex(0x558B2F),
                        {0, body.y + 0.04f, 0}, {body.x + 0.08f, 0.08f, body.z + 0.08f});
    // What it makes, on a turntable on the lid that turns while the crate fills its tray.
    Transform* table = GameObject::Create("Turntable", go.transform())->transform();
    table->SetLocalPosition({0, body.y + 0.08f, 0});
    StationLooks::Shape(table, "Plate", PrimitiveKind::Cylinder, Color::Hex(0xFFFFFF), {0, 0.02f, 0},
                        {0.7f, 0.04f, 0.7f});
    StationLooks::Shape(table, "Mark", PrimitiveKind::Box, Color::Hex(kOutputAccent), {0, 0.042f, 0.28f},
                        {0.08f, 0.01f, 0.12f});
    Transform* sample = StationLooks::Miniature(table, "Sample", c.tray.product, {0, 0.04f, 0}, 1.35f);
    // The turntable is handed over as the rotor, and the sample rides on it as its child. The bob
    // height of 0 keeps the sample level, so it only turns.
    auto* motion = go.AddComponent<StationMotion>();
    motion->rotor = table;
    motion->icon = sample;
    motion->spinSpeed = 90.0f;
    motion->bobHeight = 0.0f;
    Obstacle(go, {0, body.y * 0.5f, 0}, body);

    // Leaves 0.25 between crate and tray: with the default depth of 1.04 the tray's centre lies at
    // 0.55 + 0.25 + 0.52 = 1.32.
    Vector3 at = TrayAt(c.tray, 0, body.z * 0.5f + 0.25f + c.tray.Depth() * 0.5f);
    // The empty role makes the tray look for points that name no tray, and the count is saved
    // under the entry's own identity.
    creator->container = BuildTray(ctx, e, go.transform(), "Output", "", c.tray, at, e.uniqueId, false, true);
    motion->container = creator->container;
    // Must come before the pickup block: the link queued here sets firstPopTutorial, which the
    // link queued there reads.
    if (c.tutorial.present) LinkFirstPopTutorial(ctx, e, c.tutorial, go, creator->container.Get());
    if (c.pickup.present)
        if (ProductContainer* tray = creator->container.Get()) {
            // The step before the first-pop focus: it points at the creator until a product is taken.
            TutorialFocus* pickup = TutorialKinds::BuildFocus(e, c.pickup, go.transform(), nullptr, "Pickup");
            tray->takeTutorial = pickup;
            TutorialKinds::ChainAfter(ctx, e, c.pickup, pickup, true);
            // The first-pop focus does not exist until its own link has run, so the two can only
            // be chained in a later link. Without a first-pop tutorial the second pointer is null.
            ctx.links.push_back([tray, pickup = Engine::Ref<TutorialFocus>(pickup)] {
                TutorialKinds::Chain(pickup.Get(), tray->firstPopTutorial.Get(), false);
            });
        }
}

void BuildMachine(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    MachineParams m = ReadMachine(p);
    auto* machine = go.AddComponent<ManufacturingMachine>();
    machine->manuTimes = m.times;
    machine->capacities = m.capacities;
    // The first time is the starting one. ReadMachine ensures that the list is not empty.
    machine->timeManufacture = m.times.front();

    const Vector3 body{1.6f, 1.5f, 1.4f};
    // The animated looks hang under this child. Trays and the two product points are children of
    // the station itself, so movement of the body leaves them in place.
    GameObject* animated = GameObject::Create("Body", go.transform());
    auto* animator = animated->AddComponent<Animator>(StationLooks::MachineController());
    machine->animationController = animated->AddComponent<ManufacturingMachineAnimationController>();
    StationLooks::Shape(animated->transform(), "Case", PrimitiveKind::RoundedBox, m.color,
                        {0, body.y * 0.5f, 0}, body, true);
    StationLooks::Shape(animated->transform(), "Stripe", PrimitiveKind::Box, Color::Hex(0xFFFFFF),
                        {0, body.y * 0.62f, body.z * 0.5f + 0.005f}, {body.x * 0.9f, 0.08f, 0.01f});
    // The mouth on top of the input side with a rotor in it, the chute on the output side.
    StationLooks::Shape(animated->transform(), "Hopper", PrimitiveKind::Cylinder, Color::Hex(0x3D5A80),
                        {-0.4f, body.y + 0.12f, 0}, {0.6f, 0.24f, 0.6f});
    StationLooks::Shape(animated->transform(), "Mouth", PrimitiveKind::Disc, Color::Hex(0x1B2A3D),
                        {-0.4f, body.y + 0.245f, 0}, {0.48f, 1, 0.48f});
    Transform* rotor = GameObject::Create("Rotor", animated->transform())->transform();
    rotor->SetLocalPosition({-0.4f, body.y + 0.26f, 0});
    // Two bars through the same centre, the second turned by 90 degrees, form a cross of four
    // blades.
    for (float yaw : {0.0f, 90.0f})
        StationLooks::Shape(rotor, "Blade", PrimitiveKind::Box, Color::Hex(0xCFD8DC), {},
                            {0.44f, 0.03f, 0.07f})
            ->transform()
            ->SetLocalEulerAngles({0, yaw, 0});
    StationLooks::Shape(animated->transform(), "Chute", PrimitiveKind::Box, Color::Hex(0x3D5A80),
                        {body.x * 0.5f + 0.08f, 0.85f, 0}, {0.16f, 0.36f, 0.5f});
    // What it makes, on a round plate atop the output side; it hops while the machine works.
    StationLooks::Shape(animated->transform(), "IconRim", PrimitiveKind::Cylinder, Color::Hex(kOutputAccent),
                        {0.38f, body.y + 0.02f, 0}, {0.7f, 0.04f, 0.7f});
    StationLooks::Shape(animated->transform(), "IconPlate", PrimitiveKind::Cylinder, Color::Hex(0xFFFFFF),
                        {0.38f, body.y + 0.03f, 0}, {0.6f, 0.04f, 0.6f});
    // The motion and the lamp both get the machine's animator, so what they show can follow its
    // state without a link to the machine.
    auto* motion = animated->AddComponent<StationMotion>();
    motion->animator = animator;
    motion->rotor = rotor;
    motion->icon = StationLooks::Miniature(animated->transform(), "Icon", m.output.product,
                                           {0.38f, body.y + 0.05f, 0}, 1.3f);
    auto* lamp = animated->AddComponent<StationLamp>();
    lamp->animator = animator;
    lamp->lamp = StationLooks::Shape(animated->transform(), "Lamp", PrimitiveKind::Sphere, lamp->offColor,
                                     {0.45f, body.y - 0.2f, body.z * 0.5f + 0.05f}, {0.18f, 0.18f, 0.18f});
    Obstacle(go, {0, body.y * 0.5f, 0}, body);

    // Products use these points at the hopper and the chute as the machine's ends. They repeat the
    // offsets of those shapes, so move them together.
    GameObject* mouth = GameObject::Create("InputPosition", go.transform());
    mouth->transform()->SetLocalPosition({-0.4f, body.y + 0.15f, 0});
    machine->inputPosition = mouth->transform();
    GameObject* out = GameObject::Create("OutputPosition", go.transform());
    out->transform()->SetLocalPosition({body.x * 0.5f + 0.1f, 0.8f, 0});
    machine->outputPosition = out->transform();

    // Inputs on the left (-x), side by side along z; the output on the right.
    float depthSum = 0;
    // Adds up the depths first, so the row of inputs can be centred on the machine whatever the
    // size of each tray.
    for (const TraySpec& t : m.inputs) depthSum += t.Depth();
    // The near edge of the row. Two default trays of depth 1.04 with a gap of 0.6 start at -(2.08
    // + 0.6) / 2 = -1.34, which puts their centres at -0.82 and 0.82.
    float z = -(depthSum + 0.6f * static_cast<float>(m.inputs.size() - 1)) * 0.5f;
    for (size_t i = 0; i < m.inputs.size(); ++i) {
        const TraySpec& t = m.inputs[i];
        std::string role = "input" + std::to_string(i);
        Vector3 at = TrayAt(t, -(body.x * 0.5f + 0.3f + t.Width() * 0.5f), z + t.Depth() * 0.5f);
        // A tray with its own "at" still uses up its share of the row, so the others do not close
        // the gap.
        z += t.Depth() + 0.6f;
        // Each input needs an identity of its own, derived from the entry's and the role.
        // Reordering inputs without explicit IDs therefore makes them trade stored counts.
        std::string id = t.id.empty() ? DerivedStationId(e.uniqueId, role) : t.id;
        machine->inputContainers.emplace_back(
            BuildTray(ctx, e, go.transform(), "Input" + std::to_string(i), role, t, at, id, true, false));
    }
    Vector3 at = TrayAt(m.output, body.x * 0.5f + 0.3f + m.output.Width() * 0.5f, 0);
    // Unlike the inputs, the output falls back to the entry's own identity, so the two cannot
    // share a key by default.
    machine->outputContainer = BuildTray(ctx, e, go.transform(), "Output", "output", m.output, at,
                                         m.output.id.empty() ? e.uniqueId : m.output.id, false, true);
}

void BuildShelf(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    ShelfParams s = ReadShelf(p);
    auto* shelf = go.AddComponent<StoreShelf>();
    const TraySpec& t = s.tray;
    // Each row of the tray becomes a tier. The default 8 slots in 4 columns give 2 tiers, a width
    // of 1.98 and a height of 1.35.
    int cols = std::min(t.slots, t.columns), tiers = t.Rows();
    float w = static_cast<float>(cols) * kSlotSpacing + 0.3f, d = 0.6f;
    float h = 0.35f + static_cast<float>(tiers) * kTierHeight;

    // Container, identity, trigger and work place sit on this child, which has no offset, so
    // positions in it equal positions in the shelf.
    GameObject* holder = GameObject::Create("Container", go.transform());
    holder->AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    auto* c = holder->AddComponent<FixedPositionProductContainer>();
    c->productData = t.product;
    // isOutput keeps its default of false, so the player can fill the shelf but not take goods
    // back from it.
    c->isInput = true;
    shelf->container = c;
    // Above and behind the back board, so it clears the bubbles of customers waiting in front.
    FillDisplay(c, holder->transform(), {0, h + 1.9f, -d * 0.5f});

    StationLooks::Shape(go.transform(), "Base", PrimitiveKind::Box, s.color, {0, 0.1f, 0}, {w, 0.2f, d},
                        true);
    StationLooks::Shape(go.transform(), "Back", PrimitiveKind::Box, s.color, {0, h * 0.5f, -d * 0.5f + 0.03f},
                        {w, h, 0.06f});
    // Boards lie at 0.3, 0.8 and so on. Products use the same tier step, with their centres at
    // 0.49 and 0.99, so a new tier height has to reach both.
    for (int tier = 0; tier < tiers; ++tier)
        StationLooks::Shape(go.transform(), "Board", PrimitiveKind::Box, Color::Hex(0xD9A066),
                            {0, 0.3f + static_cast<float>(tier) * kTierHeight, 0.02f}, {w, 0.04f, d - 0.04f});
    AisleSign(go.transform(), t.product, s.color, w, h, d);
    Obstacle(go, {0, h * 0.5f, 0}, {w, h, d});
    Vector2 area{w + 2 * kTradeMargin, d + 2 * kTradeMargin};
    ContainerTrigger(*holder, c, area);
    StationLooks::FloorMark(go.transform(), "TradeArea", Color::Hex(kInputAccent, 0.18f), {}, area);
    // Beside the front's end, clear of the customers' places, facing the shelf.
    AddWorkPlace<ProductWorkPlace>(ctx, e, "", *holder, {w * 0.5f + kWorkerGap, 0, d * 0.5f + 0.3f}, 180)
        ->container = c;

    GameObject* slots = GameObject::Create("Slots", holder->transform());
    std::vector<std::string> productPoints = PointsOf(ctx.map, kProductSlot, e.name);
    if (productPoints.empty()) {
        for (int i = 0; i < t.slots; ++i) {
            // Fills the lowest board first, left to right: slot 5 of 4 columns is the second place
            // on the second tier.
            int col = i % t.columns, tier = i / t.columns;
            GameObject* slot = GameObject::Create("Slot", slots->transform());
            slot->SetTag(kProductSlot.tag);
            slot->transform()->SetLocalPosition(
                {(static_cast<float>(col) - (cols - 1) * 0.5f) * kSlotSpacing,
                 0.32f + static_cast<float>(tier) * kTierHeight + kProductLift, 0.02f});
        }
        c->GetPositions();
    } else {
        AdoptPoints(ctx, kProductSlot, productPoints, slots->transform(), [c] { c->GetPositions(); });
    }

    // Waiting places in front of the shelf (+z), spread along it.
    GameObject* places = GameObject::Create("CustomerPlaces", go.transform());
    // When the map places customer points, they replace the generated places and the "customers"
    // count is not used.
    std::vector<std::string> customerPoints = PointsOf(ctx.map, kCustomerSlot, e.name);
    if (customerPoints.empty()) {
        // Wide enough apart that the waiting customers' bubbles overlap only a little.
        float spacing = std::max(0.9f, w / static_cast<float>(s.customers));
        for (int i = 0; i < s.customers; ++i) {
            GameObject* place = GameObject::Create("Place", places->transform());
            // The tag marks the place for the shelf's own search in GetPositions, so it is set
            // before that call.
            place->SetTag(StoreShelf::kSlotTag);
            place->transform()->SetLocalPosition(
                {(static_cast<float>(i) - (s.customers - 1) * 0.5f) * spacing, 0, d * 0.5f + 0.75f});
            StationLooks::FloorMark(place->transform(), "Mark", Color(1, 1, 1, 0.35f), {}, {0.55f, 0.55f},
                                    true);
        }
        shelf->GetPositions();
    } else {
        AdoptPoints(ctx, kCustomerSlot, customerPoints, places->transform(),
                    [shelf] { shelf->GetPositions(); });
    }
}

void BuildBin(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    Color color = ReadBin(p);
    auto* bin = go.AddComponent<RecyleBin>();
    StationLooks::Shape(go.transform(), "Can", PrimitiveKind::Cylinder, color, {0, 0.45f, 0},
                        {0.8f, 0.9f, 0.8f}, true);
    StationLooks::Shape(go.transform(), "Rim", PrimitiveKind::Cylinder, Color::Hex(0x455A64), {0, 0.92f, 0},
                        {0.88f, 0.06f, 0.88f});
    StationLooks::Shape(go.transform(), "Inside", PrimitiveKind::Disc, Color::Hex(0x263238), {0, 0.951f, 0},
                        {0.72f, 1, 0.72f});
    // Discarded products fly to this point at 0.6, below the can's rim at 0.92, so they end inside
    // it.
    GameObject* point = GameObject::Create("CollectPoint", go.transform());
    point->transform()->SetLocalPosition({0, 0.6f, 0});
    bin->collectPoint = point->transform();
    Vector2 area{0.8f + 2 * kTradeMargin, 0.8f + 2 * kTradeMargin};
    // The trigger goes on the bin's own object, next to the component that answers the player's
    // stay.
    TradeTrigger(go, {}, area);
    StationLooks::FloorMark(go.transform(), "TradeArea", Color::Hex(0xE57373, 0.22f), {}, area, true);
    Obstacle(go, {0, 0.45f, 0}, {0.8f, 0.9f, 0.8f});
    // In front of the can, facing it.
    AddWorkPlace<RecyleBinWorkPlace>(ctx, e, "", go, {0, 0, 0.4f + kWorkerGap}, 180)->container = bin;
}

void BuildDesk(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    DeskParams d = ReadDesk(p);
    auto* desk = go.AddComponent<CashierDesk>();
    // Built first, because the money tutorial further down is chained to desk->tutorial.
    if (TutorialKinds::FocusParams tutorial = TutorialKinds::ReadFocus(p, false); tutorial.present) {
        desk->tutorial = TutorialKinds::BuildFocus(e, tutorial, go.transform());
        TutorialKinds::ChainAfter(ctx, e, tutorial, desk->tutorial.Get());
    }
    desk->packagingBoxTemplate = Templates::Find(StationTemplates::kPackagingBox);
    // Registers the box template on the first desk that finds none; later desks then find it by
    // name.
    if (!desk->packagingBoxTemplate) desk->packagingBoxTemplate = StationTemplates::RegisterPackagingBox();
    // Without an audio manager the desk is still built, only with no sound assigned.
    if (AudioManager* audio = AudioManager::Ins()) desk->cashAudio = audio->FindClip(kCashSound);

    // The counter along x; customers queue in front (+z), the player serves from behind (-z).
    const Vector3 counter{2.0f, 0.95f, 0.7f};
    StationLooks::Shape(go.transform(), "Counter", PrimitiveKind::Box, d.color, {0, counter.y * 0.5f, 0},
                        counter, true);
    StationLooks::Shape(go.transform(), "Top", PrimitiveKind::Box, Color::Hex(0xEFEBE9),
                        {0, counter.y + 0.025f, 0}, {counter.x + 0.06f, 0.05f, counter.z + 0.06f});
    StationLooks::Shape(go.transform(), "Register", PrimitiveKind::RoundedBox, Color::Hex(0x37474F),
                        {-0.55f, counter.y + 0.17f, -0.1f}, {0.45f, 0.24f, 0.36f});
    StationLooks::Shape(go.transform(), "Screen", PrimitiveKind::Box, Color::Hex(0x80DEEA),
                        {-0.55f, counter.y + 0.38f, -0.2f}, {0.34f, 0.2f, 0.03f});
    Obstacle(go, {0, counter.y * 0.5f, 0}, counter);
    Vector2 serveArea{counter.x + 0.4f, 1.4f};
    // Centred 0.7 behind the counter's back edge and 1.4 deep, so the area runs from that edge at
    // z -0.35 to -1.75. The mark below repeats these numbers.
    TradeTrigger(go, {0, 0, -counter.z * 0.5f - 0.7f}, serveArea);
    StationLooks::FloorMark(go.transform(), "ServeArea", Color::Hex(0xFFD54F, 0.3f),
                            {0, 0, -counter.z * 0.5f - 0.7f}, serveArea);

    GameObject* boxAt = GameObject::Create("PackagingBoxPosition", go.transform());
    boxAt->transform()->SetLocalPosition({0.35f, counter.y + 0.05f, 0.05f});
    desk->packagingBoxPosition = boxAt->transform();
    GameObject* cashier = GameObject::Create("CashierSlot", go.transform());
    cashier->transform()->SetLocalPosition({0, 0, -counter.z * 0.5f - 0.6f});

    // The money heap beside the counter's right end, on the floor where the player walks over it.
    GameObject* heapObject = GameObject::Create("MoneyHeap", go.transform());
    heapObject->transform()->SetLocalPosition({counter.x * 0.5f + 0.9f, 0.05f, -0.2f});
    // The heap's count and its record of the starting money are both stored under this identity.
    heapObject->AddComponent<DataIdentifier>()->UniqueID = e.uniqueId;
    auto* heap = heapObject->AddComponent<MoneyContainer>();
    heap->productData = KindsCatalogue()->Money().get();
    heap->defaultMoney = d.money;
    heap->rowCount = d.heapRows;
    heap->colCount = d.heapColumns;
    // The spacing along x and z comes back as 0.3 and 0.22 in heapSize below. Change them
    // together, or the pad and trigger no longer fit the pile.
    heap->distanceX = 0.3f;
    heap->distanceY = 0.1f;
    heap->distanceZ = 0.22f;
    desk->moneyContainer = heap;
    // The step after serving: the heap's pointer stays until the player takes money from it.
    if (TutorialKinds::FocusParams money = TutorialKinds::ReadFocus(p, false, "moneyTutorial");
        money.present) {
        TutorialFocus* focus =
            TutorialKinds::BuildFocus(e, money, go.transform(), heapObject->transform(), "Money");
        heap->takeTutorial = focus;
        TutorialKinds::Chain(desk->tutorial.Get(), focus, true);
    }
    // The longer side of the pile plus a border: 3 by 3 pieces give max(0.9, 0.66) + 0.9 = 1.8.
    // Pad and trigger are square, so both use this one size.
    float heapSize =
        std::max(0.3f * static_cast<float>(d.heapRows), 0.22f * static_cast<float>(d.heapColumns)) + 0.9f;
    ContainerTrigger(*heapObject, heap, {heapSize, heapSize});
    StationLooks::FloorMark(heapObject->transform(), "Pad", Color::Hex(0x81C784, 0.55f), {},
                            {heapSize, heapSize}, true);
    GameObject* thief = GameObject::Create("ThiefSlot", go.transform());
    // Half a unit beyond the outer edge of the heap's pad: with a pad of 1.8 the thief stands at x
    // 1 + 0.9 + 0.9 + 0.5 = 3.3.
    thief->transform()->SetLocalPosition({counter.x * 0.5f + 0.9f + heapSize * 0.5f + 0.5f, 0, -0.2f});
    desk->thiefSlot = thief->transform();

    GameObject* queue = GameObject::Create("Queue", go.transform());
    std::vector<std::string> points = PointsOf(ctx.map, kQueuePlace, e.name);
    // Index 0 is the place nearest the counter, and its mark is stronger. By default the places
    // lie at z 0.95, 1.85, 2.75 and 3.65.
    if (points.empty()) {
        for (int i = 0; i < d.queue; ++i) {
            GameObject* place = GameObject::Create("Place", queue->transform());
            place->transform()->SetLocalPosition(
                {0, 0, counter.z * 0.5f + 0.6f + d.queueSpacing * static_cast<float>(i)});
            desk->queuePositions.emplace_back(place->transform());
            StationLooks::FloorMark(place->transform(), "Mark", Color(1, 1, 1, i == 0 ? 0.55f : 0.35f), {},
                                    {0.55f, 0.55f}, true);
        }
    } else {
        Transform* holder = queue->transform();
        // The holder's children follow the file order, so the map has to list its queue points
        // from the counter outwards. They replace the generated places, and the "queue" count is
        // not used.
        AdoptPoints(ctx, kQueuePlace, points, holder, [desk, holder] {
            for (Transform* place : holder->Children()) desk->queuePositions.emplace_back(place);
        });
    }
}

// Zones that reveal features; the mart counts them for the map's progress.
constexpr const char* kUnlockZoneKind = "UnlockFeatureZone";

// The mart holds the map's product catalogue and station lists: a map has exactly one.
void CheckOneMart(const Maps::MapDefinition& map) {
    // The first mart is remembered so that the error for several marts can point at an entry of
    // the file.
    const MapEntry* first = nullptr;
    int marts = 0;
    for (const MapEntry& e : map.entries) {
        if (e.kind != "Mart") continue;
        if (!first) first = &e;
        ++marts;
    }
    if (marts == 0) throw MapError(map.file + ": entries: a map needs one Mart entry and has none");
    if (marts > 1)
        throw MapError(first->where + ": kind: a map has one Mart entry, this one has " +
                       std::to_string(marts));
}

// A station (or one of its trays) has one place where workers stand.
void CheckOneWorkerSlotEach(const Maps::MapDefinition& map) {
    std::map<std::string, const MapEntry*> first;
    for (const MapEntry& e : map.entries) {
        if (e.kind != kWorkerSlot.kind) continue;
        const std::string station = TextParam(e, kWorkerSlot.refKey);
        const std::string tray = TextParam(e, "tray");
        // The line break keeps station and tray apart, so "a" with "bc" and "ab" with "c" make
        // different keys. emplace keeps the earlier entry, which lets the message name it.
        auto [it, fresh] = first.emplace(station + "\n" + tray, &e);
        if (!fresh)
            throw MapError(e.where + ": params.station: " + Quote(station) +
                           (tray.empty() ? "" : " " + tray) + " already has the worker slot " +
                           Quote(it->second->name));
    }
}

void BuildMart(const MapEntry& e, const Fields& p, GameObject& go, BuildContext& ctx) {
    auto* products = go.AddComponent<ProductsManager>();
    // The mart holds these kinds by shared pointer, whereas the containers keep plain pointers.
    products->productDatas = ReadMart(p);
    auto* mart = go.AddComponent<MartManager>();
    mart->mapIndex = ctx.map.mapIndex;
    // A map without music skips the lookup and its warning. An unknown name only warns, and the
    // map is still built.
    if (AudioManager* audio = AudioManager::Ins(); audio && !ctx.map.music.empty()) {
        mart->gameBGAudio = audio->FindClip(ctx.map.music);
        if (!mart->gameBGAudio)
            Log::Warn("{}: music {} is not a sound of settings/audio.json; the map plays no music",
                      ctx.map.file, Quote(ctx.map.music));
    }
    // The mart may stand anywhere in the file, so the lists are gathered once all entries are
    // built. They follow the file order of the stations.
    ctx.links.push_back([&ctx, mart] {
        // The player, when the map's environment built one.
        mart->player = ctx.root->GetComponentInChildren<Player>(true);
        for (const MapEntry& other : ctx.map.entries) {
            GameObject* o = ctx.objects.at(other.name);
            // These components sit directly on their entry's object, where BuildBin, BuildDesk and
            // BuildShelf put them, so no search through children is needed.
            if (other.kind == "RecyleBin")
                mart->recyleBinWorkPlaces.emplace_back(o->GetComponent<RecyleBinWorkPlace>());
            if (other.kind == "CashierDesk") mart->cashierDesks.emplace_back(o->GetComponent<CashierDesk>());
            if (other.kind == "StoreShelf") mart->stores.emplace_back(o->GetComponent<StoreShelf>());
            // A zone not on sale yet is no part of the map's progress until it is.
            if (other.kind == kUnlockZoneKind &&
                (!other.params.is_object() || other.params.value("onSale", true)))
                mart->unlockFeatureZones.emplace_back(o);
        }
    });
}

// A point entry must name a station of the right kind (and, for product slots, one of its trays).
void CheckPoint(const MapEntry& e, const Maps::MapDefinition& map, const PointKind& point,
                const std::vector<std::string>& stationKinds) {
    // Runs with the whole map at hand, since a point can only be judged against the entry it
    // names.
    Fields p(e.params, e.where + ": params");
    std::string station = p.String(point.refKey);
    const MapEntry* found = map.Find(station);
    if (!found) p.Fail(point.refKey, "no entry is named " + Quote(station));
    const MapEntry& target = *found;
    // The allowed kinds come from RegisterPoint, and the message joins them with "or".
    if (std::find(stationKinds.begin(), stationKinds.end(), target.kind) == stationKinds.end()) {
        std::string wanted;
        for (const std::string& k : stationKinds) wanted += (wanted.empty() ? "" : " or ") + k;
        p.Fail(point.refKey, Quote(station) + " is a " + target.kind + ", not a " + wanted);
    }
    // Queue places and customer slots have no tray, so for them the check ends here.
    if (&point != &kProductSlot && &point != &kWorkerSlot) return;
    std::string tray = TextParam(e, "tray");
    if (target.kind != "ManufacturingMachine") {
        if (!tray.empty()) p.Fail("tray", "only a ManufacturingMachine has trays to choose from");
        return;
    }
    // Counted from the raw parameters of the machine. An absent list counts as 0 inputs, which
    // leaves "output" as the one valid name.
    size_t inputs = target.params.contains("inputs") ? target.params["inputs"].size() : 0;
    bool known = tray == "output";
    // Builds the same names as BuildMachine: two inputs allow "input0" and "input1". An empty tray
    // matches none of them, so a point on a machine must say which tray it means.
    for (size_t i = 0; i < inputs; ++i) known = known || tray == "input" + std::to_string(i);
    // The test for 0 inputs matters, as the count is unsigned and 0 - 1 would wrap round to a huge
    // number in the message.
    if (!known)
        p.Fail("tray", (tray.empty() ? std::string("is missing") : Quote(tray) + " is not a tray") + " of " +
                           Quote(station) + " (\"output\" or \"input0\" to \"input" +
                           std::to_string(inputs == 0 ? 0 : inputs - 1) + "\")");
}

void ValidatePoint(const Fields& p, const PointKind& point) {
    if (&point == &kProductSlot || &point == &kWorkerSlot)
        p.AllowOnly({point.refKey, "tray"});
    else
        p.AllowOnly({point.refKey});
    // The values are not needed here; reading them as text reports a wrong type or a missing
    // station name.
    p.String(point.refKey);
    if (p.Has("tray")) p.String("tray");
}

void RegisterPoint(const PointKind& point, std::vector<std::string> stationKinds) {
    // The builder is empty because the point's station does the work. The point is captured by
    // reference, which its static lifetime allows, while stationKinds is a parameter and has to be
    // copied.
    Maps::MapKinds::Register(
        {point.kind, [&point](const MapEntry&, const Fields& p) { ValidatePoint(p, point); },
         [](const MapEntry&, const Fields&, GameObject&, BuildContext&) {}, false,
         [&point, stationKinds](const MapEntry& e, const Fields&, const Maps::MapDefinition& map) {
             CheckPoint(e, map, point, stationKinds);
         }});
}

}  // namespace

void RegisterStationKinds(std::shared_ptr<const ProductCatalogue> catalogue) {
    // Stored first, since the validators and builders registered below look products up in it
    // whenever they run.
    KindsCatalogue() = std::move(catalogue);
    StationTemplates::RegisterAll();
    using Maps::MapKinds;
    // The flag is true for the kinds whose builders use the entry's uniqueId: creator, machine,
    // shelf and desk. Mart, bin and points save nothing under it.
    MapKinds::Register({"Mart", [](const MapEntry&, const Fields& p) { ReadMart(p); }, BuildMart, false});
    // These two checks look at the map as a whole, because one entry cannot tell whether another
    // like it exists.
    MapKinds::AddMapCheck(CheckOneMart);
    MapKinds::AddMapCheck(CheckOneWorkerSlotEach);
    MapKinds::Register({"ProductCreator", [](const MapEntry&, const Fields& p) { ReadCreator(p); },
                        BuildCreator, true, TutorialKinds::CheckFocusTarget});
    MapKinds::Register({"ManufacturingMachine", [](const MapEntry&, const Fields& p) { ReadMachine(p); },
                        BuildMachine, true});
    MapKinds::Register(
        {"StoreShelf", [](const MapEntry&, const Fields& p) { ReadShelf(p); }, BuildShelf, true});
    MapKinds::Register({"RecyleBin", [](const MapEntry&, const Fields& p) { ReadBin(p); }, BuildBin, false});
    // The extra check runs with the whole map, where names that the tutorial parameters refer to
    // can be looked up.
    MapKinds::Register({"CashierDesk", [](const MapEntry&, const Fields& p) { ReadDesk(p); }, BuildDesk, true,
                        [](const MapEntry& e, const Fields& p, const Maps::MapDefinition& map) {
                            TutorialKinds::CheckFocusLinks(e, p, map, {"tutorial"});
                        }});
    // Each list must name the kinds whose builders call PointsOf for that point. A kind listed
    // here without such a call would pass the check, yet its points would not be adopted.
    RegisterPoint(kQueuePlace, {"CashierDesk"});
    RegisterPoint(kCustomerSlot, {"StoreShelf"});
    RegisterPoint(kProductSlot, {"ManufacturingMachine", "ProductCreator", "StoreShelf"});
    // Bins are included because BuildBin also goes through AddWorkPlace. Desks are not: their
    // cashier slot is fixed in BuildDesk.
    RegisterPoint(kWorkerSlot, {"ManufacturingMachine", "ProductCreator", "StoreShelf", "RecyleBin"});
}
