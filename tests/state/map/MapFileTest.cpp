/*
 * Checks how map text becomes a MapDefinition and then game objects, and what each of the two
 * stages refuses. ParseMap judges the text, its fields and the entries against each other;
 * BuildMap then uses the kinds registered in MapKinds to check parameters, create objects and run
 * the links that builders queued. Both report failure by throwing a MapError that says where the
 * problem is. The registry is shared state, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "state/map/MapFile.h"
#include "state/map/MapKinds.h"
#include "support/EngineFixture.h"

using namespace Maps;

namespace {
// The one valid map; each failing case but the first is this text with a single edit. Replace
// looks for exact text, so changing the spacing here breaks those cases. shelf_a refers to zone_a,
// which comes after it, and desk is locked by zone_a.
const char* kGood = R"({
  "format": 1, "map": 0, "music": "map0",
  "floor": {"min": [-10, -15], "max": [10, 15]},
  "walls": [{"from": [-10, 15], "to": [10, 15]}],
  "player": {"position": [0, 0, 0], "yaw": 180},
  "entries": [
    {"name": "shelf_a", "kind": "Shelf", "id": "0123456789abcdef0123456789abcdef",
     "position": [2, 0, 3], "yaw": 90, "params": {"capacity": 6, "next": "zone_a"}},
    {"name": "zone_a", "kind": "Zone", "id": "fedcba9876543210fedcba9876543210",
     "position": [4, 0, 3]},
    {"name": "desk", "kind": "Shelf", "id": "00000000000000000000000000000001",
     "position": [-4, 0, 3], "lockedBy": "zone_a", "params": {"capacity": 2}}
  ]
})";

// Kinds for the tests: a shelf with a capacity and an optional reference, and a zone.
struct Marker : Engine::Behaviour {
    bool awoken = false;
    int capacity = 0;
    // Not owned. Set by the queued link and left null for an entry without a "next" parameter.
    Engine::GameObject* next = nullptr;
    void Awake() override { awoken = true; }
};

class MapFileTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MapKinds::Clear();
        // The first function only checks the parameters; the second builds, reading them again
        // with the same range.
        MapKinds::Register(
            {"Shelf",
             [](const MapEntry&, const Fields& p) {
                 p.AllowOnly({"capacity", "next"});
                 p.Int("capacity", 1, 99);
             },
             [](const MapEntry& e, const Fields& p, Engine::GameObject& go, BuildContext& ctx) {
                 auto* m = go.AddComponent<Marker>();
                 m->capacity = p.Int("capacity", 1, 99);
                 if (p.Has("next")) {
                     std::string next = p.String("next");
                     // Queued, not looked up now, because the named entry may come later in the
                     // file and have no object yet. The marker and the name are captured by value,
                     // but the entry and the context by reference, so both must still exist when
                     // the links run.
                     ctx.links.push_back([m, next, &e, &ctx] { m->next = ctx.Object(next, e, "next"); });
                 }
             },
             true});
        // A kind may have neither a check nor a builder; its entry can still be the target of a
        // link.
        MapKinds::Register({"Zone", nullptr, nullptr, true});
    }
    void TearDown() override {
        MapKinds::Clear();
        EngineTest::TearDown();
    }
    // Changes only the first match, in its own copy. If the text is not found the test fails, so
    // an edit that no longer fits kGood cannot go unnoticed.
    static std::string Replace(std::string s, const std::string& from, const std::string& to) {
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    }
};
}  // namespace

TEST_F(MapFileTest, AGoodMapBuildsLinkedEntriesAndKeepsLockedOnesHidden) {
    MapDefinition def = ParseMap(kGood, "map0.json");
    EXPECT_EQ(def.entries.size(), 3u);
    EXPECT_EQ(def.entries[0].uniqueId, "0123456789abcdef0123456789abcdef");
    BuildMap(def);
    auto* shelf = Engine::GameObject::Find("shelf_a");
    ASSERT_NE(shelf, nullptr);
    auto* m = shelf->GetComponent<Marker>();
    EXPECT_TRUE(m->awoken);
    EXPECT_EQ(m->capacity, 6);
    EXPECT_EQ(m->next, Engine::GameObject::Find("zone_a"));
    EXPECT_NEAR(shelf->transform()->position().x, 2.0f, 1e-5f);
    EXPECT_EQ(Engine::GameObject::Find("desk"), nullptr) << "locked entries stay inactive";
}

TEST_F(MapFileTest, EveryKindOfErrorNamesTheFileTheEntryAndTheProblem) {
    // Each text breaks one rule and mentions is a piece of the message it must cause. The floor
    // with max -9.5 is not reversed, since min is -10: it is refused at a width of 0.5. A repeated
    // name or id is reported against the later entry, entries[1].
    struct Case {
        std::string text;
        std::string mentions;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {Replace(kGood, R"("format": 1)", R"("format": 2)"), "format"},
        {Replace(kGood, R"("floor": {"min": [-10, -15], "max": [10, 15]},)", ""), "floor: is missing"},
        {Replace(kGood, R"("max": [10, 15])", R"("max": [-9.5, 15])"), "floor: max"},
        {Replace(kGood, R"("position": [0, 0, 0])", R"("position": [50, 0, 0])"),
         "player: position: must be on the floor"},
        {Replace(kGood, R"("name": "zone_a")", R"("name": "shelf_a")"),
         "entries[1] \"shelf_a\": name: is used"},
        {Replace(kGood, R"("fedcba9876543210fedcba9876543210")", R"("0123456789abcdef0123456789abcdef")"),
         "entries[1] \"zone_a\": id: is used"},
        {Replace(kGood, R"("fedcba9876543210fedcba9876543210")", R"("FEDCBA9876543210FEDCBA9876543210")"),
         "id: must be 32 lowercase"},
        {Replace(kGood, R"("position": [2, 0, 3])", R"("position": [2, 0])"),
         "\"shelf_a\": position: must be [x, y, z]"},
        {Replace(kGood, R"("lockedBy": "zone_a")", R"("lockedBy": "zone_b")"),
         "\"desk\": lockedBy: no entry is named \"zone_b\""},
        {Replace(kGood, R"("yaw": 90,)", R"("yaw": 90, "colour": 1,)"),
         "\"shelf_a\": colour: is not a known field"},
    };
    for (const Case& c : cases) {
        try {
            ParseMap(c.text, "data/maps/map0.json");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted a map that should fail with: " << c.mentions;
        } catch (const MapError& e) {
            std::string msg = e.what();
            // rfind with position 0 can match only at the start, so this demands that the message
            // begins with the file name as it was passed in.
            EXPECT_EQ(msg.rfind("data/maps/map0.json", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
    }
}

TEST_F(MapFileTest, KindErrorsStopTheBuildBeforeAnythingIsLeftBehind) {
    struct Case {
        std::string text;
        std::string mentions;
    } cases[] = {
        {Replace(kGood, R"("kind": "Zone")", R"("kind": "Zoen")"),
         "\"zone_a\": kind: \"Zoen\" is not a kind of station"},
        {Replace(kGood, R"("capacity": 6,)", R"("capacity": 600,)"),
         "\"shelf_a\": params: capacity: must be a whole number from 1 to 99"},
        {Replace(kGood, R"( "id": "fedcba9876543210fedcba9876543210",)", ""), "\"zone_a\": id: is missing"},
        {Replace(kGood, R"("next": "zone_a")", R"("next": "nowhere")"),
         "\"shelf_a\": params.next: no entry is named \"nowhere\""},
    };
    for (const Case& c : cases) {
        // Outside the try block: these texts must parse without error, which leaves their faults
        // for BuildMap to find. Even the missing id gets through parsing.
        MapDefinition def = ParseMap(c.text, "map0.json");
        size_t before = Engine::Runtime::Get().ObjectCount();
        try {
            BuildMap(def);
            ADD_FAILURE() << "built a map that should fail with: " << c.mentions;
        } catch (const MapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        // The "nowhere" case is the hardest: its name is resolved by a queued link, when shelf_a's
        // object already exists, so a failed build has to remove what it made.
        EXPECT_EQ(Engine::Runtime::Get().ObjectCount(), before);
    }
}
