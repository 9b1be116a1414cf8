/*
 * Builds small scenes of colliders, runs frames of a chosen length and checks which trigger
 * messages arrive, to whom and in what order. Recorder components append to one shared log; Take
 * hands it over and empties it, so each comparison covers just the time since the previous Take.
 * Pairs and messages are expected in creation order, which makes the order of the Box and Ball
 * calls part of each test. The parameterised suites compare shapes at distances just inside and
 * just outside contact, and a random scatter checks the pair search against a plain double loop.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
// Shared by all recorders and longer lived than a single test, which is why SetUp clears it.
std::vector<std::string> gLog;

// Writes "self:Kind:other" for every trigger message its object receives.
struct Recorder : Behaviour {
    void OnTriggerEnter(Collider* other) override { Note("Enter", other); }
    void OnTriggerStay(Collider* other) override { Note("Stay", other); }
    void OnTriggerExit(Collider* other) override { Note("Exit", other); }
    void Note(const char* kind, Collider* other) {
        // Both names are copied into the line at once, so the log stays readable after either
        // object is destroyed.
        gLog.push_back(gameObject()->name() + ":" + kind + ":" + other->gameObject()->name());
    }
};

// The door rule of the game: open while anything is inside.
struct DoorCounter : Behaviour {
    int inside = 0;
    int exits = 0;
    // Counts stays that arrive while nothing is counted as inside, which would mean a stay without
    // an open enter.
    int staysAfterExit = 0;
    void OnTriggerEnter(Collider*) override { ++inside; }
    void OnTriggerStay(Collider*) override {
        if (inside <= 0) ++staysAfterExit;
    }
    void OnTriggerExit(Collider*) override {
        --inside;
        ++exits;
    }
};

using Log = std::vector<std::string>;

class Triggers : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
    }
    // One frame of exactly one physics step.
    void Step() { Frame(0.02f); }
    // Returns the messages logged since the last call and empties the log. Tests also call it for
    // that second effect alone, to drop the enters of their setup.
    Log Take() {
        Log out = gLog;
        gLog.clear();
        return out;
    }
    // Solid unless asked otherwise, while Box is a trigger by default, so a plain Ball inside a
    // plain Box makes a pair that reports.
    GameObject* Ball(const std::string& name, Vector3 pos, float radius = 0.5f, bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>(radius, Vector3{}, trigger);
        go->AddComponent<Recorder>();
        return go;
    }
    GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = true) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>(size, Vector3{}, trigger);
        go->AddComponent<Recorder>();
        return go;
    }
};
}  // namespace

TEST_F(Triggers, SphereMovingThroughBoxReportsEnterStayExitToBothSides) {
    Box("Door", {}, {2, 2, 2});
    auto* ball = Ball("Ball", {-3, 0, 0});
    struct Row {
        float x;
        Log expected;
    };
    // The door spans x -1..1; the ball's radius is 0.5. Door was created first: it hears first.
    const std::vector<Row> rows = {
        {-3.0f, {}},
        {-1.6f, {}},
        {-1.2f, {"Door:Enter:Ball", "Ball:Enter:Door"}},
        {0.0f, {"Door:Stay:Ball", "Ball:Stay:Door"}},
        {1.4f, {"Door:Stay:Ball", "Ball:Stay:Door"}},
        {1.6f, {"Door:Exit:Ball", "Ball:Exit:Door"}},
        {3.0f, {}},
        {0.0f, {"Door:Enter:Ball", "Ball:Enter:Door"}},
    };
    // The rows build on each other: the same ball moves on, and whether a row expects Enter or
    // Stay depends on the row before it. The last row jumps from 3 back to 0 and must give a fresh
    // enter.
    for (const Row& r : rows) {
        ball->transform()->SetPosition({r.x, 0, 0});
        Step();
        EXPECT_EQ(Take(), r.expected) << "ball at x=" << r.x;
    }
}

TEST_F(Triggers, OnlyPairsWithATriggerOnActiveObjectsReportAndDisabledBehavioursStillHear) {
    auto* solidA = Ball("SolidA", {});
    Ball("SolidB", {0.2f, 0, 0});
    Step();
    EXPECT_TRUE(Take().empty()) << "two non-trigger colliders ignore each other";

    auto* zone = Box("Zone", {}, {3, 3, 3});
    // A disabled behaviour is still expected to get trigger messages, so these two recorders
    // appear in the log below although they are switched off.
    zone->GetComponent<Recorder>()->SetEnabled(false);
    solidA->GetComponent<Recorder>()->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(),
              (Log{"SolidA:Enter:Zone", "Zone:Enter:SolidA", "SolidB:Enter:Zone", "Zone:Enter:SolidB"}));

    // Two colliders on one object never pair.
    auto* self = Box("Self", {10, 0, 0}, {1, 1, 1});
    // Both colliders are triggers around the same centre, so they would report if they sat on
    // different objects.
    self->AddComponent<SphereCollider>(1.0f, Vector3{}, true);
    Take();
    Step();
    // The solids are still in Zone and go on sending stays in this step, so the check looks for
    // lines of Self and not for an empty log.
    for (const std::string& line : Take()) EXPECT_EQ(line.find("Self:"), std::string::npos) << line;
}

namespace {
// Ways for a collider to drop out without moving away. The first three act within the call, the
// two destroys only at the end of the frame.
enum class Leave { DeactivateObject, DeactivateParent, DisableCollider, DestroyObject, DestroyCollider };
struct LeaveCase {
    const char* name;
    Leave how;
    // False where the collider is destroyed, since nothing is left to switch on again; the test
    // then ends after the exit checks.
    bool canReturn;
};
// GoogleTest finds this function through the argument's namespace and prints the case name in
// place of raw bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}
class TriggerLeave : public Triggers, public ::testing::WithParamInterface<LeaveCase> {};
}  // namespace

// Puts a player in a door, takes it out in one of the ways, and expects the count to return to
// zero through a single exit. Where the player can come back, it must be announced by a new enter
// and not by a stay.
TEST_P(TriggerLeave, SurvivorGetsExactlyOneExitAndNoStayAfterIt) {
    const LeaveCase& c = GetParam();
    auto* door = Box("Door", {}, {2, 2, 2});
    auto* counter = door->AddComponent<DoorCounter>();
    auto* holder = GameObject::Create("Holder");
    // The player hangs below Holder so that one case can switch it off through its parent, without
    // touching the player itself.
    auto* player = GameObject::Create("Player", holder->transform());
    player->AddComponent<SphereCollider>(0.5f);
    player->AddComponent<Recorder>();
    Step();
    ASSERT_EQ(counter->inside, 1);
    Take();

    switch (c.how) {
        case Leave::DeactivateObject:
            player->SetActive(false);
            break;
        case Leave::DeactivateParent:
            holder->SetActive(false);
            break;
        case Leave::DisableCollider:
            player->GetComponent<SphereCollider>()->SetEnabled(false);
            break;
        case Leave::DestroyObject:
            Object::Destroy(player);
            break;
        case Leave::DestroyCollider:
            Object::Destroy(player->GetComponent<SphereCollider>());
            break;
    }
    // Object::Destroy only marks its target for later, so the count is still 1 at this point in
    // those two cases. In the others the exit must have been sent before the call returned.
    bool deferred = c.how == Leave::DestroyObject || c.how == Leave::DestroyCollider;
    if (!deferred) {
        EXPECT_EQ(counter->inside, 0) << "exit reported in the same call";
    }
    Step();  // a destroy takes effect at the end of this frame
    EXPECT_EQ(counter->inside, 0);
    EXPECT_EQ(counter->exits, 1);
    // With only its collider gone the player's object is still active and hears the exit too.
    bool playerHears = c.how == Leave::DisableCollider || c.how == Leave::DestroyCollider;
    // Holds everything since the Take before the switch, so exits sent at once and exits sent
    // during the step are counted alike.
    Log log = Take();
    auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    EXPECT_EQ(count("Door:Exit:Player"), 1);
    EXPECT_EQ(count("Player:Exit:Door"), playerHears ? 1 : 0);

    // Five more steps give a repeated exit or a stray stay the chance to show up.
    Frames(5, 0.02f);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_EQ(counter->staysAfterExit, 0);
    EXPECT_TRUE(Take().empty());

    if (!c.canReturn) return;
    switch (c.how) {
        case Leave::DeactivateObject:
            player->SetActive(true);
            break;
        case Leave::DeactivateParent:
            holder->SetActive(true);
            break;
        // Only DisableCollider arrives here, because both destroy cases have returned above.
        default:
            player->GetComponent<SphereCollider>()->SetEnabled(true);
            break;
    }
    Step();
    EXPECT_EQ(counter->inside, 1);
    EXPECT_EQ(Take(), (Log{"Door:Enter:Player", "Player:Enter:Door"}));
}

// The lambda makes the case name part of the test name, so names must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeave,
                         ::testing::Values(LeaveCase{"DeactivateObject", Leave::DeactivateObject, true},
                                           LeaveCase{"DeactivateParent", Leave::DeactivateParent, true},
                                           LeaveCase{"DisableCollider", Leave::DisableCollider, true},
                                           LeaveCase{"DestroyObject", Leave::DestroyObject, false},
                                           LeaveCase{"DestroyCollider", Leave::DestroyCollider, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, TriggerDeactivatedAroundAPlayerTellsThePlayerOnce) {
    auto* zone = Box("Zone", {}, {4, 2, 4});
    Ball("Player", {});
    Step();
    Take();
    zone->SetActive(false);
    // No step lies between the call and this check, so the exit must be sent from within
    // SetActive. Zone's own object is inactive by then and hears nothing.
    EXPECT_EQ(Take(), (Log{"Player:Exit:Zone"}));
    Frames(3, 0.02f);
    EXPECT_TRUE(Take().empty());
    zone->SetActive(true);
    Step();
    // The pair was dropped on deactivation, so it starts again with an enter. Zone keeps its place
    // ahead of Player, as order follows creation and not activation.
    EXPECT_EQ(Take(), (Log{"Zone:Enter:Player", "Player:Enter:Zone"}));
}

TEST_F(Triggers, ExitHandlerThatTakesOutAnotherColliderChainsItsExits) {
    // When the player leaves zone A, A hides an item lying in zones C, E and F.
    struct HideOnExit : Behaviour {
        GameObject* item = nullptr;
        void OnTriggerExit(Collider*) override { item->SetActive(false); }
    };
    auto* a = Box("A", {0, 0, 0}, {2, 2, 2});
    Box("D", {0, 0, 0}, {3, 3, 3});
    for (const char* name : {"C", "E", "F"}) Box(name, {10, 0, 0}, {2, 2, 2});
    auto* player = Ball("P", {0, 0, 0}, 0.2f);
    auto* item = Ball("I", {10, 0, 0}, 0.2f);
    // Comes after the Recorder that Box added, so A writes its own exit line before the item is
    // hidden.
    a->AddComponent<HideOnExit>()->item = item;
    Step();
    Take();
    player->SetActive(false);
    EXPECT_EQ(Take(), (Log{"A:Exit:P", "C:Exit:I", "E:Exit:I", "F:Exit:I", "D:Exit:P"}));
}

TEST_F(Triggers, PlayerStandingInTwoStationsHearsStayFromBoth) {
    // Side by side, not touching each other (two triggers would pair with each other too).
    Box("Tray", {-1.2f, 0, 0}, {2, 2, 2});
    // Tray ends at x = -0.2 and this zone begins at 0.2, which leaves a gap of 0.4. The ball
    // covers -0.5 to 0.5 and so reaches into both.
    Box("BuyZone", {1.2f, 0, 0}, {2, 2, 2});
    Ball("Player", {0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Tray:Enter:Player", "Player:Enter:Tray", "BuyZone:Enter:Player",
                           "Player:Enter:BuyZone"}));
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(Take(), (Log{"Tray:Stay:Player", "Player:Stay:Tray", "BuyZone:Stay:Player",
                               "Player:Stay:BuyZone"}));
    }
}

TEST_F(Triggers, StepDeliversExitsThenEntersThenStaysInCreationOrder) {
    Box("A", {0, 0, 0}, {2, 2, 2});
    Box("B", {5, 0, 0}, {2, 2, 2});
    auto* p = Ball("P", {0, 0, 0});
    // Starts outside both boxes, as B ends at x = 6 and the ball begins at 9.5.
    auto* q = Ball("Q", {10, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"A:Enter:P", "P:Enter:A"}));
    // P leaves A for B while Q arrives in A: the exit comes first, then the enters by pair.
    p->transform()->SetPosition({5, 0, 0});
    q->transform()->SetPosition({0, 0, 0});
    Step();
    // Exits of the whole step go out before its first enter. Among the enters the pair of A and Q
    // leads because A is older than B, even though P was created before Q.
    EXPECT_EQ(Take(), (Log{"A:Exit:P", "P:Exit:A", "A:Enter:Q", "Q:Enter:A", "B:Enter:P", "P:Enter:B"}));
    Step();
    EXPECT_EQ(Take(), (Log{"A:Stay:Q", "Q:Stay:A", "B:Stay:P", "P:Stay:B"}));
}

TEST_F(Triggers, HandlerTakingTheOtherOutMidEnterKeepsTheBookkeepingRight) {
    // A pickup volume that swallows whatever enters it, like a recycle bin: by deactivating the
    // item, or by switching off only its collider.
    struct Swallow : Behaviour {
        bool onlyCollider = false;
        void OnTriggerEnter(Collider* other) override {
            if (onlyCollider)
                other->SetEnabled(false);
            else
                other->gameObject()->SetActive(false);
        }
    };
    for (bool onlyCollider : {false, true}) {
        auto* bin = Box("Bin", {}, {2, 2, 2});
        auto* counter = bin->AddComponent<DoorCounter>();
        // Added last, so the bin's Recorder and DoorCounter have already heard the enter when the
        // item is taken out. The exit that follows then brings the count from 1 back to 0.
        bin->AddComponent<Swallow>()->onlyCollider = onlyCollider;
        Ball("Item", {});
        Step();
        // The bin heard enter, then exit when the item went. The item never heard its enter,
        // so it hears no exit either, even while its object is still active.
        EXPECT_EQ(Take(), (Log{"Bin:Enter:Item", "Bin:Exit:Item"})) << onlyCollider;
        EXPECT_EQ(counter->inside, 0);
        Frames(2, 0.02f);
        EXPECT_TRUE(Take().empty());
        // The next pass builds another Bin and Item in the same place, so this pass's objects have
        // to be gone or they would pair with the new ones.
        Runtime::Get().Reset();
    }
}

TEST_F(Triggers, HandlersChangingTheirObjectsComponentsDoNotCostOthersTheirMessage) {
    struct Grower : Behaviour {
        void OnTriggerEnter(Collider*) override { gameObject()->AddComponent<DoorCounter>(); }
    };
    struct Shrinker : Behaviour {
        // Removes the component whose handler is running, while the message is still on its way to
        // the components after it.
        void OnTriggerEnter(Collider*) override { Runtime::Get().DestroyImmediate(this); }
    };
    auto* zone = GameObject::Create("Zone");
    zone->AddComponent<BoxCollider>(Vector3{2, 2, 2}, Vector3{}, true);
    // The order matters: Shrinker and Grower change the component list before the first counter
    // has had its turn.
    zone->AddComponent<Shrinker>();
    zone->AddComponent<Grower>();
    auto* first = zone->AddComponent<DoorCounter>();
    auto* p = Ball("P", {});
    Step();
    // The shrinker went, the counter after it still heard, and so did the one added meanwhile.
    std::vector<DoorCounter*> counters;
    zone->GetComponents(counters);
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(zone->GetComponent<Shrinker>(), nullptr);
    EXPECT_EQ(first->inside, 1);
    // The counter added during delivery must hear that same enter. Had it missed it, the exit
    // below would take it to -1 instead of 0.
    EXPECT_EQ(counters[1]->inside, 1);
    p->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(first->inside, 0);
    EXPECT_EQ(counters[1]->inside, 0);
}

TEST_F(Triggers, NoMessagesBetweenStepsOrWhenNoStepRuns) {
    Box("Zone", {}, {2, 2, 2});
    Ball("P", {});
    Frame(0.01f);  // half a step: no physics yet
    EXPECT_TRUE(Take().empty());
    // The two halves add up to one step of 0.02, so the enter comes in this frame.
    Frame(0.01f);
    EXPECT_EQ(Take(), (Log{"Zone:Enter:P", "P:Enter:Zone"}));
    Frame(0.05f);  // two steps in one frame
    // 0.05 holds two steps of 0.02 with 0.01 left over, so each stay is sent twice.
    EXPECT_EQ(Take(), (Log{"Zone:Stay:P", "P:Stay:Zone", "Zone:Stay:P", "P:Stay:Zone"}));
}

namespace {
// The scale goes on a parent, the rotation and size on the child box, and the probe is a solid
// sphere placed in world space.
struct ShapeCase {
    const char* name;
    Vector3 boxEuler;
    Vector3 boxScale;
    Vector3 boxSize;
    Vector3 probe;
    float probeRadius;
    bool overlaps;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}
class RotatedScaledBox : public Triggers, public ::testing::WithParamInterface<ShapeCase> {};
}  // namespace

TEST_P(RotatedScaledBox, OverlapFollowsRotationAndLossyScale) {
    const ShapeCase& c = GetParam();
    // Scale on a parent, rotation on the child: the collider sees both through the hierarchy.
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetLocalScale(c.boxScale);
    auto* box = GameObject::Create("Box", parent->transform());
    box->transform()->SetLocalEulerAngles(c.boxEuler);
    box->AddComponent<BoxCollider>(c.boxSize, Vector3{}, true);
    box->AddComponent<Recorder>();
    Ball("Probe", c.probe, c.probeRadius);
    Step();
    // Nothing overlapped before this first step, so any message at all means that the two shapes
    // touch.
    EXPECT_EQ(!Take().empty(), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotatedScaledBox,
    ::testing::Values(
        ShapeCase{"LongAxisAlongX", {0, 0, 0}, {1, 1, 1}, {4, 1, 0.5f}, {0, 0, 1.5f}, 0.2f, false},
        ShapeCase{"TurnedToZ", {0, 90, 0}, {1, 1, 1}, {4, 1, 0.5f}, {0, 0, 1.5f}, 0.2f, true},
        ShapeCase{"CornerOfTurnedCube", {0, 45, 0}, {1, 1, 1}, {1, 1, 1}, {0.65f, 0, 0}, 0.01f, true},
        ShapeCase{"FaceOfUpright", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0.65f, 0, 0}, 0.01f, false},
        ShapeCase{"ScaledParentWidens", {0, 0, 0}, {3, 1, 1}, {1, 1, 1}, {1.4f, 0, 0}, 0.05f, true},
        ShapeCase{"ScaledParentNotDeeper", {0, 0, 0}, {3, 1, 1}, {1, 1, 1}, {0, 0, 0.6f}, 0.05f, false},
        // The lossy scale applies along the box's own axes, as the transform reports it.
        ShapeCase{"ScaleThenTurn", {0, 90, 0}, {3, 1, 1}, {1, 1, 1}, {0, 0, 1.4f}, 0.05f, true},
        ShapeCase{"NegativeScale", {0, 0, 0}, {-2, 1, 1}, {1, 1, 1}, {-0.9f, 0, 0}, 0.05f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, TurnedBoxesWhoseBoundsMeetButShapesDoNot) {
    Box("A", {}, {1, 1, 1});
    auto* b = Box("B", {1.0f, 0, 1.0f}, {1, 1, 1});
    b->transform()->SetEulerAngles({0, 45, 0});
    Step();
    EXPECT_TRUE(Take().empty());
    b->transform()->SetPosition({0.8f, 0, 0.8f});
    Step();
    EXPECT_EQ(Take(), (Log{"A:Enter:B", "B:Enter:A"}));
}

namespace {
struct CapsuleCase {
    const char* name;
    // The axis the capsule lies along: 0 for x, 1 for y, 2 for z.
    int direction;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
    bool overlaps;
};
void PrintTo(const CapsuleCase& c, std::ostream* os) {
    *os << c.name;
}
class CapsuleVsBox : public Triggers, public ::testing::WithParamInterface<CapsuleCase> {};
}  // namespace

// A unit box trigger at the origin; a capsule of radius 0.3 and height 2.
TEST_P(CapsuleVsBox, Overlap) {
    const CapsuleCase& c = GetParam();
    Box("Box", {}, {1, 1, 1});
    auto* cap = GameObject::Create("Capsule");
    cap->transform()->SetPosition(c.position);
    cap->transform()->SetEulerAngles(c.euler);
    // Scale is expected to grow the capsule itself. Doubling x and z gives a radius of 0.6, which
    // reaches the box face at 0.5 from x = 1.0; doubling y gives a half length of 2, which reaches
    // the top from y = 2.2.
    cap->transform()->SetLocalScale(c.scale);
    // Solid and without a Recorder, so the log holds only what the box heard.
    cap->AddComponent<CapsuleCollider>(0.3f, 2.0f, c.direction);
    Step();
    EXPECT_EQ(!Take().empty(), c.overlaps);
}

// Sides meet at 0.5 + 0.3 = 0.8. The height of 2 includes the round ends, so a tip meets the top
// at 0.5 + 1.0 = 1.5. Beside an edge the distance runs to the edge itself: at (0.7, 0.7) it is
// 0.283 and touches, at (0.72, 0.72) it is 0.311 and does not. Tilted by -45 degrees the capsule
// points at the corner, and its inner end comes within 0.29 of it; tilted the other way it passes
// about 0.99 away.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapsuleVsBox,
    ::testing::Values(CapsuleCase{"SideTouching", 1, {0.79f, 0, 0}, {}, {1, 1, 1}, true},
                      CapsuleCase{"SideApart", 1, {0.81f, 0, 0}, {}, {1, 1, 1}, false},
                      CapsuleCase{"TipOnTop", 1, {0, 1.49f, 0}, {}, {1, 1, 1}, true},
                      CapsuleCase{"TipAbove", 1, {0, 1.51f, 0}, {}, {1, 1, 1}, false},
                      CapsuleCase{"LyingAlongXAbove", 0, {0, 0.79f, 0}, {}, {1, 1, 1}, true},
                      CapsuleCase{"LyingAlongXHigher", 0, {0, 0.81f, 0}, {}, {1, 1, 1}, false},
                      CapsuleCase{"AlongZNearEdge", 2, {0.7f, 0.7f, 0}, {}, {1, 1, 1}, true},
                      CapsuleCase{"AlongZPastEdge", 2, {0.72f, 0.72f, 0}, {}, {1, 1, 1}, false},
                      CapsuleCase{"TiltedIntoCorner", 1, {1.2f, 1.2f, 0}, {0, 0, -45}, {1, 1, 1}, true},
                      CapsuleCase{"TiltedAcrossCorner", 1, {1.2f, 1.2f, 0}, {0, 0, 45}, {1, 1, 1}, false},
                      CapsuleCase{"WideScaleGrowsRadius", 1, {1.0f, 0, 0}, {}, {2, 1, 2}, true},
                      CapsuleCase{"TallScaleGrowsLength", 1, {0, 2.2f, 0}, {}, {1, 2, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, SphereAndCapsulePairs) {
    auto* cap = GameObject::Create("Cap");
    // Height 3 less two round ends of 0.5 leaves a straight part from y = -1 to 1. A probe of
    // radius 0.45 therefore touches when its own core is less than 0.95 from that segment.
    auto* cc = cap->AddComponent<CapsuleCollider>(0.5f, 3.0f, 1, Vector3{}, true);
    struct Row {
        WorldShape probe;
        bool overlaps;
    };
    const std::vector<Row> rows = {
        {MakeSphere({0.9f, 0.9f, 0}, 0.45f), true},  // beside the straight part
        {MakeSphere({1.0f, 0, 0}, 0.45f), false},
        {MakeSphere({0, 1.9f, 0}, 0.45f), true},     // over the cap: 1.9 - 1.0 < 0.95
        {MakeSphere({0.6f, 1.9f, 0}, 0.3f), false},  // off the rounded end, inside its bounds
        {MakeCapsule({-1, 1, 0.9f}, {1, 1, 0.9f}, 0.45f), true},
        {MakeCapsule({-1, 1, 1.1f}, {1, 1, 1.1f}, 0.45f), false},
    };
    // Asks the collider directly, so neither a physics step nor the search for pairs takes part in
    // the result.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(cc->Overlaps(rows[i].probe), rows[i].overlaps) << "row " << i;
}

TEST_F(Triggers, BroadPhaseFindsExactlyThePairsABruteForceFinds) {
    // Seeded scatter of every kind, some large enough to take the oversized path; each step's
    // enters must be the brute-force pair set, whatever the cell size.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-30.0f, 30.0f), size(0.2f, 3.0f), unit(0.0f, 1.0f);
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        auto* go = GameObject::Create("C" + std::to_string(i));
        // The factor 0.05 squeezes heights into -1.5 to 1.5, so the scatter is nearly flat and
        // many shapes meet.
        go->transform()->SetPosition({pos(rng), pos(rng) * 0.05f, pos(rng)});
        go->transform()->SetEulerAngles({0, unit(rng) * 360.0f, 0});
        bool trigger = unit(rng) < 0.5f;
        float k = unit(rng);
        // Eight of the 400 become boxes 40 long, far larger than the cells of 0.5 and 4 used
        // below.
        if (i % 50 == 0)
            all.push_back(go->AddComponent<BoxCollider>(Vector3{40, 2, 3}, Vector3{}, trigger));
        else if (k < 0.4f)
            all.push_back(
                go->AddComponent<BoxCollider>(Vector3{size(rng), size(rng), size(rng)}, Vector3{}, trigger));
        else if (k < 0.7f)
            all.push_back(go->AddComponent<SphereCollider>(size(rng) * 0.5f, Vector3{}, trigger));
        else
            all.push_back(go->AddComponent<CapsuleCollider>(size(rng) * 0.3f, size(rng) * 2, i % 3, Vector3{},
                                                            trigger));
    }
    // Filled in creation order without sorting, whereas PairSink puts the smaller id first. The
    // two sets can match only while ids rise with creation.
    std::set<std::pair<int, int>> expected;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if ((all[i]->isTrigger || all[j]->isTrigger) && all[i]->Overlaps(all[j]->GetWorldShape()))
                expected.insert({all[i]->GetInstanceID(), all[j]->GetInstanceID()});
    // Guards against a scatter so thin that finding the same pairs would prove little.
    ASSERT_GT(expected.size(), 50u);

    struct PairSink : Behaviour {
        std::set<std::pair<int, int>>* out = nullptr;
        void OnTriggerEnter(Collider* other) override {
            // Each object carries a single collider, so this lookup is unambiguous. Both sides
            // report the same pair, and the set merges the two.
            int a = GetComponent<Collider>()->GetInstanceID(), b = other->GetInstanceID();
            out->insert({std::min(a, b), std::max(a, b)});
        }
    };
    for (float cell : {0.5f, 4.0f, 100.0f}) {
        std::set<std::pair<int, int>> found;
        Physics::SetCellSize(cell);
        for (Collider* c : all) {
            if (auto* s = c->GetComponent<PairSink>()) Object::Destroy(s);
            // Switching the colliders off ends their pairs, so the step below has to report each
            // overlap as a new enter.
            c->SetEnabled(false);
        }
        // Needed before the colliders come back: the old sinks point at the previous pass's set,
        // which no longer exists.
        Frame(0.0f);  // the sinks go
        for (Collider* c : all) {
            c->gameObject()->AddComponent<PairSink>()->out = &found;
            c->SetEnabled(true);
        }
        Step();
        EXPECT_EQ(found, expected) << "cell size " << cell;
        // The statistic counts a pair once, not once for each side that hears of it.
        EXPECT_EQ(Physics::LastStepStats().overlaps, static_cast<int>(expected.size()));
    }
    // The cell size is shared state, so later tests would otherwise run with the 100 of the last
    // pass.
    Physics::SetCellSize(4.0f);
}

TEST_F(Triggers, OverlapSphereListsActiveCollidersInCreationOrder) {
    auto* a = Box("A", {1, 0, 0}, {1, 1, 1}, false);
    auto* b = Ball("B", {-1, 0, 0}, 0.5f, true);
    auto* c = Ball("C", {0, 0, 1}, 0.5f, false);
    Ball("Far", {9, 0, 0});
    std::vector<Collider*> hits;
    // A, B and C each come within 0.5 of the origin, while Far begins at 8.5.
    EXPECT_EQ(Physics::OverlapSphere({}, 1.0f, hits), 3);
    EXPECT_EQ(hits, (std::vector<Collider*>{a->GetComponent<Collider>(), b->GetComponent<Collider>(),
                                            c->GetComponent<Collider>()}));
    // The last argument leaves triggers out, which drops B. The list is replaced and not appended
    // to.
    Physics::OverlapSphere({}, 1.0f, hits, false);
    EXPECT_EQ(hits, (std::vector<Collider*>{a->GetComponent<Collider>(), c->GetComponent<Collider>()}));
    // C goes through its object and A through its collider alone; either is enough to hide a
    // collider from the query.
    c->SetActive(false);
    a->GetComponent<Collider>()->SetEnabled(false);
    Physics::OverlapSphere({}, 1.0f, hits);
    EXPECT_EQ(hits, (std::vector<Collider*>{b->GetComponent<Collider>()}));
}
