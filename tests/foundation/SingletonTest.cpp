/*
 * Checks which instance a singleton's static slot names while components are created, destroyed
 * and carried across scene loads. Manager records during SetUp what had already happened, and the
 * fixture's Make reveals it only once its flag is set. Other tests use Instance(), which makes its
 * object on demand. After destroying or loading, the tests run frames before they read the slot or
 * a Ref. The last test covers the type names behind the auto-made objects' names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/AutoInstantiateSingletonNux.h"
#include "foundation/NuxExtensionsManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Singleton.h"
#include "foundation/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace singleton_test {

struct Manager : Singleton<Manager> {
    // What SetUp saw: the creation steps before it must already have run.
    bool insWasSelfAtSetUp = false;
    // Stays true only for an instance whose object had already moved to the persistent scene when
    // SetUp ran.
    bool persistentAtSetUp = false;
    void SetUp() override {
        insWasSelfAtSetUp = Ins() == this;
        persistentAtSetUp = gameObject()->scene() == Runtime::Get().PersistentScene();
    }
};

template <typename T>
struct Box {};

}  // namespace singleton_test

using singleton_test::Manager;

namespace {

class SingletonTest : public TestSupport::EngineTest {
protected:
    // Authored fields are set while the object is inactive, then it is revealed.
    Manager* Make(const std::string& name, bool dontDestroy) {
        // The last argument creates the object inactive. Were it active, SetUp could run inside
        // AddComponent, before needDontDestroy is assigned.
        auto* go = GameObject::Create(name, nullptr, false);
        auto* m = go->AddComponent<Manager>();
        m->needDontDestroy = dontDestroy;
        go->SetActive(true);
        return m;
    }
    void LoadEmptyScene() {
        // This resolver accepts whatever name it is given and adds nothing, so the load succeeds
        // with an empty scene.
        SceneManager::AddResolver([](const std::string&, Scene&) { return true; });
        SceneManager::LoadSceneAsync("Map 0");
        // The load is asynchronous, so frames must pass before its effects can be checked.
        Frames(2);
    }
};

TEST_F(SingletonTest, NewestInstanceWinsAndOnlyItsDestructionEmptiesTheSlot) {
    struct Case {
        bool destroyFirstCreated;
        bool insIsSecondAfterFirstDestroy;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        // Both cases share one runtime, so objects and slot contents from the first must be gone
        // before the second.
        Runtime::Get().Reset();
        Manager* a = Make("A", false);
        Manager* b = Make("B", false);
        ASSERT_EQ(Manager::Ins(), b);
        // With true, A goes first and the slot still names B. With false, B goes first and the
        // slot becomes null although A is alive.
        Object::Destroy((c.destroyFirstCreated ? a : b)->gameObject());
        Frame();
        // The older instance never takes the slot back.
        EXPECT_EQ(Manager::Ins(), c.insIsSecondAfterFirstDestroy ? b : nullptr) << c.destroyFirstCreated;
        Object::Destroy((c.destroyFirstCreated ? b : a)->gameObject());
        Frame();
        EXPECT_EQ(Manager::Ins(), nullptr);
    }
}

TEST_F(SingletonTest, CreationSetsTheSlotThenKeepsTheObjectThenRunsSetUp) {
    // The kept instance sees both steps done in SetUp; the plain one sees only the slot set, as
    // its object stays in the ordinary scene.
    Manager* kept = Make("Kept", true);
    EXPECT_TRUE(kept->insWasSelfAtSetUp);
    EXPECT_TRUE(kept->persistentAtSetUp);
    Manager* plain = Make("Plain", false);
    EXPECT_TRUE(plain->insWasSelfAtSetUp);
    EXPECT_FALSE(plain->persistentAtSetUp);
}

TEST_F(SingletonTest, OnlyTheFlaggedInstanceSurvivesASceneLoad) {
    Manager* kept = Make("Kept", true);
    // Held as a Ref because the load destroys it: the Ref then tests false, where a raw pointer
    // would dangle. The kept instance may stay a raw pointer since it survives.
    Ref<Manager> plain = Make("Plain", false);
    ASSERT_EQ(Manager::Ins(), plain.Get());
    LoadEmptyScene();
    EXPECT_FALSE(plain);
    // The slot held the destroyed one; the survivor does not take it back.
    EXPECT_EQ(Manager::Ins(), nullptr);
    EXPECT_NE(GameObject::Find("Kept"), nullptr);
    EXPECT_EQ(kept->gameObject()->scene(), Runtime::Get().PersistentScene());
}

TEST_F(SingletonTest, AutoInstanceIsCreatedOnceNamedAfterItsClassAndSurvivesLoads) {
    ServiceLocator* locator = ServiceLocator::Instance();
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->gameObject()->name(), "[Nux Extension] ServiceLocator");
    EXPECT_EQ(ServiceLocator::Instance(), locator);
    EXPECT_EQ(NuxExtension::NuxExtensionsManager::Instance()->gameObject()->name(),
              "[Nux Extension] NuxExtensionsManager");
    // The same pointer must come back after the load, both from Instance() and from a search of
    // the runtime, so no replacement was made.
    LoadEmptyScene();
    EXPECT_EQ(ServiceLocator::Instance(), locator);
    EXPECT_EQ(Runtime::Get().FindObjectOfType<ServiceLocator>(), locator);
}

TEST_F(SingletonTest, AutoInstanceIsMadeAgainAfterItsObjectWasDestroyed) {
    Ref<ServiceLocator> first = ServiceLocator::Instance();
    Object::Destroy(first->gameObject());
    Frame();
    ASSERT_FALSE(first);
    ServiceLocator* second = ServiceLocator::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ServiceLocator::Instance(), second);
    // Equal pointers from Instance() would not reveal a stray duplicate, so the live objects are
    // counted as well.
    std::vector<ServiceLocator*> all;
    Runtime::Get().FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST(TypeNameTest, FullNamesAreNamespaceQualifiedAndSimpleNamesAreTheLastSegment) {
    EXPECT_EQ(NuxExtension::FullTypeName<Manager>(), "singleton_test::Manager");
    EXPECT_EQ(NuxExtension::SimpleTypeName<Manager>(), "Manager");
    EXPECT_EQ(NuxExtension::FullTypeName<ServiceLocator>(), "ServiceLocator");
    // The last segment is sought outside the template arguments: cutting at the final "::" would
    // give "Manager>" instead.
    EXPECT_EQ(NuxExtension::SimpleTypeName<singleton_test::Box<singleton_test::Manager>>(),
              "Box<singleton_test::Manager>");
}

}  // namespace
