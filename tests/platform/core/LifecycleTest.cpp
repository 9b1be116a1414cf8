/*
 * Pins the order of behaviour callbacks and the lifetime rules of objects, handles, templates and
 * scenes. Probe writes its callbacks to a global log, and Take hands over what has gathered since
 * the last look, so each comparison covers one step of a test. Awake and OnEnable run inside the
 * call that makes an object live; Start, the updates and destruction wait for Frame. Tests that
 * don't care about creation callbacks therefore have to empty the log first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
std::vector<std::string> gLog;

struct Probe : Behaviour {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

// Has no callbacks and no interface, so lookups can be checked for skipping it and for finding
// nothing.
struct Quiet : Behaviour {};

using Log = std::vector<std::string>;

class Lifecycle : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so entries left by an earlier test or written during
        // set-up don't reach this one.
        gLog.clear();
    }
    Log Take() {
        Log out = gLog;
        gLog.clear();
        return out;
    }
};
}  // namespace

// AddComponent on an active object runs Awake and OnEnable before it returns. Start waits for the
// next frame, comes ahead of Update and isn't repeated in the second frame.
TEST_F(Lifecycle, ActiveObjectRunsAwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Update", "a.LateUpdate"}));
}

// The child is active itself but sits under an inactive parent, and that alone holds back even
// Awake. Activating the parent runs the held callbacks inside SetActive, with Start still left to
// the frame.
TEST_F(Lifecycle, CreationIsDeferredForInactiveObjectsUntilRevealed) {
    auto* parent = GameObject::Create("Zone", nullptr, false);
    auto* child = GameObject::Create("Station", parent->transform());
    child->AddComponent<Probe>("s");
    Frames(3);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"s.Awake", "s.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"s.Start", "s.Update", "s.LateUpdate"}));
}

// Awake depends on the object being active, OnEnable and Start on the behaviour being enabled as
// well. Disabling it before the object is activated separates the two.
TEST_F(Lifecycle, DisabledBehaviourIsAwokenButNotStartedUntilEnabled) {
    auto* go = GameObject::Create("A", nullptr, false);
    auto* p = go->AddComponent<Probe>("a");
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Log{"a.Awake"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Log{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingDoesNotAwakeAgain) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>("c");
    Frame();
    Take();
    parent->SetActive(false);
    // The child's own flag stays set while its place in the tree makes it inactive, which is how
    // it comes back with the parent without being activated itself.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Log{"c.OnDisable"}));
    Frame();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    Frame();
    // Neither Awake nor Start appears again: both belong to the first activation, while OnEnable
    // follows each one.
    EXPECT_EQ(Take(), (Log{"c.OnEnable", "c.Update", "c.LateUpdate"}));
}

// An object marked for destruction still gets the Update and LateUpdate of the current frame, then
// OnDisable and OnDestroy. Code running in that frame can therefore still reach it through a
// handle.
TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadEmpty) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    Ref<GameObject> handle(go);
    Ref<Probe> comp(go->GetComponent<Probe>());
    Frame();
    Take();
    Object::Destroy(go);
    EXPECT_TRUE(handle);  // still there until the frame ends
    Frame();
    EXPECT_EQ(Take(), (Log{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    // The raw pointer go must not be used from here on; handles are the way to ask whether an
    // object still exists.
    EXPECT_EQ(handle.Get(), nullptr);
    // A new object reusing the freed slot does not revive the old handle.
    auto* other = GameObject::Create("B");
    EXPECT_FALSE(handle);
    EXPECT_NE(Ref<GameObject>(other).Get(), nullptr);
}

TEST_F(Lifecycle, DestroyingAParentDestroysChildren) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>("c");
    Ref<GameObject> childRef(child);
    Object::Destroy(parent);
    Frame();
    EXPECT_FALSE(childRef);
    Log log = Take();
    // Only the last entry is compared, because the log also holds the creation and update
    // callbacks from before.
    EXPECT_EQ(log.back(), "c.OnDestroy");
}

// OnDestroy pairs with Awake. An object that was inactive for its whole life had no Awake, so it
// leaves without a callback.
TEST_F(Lifecycle, NeverAwokenObjectsGetNoDestroyCallback) {
    auto* go = GameObject::Create("A", nullptr, false);
    go->AddComponent<Probe>("a");
    Object::Destroy(go);
    Frame();
    EXPECT_TRUE(Take().empty());
}

// A lookup by interface has to cross from the component's class to an unrelated base, and with
// several matches the component added first wins: First, with Id 1, on this object.
TEST_F(Lifecycle, ComponentLookupByClassAndInterfaceInComponentOrder) {
    struct ITrigger {
        virtual ~ITrigger() = default;
        virtual int Id() = 0;
    };
    struct First : Behaviour, ITrigger {
        int Id() override { return 1; }
    };
    struct Second : Behaviour, ITrigger {
        int Id() override { return 2; }
    };
    auto* go = GameObject::Create("A");
    go->AddComponent<Quiet>();
    go->AddComponent<First>();
    go->AddComponent<Second>();
    ASSERT_NE(go->GetComponent<ITrigger>(), nullptr);
    EXPECT_EQ(go->GetComponent<ITrigger>()->Id(), 1);
    EXPECT_NE(go->GetComponent<Second>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    std::vector<ITrigger*> all;
    go->GetComponents<ITrigger>(all);
    EXPECT_EQ(all.size(), 2u);

    // Answers are kept per pair of classes: a subclass, another object and other component orders
    // must each get their own, with the interface's pointer adjusted as a cast would.
    struct Third : First {
        int Id() override { return 3; }
    };
    // Here Second comes before Third, so the interface lookup must give a different class than on
    // the first object. A cached answer taken from there would be wrong.
    auto* other = GameObject::Create("B");
    Second* second = other->AddComponent<Second>();
    Third* third = other->AddComponent<Third>();
    // The first pass works the answers out and the second asks again, so a kept answer that
    // differs from the fresh one fails. This includes the lookup that finds nothing.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(other->GetComponent<First>(), third);
        EXPECT_EQ(other->GetComponent<ITrigger>(), dynamic_cast<ITrigger*>(second));
        EXPECT_EQ(other->GetComponent<Quiet>(), nullptr);
        EXPECT_EQ(go->GetComponent<First>()->Id(), 1);
        // Matching goes from subclass to base and not back: a First doesn't answer for Third.
        EXPECT_EQ(go->GetComponent<Third>(), nullptr);
        EXPECT_EQ(As<ITrigger>(static_cast<Component*>(third))->Id(), 3);
        std::vector<Behaviour*> behaviours;
        other->GetComponents<Behaviour>(behaviours);
        // The object's transform is a component too but not a behaviour, so it must be absent from
        // this list.
        EXPECT_EQ(behaviours, (std::vector<Behaviour*>{second, third}));
    }
}

// The exception from Update has to be caught per component. The thrower is added first, so its
// failure comes before the probe that must still run its whole frame.
TEST_F(Lifecycle, ErrorInOneComponentDoesNotStopTheFrame) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("Not yet registered for X service"); }
    };
    auto* go = GameObject::Create("A");
    go->AddComponent<Thrower>();
    go->AddComponent<Probe>("b");
    // Drops the Awake and OnEnable entries, which were logged as soon as the probe was added.
    Take();
    Frame();
    EXPECT_EQ(Take(), (Log{"b.Start", "b.Update", "b.LateUpdate"}));
}

// On a live object Awake would run inside AddComponent, before the builder has made the slot and
// stored it. Holder notes what it saw in Awake, which proves that the callbacks wait until the
// builder has returned.
TEST_F(Lifecycle, TemplatesBuildAWholeTreeBeforeCreationHandlersRun) {
    struct Holder : Behaviour {
        Transform* slot = nullptr;
        bool sawSlotInAwake = false;
        void Awake() override { sawSlotInAwake = slot != nullptr && transform()->childCount() == 1; }
    };
    Template t{"Shelf", [](GameObject& root) {
                   auto* h = root.AddComponent<Holder>();
                   h->slot = GameObject::Create("Slot", root.transform())->transform();
               }};
    const Template* reg = Templates::Register(t);
    GameObject* copy = Instantiate(*reg);
    EXPECT_EQ(copy->name(), "Shelf(Clone)");
    EXPECT_TRUE(copy->GetComponent<Holder>()->sawSlotInAwake);
    EXPECT_EQ(Templates::Find("Shelf"), reg);
    // The registry is static, so the entry would otherwise still be there for later tests.
    Templates::Clear();
}

// The load takes two frames: the first destroys the old scene's objects and builds the new ones,
// the second reports it done. Code waiting on the operation therefore resumes when the new scene
// already exists.
TEST_F(Lifecycle, SceneLoadReplacesTheSceneKeepsSurvivorsAndReportsDoneLater) {
    auto* keeper = GameObject::Create("Manager");
    DontDestroyOnLoad(keeper);
    auto* old = GameObject::Create("OldStation");
    Ref<GameObject> oldRef(old), keeperRef(keeper);
    bool built = false;
    SceneManager::AddResolver([&](const std::string& name, Scene&) {
        // Returning false tells the scene manager that this resolver doesn't know the name.
        if (name != "Map 0") return false;
        GameObject::Create("NewStation");
        built = true;
        return true;
    });
    auto op = SceneManager::LoadSceneAsync("Map 0");
    EXPECT_FALSE(op->isDone());
    Frame();
    EXPECT_TRUE(built);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(op->isDone());
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Map 0");
    EXPECT_NE(GameObject::Find("NewStation"), nullptr);

    // No resolver accepts this name, so the operation stays pending. A caller that waits for
    // isDone without a time limit would wait on.
    auto missing = SceneManager::LoadSceneAsync("Map 9");
    Frames(3);
    EXPECT_FALSE(missing->isDone());
}

// With a at x 10 and scale 2, b at world x 12 gets local x (12 - 10) / 2 = 1. Moving a to 0 then
// puts b at 0 + 1 * 2 = 2.
TEST_F(Lifecycle, ReparentingKeepsWorldPlacementByDefault) {
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({12, 1, 0});
    b->transform()->SetParent(a->transform());
    EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5f);
    EXPECT_NEAR(b->transform()->localPosition().x, 1.0f, 1e-5f);
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform()->position().x, 2.0f, 1e-5f);
    // With false the local value is kept instead of the world one, so local x 1 becomes world x 1
    // once the parent's scale no longer applies.
    b->transform()->SetParent(nullptr, false);
    EXPECT_NEAR(b->transform()->position().x, 1.0f, 1e-5f);
}
