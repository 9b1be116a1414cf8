/*
 * Checks how services register themselves on creation and are found again by class. Lookups go
 * through the one shared locator, with a flag that chooses between an exception and null when
 * nothing is registered. The tests also cover replacement, removal by a scene change and what a
 * failed lookup does to the callback that made it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/Service.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace services_test {
// The service types live in a named namespace because the lookup error contains the qualified
// class name, which the tests compare word for word.
struct MartService : Service {
    int mark = 0;
};
struct BaseService : Service {};
struct DerivedService : BaseService {};
struct NeverRegistered : Service {};
}  // namespace services_test

using namespace services_test;

namespace {

class ServiceLocatorTest : public TestSupport::EngineTest {
protected:
    template <typename T>
    T* Make(int mark = 0) {
        auto* s = GameObject::Create("Service")->AddComponent<T>();
        // Service types without a mark field also go through here, so the assignment must be
        // dropped at compile time for them.
        if constexpr (std::is_same_v<T, MartService>) s->mark = mark;
        return s;
    }
    // The message GetService<T>(true) throws, or "" when it returns.
    template <typename T>
    std::string ThrownMessage() {
        try {
            ServiceLocator::Instance()->GetService<T>(true);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ServiceLocatorTest, UnregisteredLookupThrowsWhenSafeAndIsEmptyOtherwise) {
    EXPECT_EQ(ThrownMessage<NeverRegistered>(),
              "Not yet registered for services_test::NeverRegistered service");
    EXPECT_EQ(ServiceLocator::Instance()->GetService<NeverRegistered>(false), nullptr);
}

TEST_F(ServiceLocatorTest, CreatingAServiceRegistersItAndTheLastOfAClassWins) {
    auto* first = Make<MartService>(1);
    EXPECT_EQ(ServiceLocator::Instance()->GetService<MartService>(true), first);
    auto* second = Make<MartService>(2);
    EXPECT_EQ(ServiceLocator::Instance()->GetService<MartService>(true), second);
}

// A derived service is filed under its own class alone, so asking for its base finds nothing.
TEST_F(ServiceLocatorTest, LookupIsByExactClass) {
    auto* derived = Make<DerivedService>();
    EXPECT_EQ(ServiceLocator::Instance()->GetService<BaseService>(false), nullptr);
    EXPECT_EQ(ServiceLocator::Instance()->GetService<DerivedService>(true), derived);
}

TEST_F(ServiceLocatorTest, ServiceDestroyedBySceneChangeIsUnregisteredUntilTheNextOneRegisters) {
    Make<MartService>(1);
    bool buildService = false;
    // The flag is captured by reference, so the same resolver builds no service for the first load
    // and one for the second.
    SceneManager::AddResolver([&](const std::string&, Scene&) {
        if (buildService) GameObject::Create("Mart")->AddComponent<MartService>()->mark = 2;
        return true;
    });
    SceneManager::LoadSceneAsync("Map 1");
    Frames(2);
    EXPECT_EQ(ThrownMessage<MartService>(), "Not yet registered for services_test::MartService service");
    buildService = true;
    SceneManager::LoadSceneAsync("Map 0");
    Frames(2);
    auto* found = ServiceLocator::Instance()->GetService<MartService>(true);
    ASSERT_NE(found, nullptr);
    // The old service had mark 1, so 2 proves that the lookup gives the one built by the second
    // load.
    EXPECT_EQ(found->mark, 2);
}

// The lookup error abandons only the callback that raised it; the frame goes on.
struct Asker : Behaviour {
    bool passedLookup = false;
    int updates = 0;
    void Start() override {
        ServiceLocator::Instance()->GetService<NeverRegistered>(true);
        // Reached only if the lookup returns, so it stays false when the exception leaves Start.
        passedLookup = true;
    }
    void Update() override { ++updates; }
};

TEST_F(ServiceLocatorTest, LookupErrorInACallbackIsLoggedAndAbandonsThatCallbackOnly) {
    TestSupport::LogCapture log;
    auto* asker = GameObject::Create("Asker")->AddComponent<Asker>();
    Frames(2);
    EXPECT_FALSE(asker->passedLookup);
    // Both frames still call Update, so the failed Start neither disables the component nor costs
    // it a frame.
    EXPECT_EQ(asker->updates, 2);
    EXPECT_TRUE(log.Contains("Not yet registered for services_test::NeverRegistered service"));
}

}  // namespace
