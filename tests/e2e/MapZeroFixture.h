#pragma once
// The real Map 0, headless, in this process: a save folder of its own (optionally seeded with
// store values, as a returning player's save would hold them), the Game started on it and run
// frame by frame, and helpers that find the map's stations by their entry names, place or walk
// the player (walking only through the virtual stick, as a thumb on the joystick would) and
// read the customers' public state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "bots/CustomerBot.h"
#include "bots/CustomerBotStates.h"
#include "bots/CustomerManager.h"
#include "characters/Player.h"
#include "characters/PlayerMover.h"
#include "characters/StackCollector.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/store/PrefsStore.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/PlayerSaveKeys.h"
#include "state/SaveKey.h"
#include "stations/CashierDesk.h"
#include "stations/MartManager.h"
#include "stations/MoneyContainer.h"
#include "stations/ProductContainer.h"
#include "stations/StoreShelf.h"
#include "support/TempDir.h"

namespace E2E {

namespace fs = std::filesystem;
using Engine::Vector3;

// Save identities of Map 0's entries (data/maps/map0.json).
inline constexpr const char* kZoneJuicer = "21bade026a6ae768f2ed66ffdcc99396";
inline constexpr const char* kZoneJuiceShelf = "6102dd7063e8540e9dd8904f07489671";
inline constexpr const char* kZoneSecondDesk = "83faac572f564652466de486522c4f8d";
inline constexpr const char* kZoneBin = "76415104ec7f445799a131c168aafbbc";
inline constexpr const char* kZoneCashier = "aa35ac58a42846c4a9801a4d6515086b";
inline constexpr const char* kZoneShelfWorker = "9179213dd0bb4c72b491660d059c325c";
inline constexpr const char* kZoneMachineWorker = "606bee073a1e4c26b3a391f01b1bbd81";
inline constexpr const char* kZoneSecondCashier = "55b4470cb8bc44669d96a2bf847b3245";
inline constexpr const char* kZoneBreadCrate = "ff162807e3a54f4790616451f5a83fa7";
inline constexpr const char* kZoneBreadShelf = "a1d2ade381d04ca9a811921f5d4c1b0c";
inline constexpr const char* kZoneCheesePress = "0e6bb93060884745bae47d3d4008f20c";
inline constexpr const char* kZoneCheeseShelf = "6ed5986a753345ecbfc46ade7714eaae";
inline constexpr const char* kShelfApples = "461ea118a696317b8d923378f941e969";
inline constexpr const char* kShelfMilk = "f8b40753b5379f4b070da4af8361be0b";
inline constexpr const char* kShelfJuice = "4cbe4280a56969f90ba48bf0573c9d58";
inline constexpr const char* kShelfBread = "bfb0c3939d564f15add0d31935cc93d5";
inline constexpr const char* kShelfCheese = "36bfd033cf3046ec951460431002806c";
inline constexpr const char* kCustomers = "9974d75b333824fe61790134676b1b69";

inline std::string Key(const char* constant, const char* id) {
    return SaveKey::Of(constant, id);
}

// The store entries of a zone that was paid in full.
inline std::map<std::string, int> Bought(std::initializer_list<const char*> zones) {
    std::map<std::string, int> out;
    for (const char* id : zones) {
        out[Key(DataKeys::IS_BUY_ZONE_UNLOCKED, id)] = 1;
        out[Key(DataKeys::BUY_ZONE_REMAINNING_PRICE_COUNT, id)] = 0;
    }
    return out;
}

enum class Phase { Buying, Queuing, GoingHome, Other };

inline Phase PhaseOf(const CustomerBot& c) {
    auto* machine = c.GetStateMachine();
    auto* state = machine ? machine->GetCurrentState() : nullptr;
    if (dynamic_cast<BuyingState*>(state)) return Phase::Buying;
    if (dynamic_cast<QueingState*>(state)) return Phase::Queuing;
    if (dynamic_cast<GoHomeState*>(state)) return Phase::GoingHome;
    return Phase::Other;
}

inline int UnitsTaken(const CustomerBot& c) {
    int n = 0;
    for (const auto& line : c.Orders()) n += line ? line->CurrentQuantity : 0;
    return n;
}

inline int PriceOfOrders(const CustomerBot& c) {
    int n = 0;
    for (const auto& line : c.Orders())
        if (line && line->Product) n += line->Product->Price * line->TotalQuantity;
    return n;
}

class MapZeroTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    // The frame length; a long run may take longer frames, as a slower phone would.
    float dt = kDt;

    void TearDown() override {
        Engine::Input::ClearVirtualStick();
        game.reset();
    }

    // Store values written before the game opens the save.
    void Preset(const std::map<std::string, int>& ints,
                const std::map<std::string, std::string>& texts = {}) {
        Engine::PrefsStore store;
        ASSERT_TRUE(store.Open(saveDir));
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : texts) store.SetString(key, value);
        store.Close();
    }

    // Starts the game on the save and runs until Map 0 plays.
    void StartGame(uint64_t seed = 3) {
        Aisles::Options o;
        o.headless = true;
        o.saveDir = saveDir.string();
        o.seed = seed;
        o.logLevel = "warn";
        game = std::make_unique<Aisles::Game>(o);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        ASSERT_TRUE(RunUntil([] { return GameManager::Ins() && GameManager::Ins()->MapsStarted() > 0; }, 30))
            << "Map 0 never started";
        ASSERT_NE(GetPlayer(), nullptr);
    }

    // The quit path (saves), then the engine is torn down.
    void QuitGame() {
        game->Quit();
        game.reset();
    }

    // One frame; `each` (if set) runs after every frame of every helper below.
    void Frame() {
        realTime += dt;
        game->Tick(dt, realTime);
        if (each) each();
    }
    void RunFor(float seconds) {
        int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) Frame();
    }
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        int n = static_cast<int>(std::lround(maxSeconds / dt));
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

public:
    // What the map holds, found through public state.
    static Engine::GameObject* Entry(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << "no active object " << name;
        return go;
    }
    static ProductContainer* ContainerOf(const std::string& entry, const std::string& child) {
        Engine::GameObject* go = Entry(entry);
        Engine::Transform* t = go ? go->transform()->Find(child) : nullptr;
        ProductContainer* c = t ? t->gameObject()->GetComponent<ProductContainer>() : nullptr;
        EXPECT_NE(c, nullptr) << entry << "/" << child << " holds no container";
        return c;
    }
    static StoreShelf* Shelf(const std::string& entry) {
        Engine::GameObject* go = Entry(entry);
        return go ? go->GetComponent<StoreShelf>() : nullptr;
    }
    static CashierDesk* Desk(const std::string& entry) {
        Engine::GameObject* go = Entry(entry);
        return go ? go->GetComponent<CashierDesk>() : nullptr;
    }
    // Where the player can stand in the trading volume on an object: the walkable point nearest
    // the volume's centre (a tray's centre lies inside the tray).
    static Vector3 TradeSpot(Engine::GameObject* go) {
        std::vector<Engine::Collider*> colliders;
        go->GetComponents<Engine::Collider>(colliders);
        for (Engine::Collider* c : colliders)
            if (c->isTrigger) {
                Vector3 at = c->bounds().center();
                Engine::NavHit hit;
                EXPECT_TRUE(Engine::NavMesh::SamplePosition({at.x, 0, at.z}, 3, &hit)) << go->name();
                return hit.position;
            }
        ADD_FAILURE() << go->name() << " has no trigger";
        return go->transform()->position();
    }
    static Vector3 TradeSpot(Engine::Component* c) { return TradeSpot(c->gameObject()); }
    // The walkable point of a trading area on the side facing `from`, just inside its edge: the
    // point nearest the area's centre may lie beyond the station's body, across from the walk.
    static Vector3 TradeSpotFrom(Engine::Component* c, Vector3 from) {
        std::vector<Engine::Collider*> colliders;
        c->gameObject()->GetComponents<Engine::Collider>(colliders);
        for (Engine::Collider* col : colliders)
            if (col->isTrigger) {
                const auto b = col->bounds();
                Vector3 at = b.center();
                const Vector3 d = from - at;
                if (std::fabs(d.z) >= std::fabs(d.x))
                    at.z += (d.z < 0 ? -1.0f : 1.0f) * std::max(0.0f, b.size().z * 0.5f - 0.35f);
                else
                    at.x += (d.x < 0 ? -1.0f : 1.0f) * std::max(0.0f, b.size().x * 0.5f - 0.35f);
                Engine::NavHit hit;
                EXPECT_TRUE(Engine::NavMesh::SamplePosition({at.x, 0, at.z}, 3, &hit))
                    << c->gameObject()->name();
                return hit.position;
            }
        ADD_FAILURE() << c->gameObject()->name() << " has no trigger";
        return c->transform()->position();
    }

    static Player* GetPlayer() {
        MartManager* mart = ServiceLocator::Instance()->GetService<MartManager>(false);
        return mart ? mart->MainPlayer() : nullptr;
    }
    static StackCollector* Stack() { return GetPlayer()->Collector(); }
    static int StackCount() { return Stack()->Count(); }
    static CustomerManager* Customers() {
        return ServiceLocator::Instance()->GetService<CustomerManager>(false);
    }
    // Every customer object that is out in the mart: present ones and those walking home.
    static std::vector<CustomerBot*> CustomersInMart() {
        std::vector<CustomerBot*> out;
        if (CustomerManager* m = Customers())
            for (Engine::Transform* t : m->transform()->Children())
                if (t->gameObject()->activeSelf())
                    if (auto* c = t->gameObject()->GetComponent<CustomerBot>()) out.push_back(c);
        return out;
    }

protected:
    // Puts the player at a spot on the floor (a test about stations, not walking).
    void PlaceAt(Vector3 at) {
        auto* agent = GetPlayer()->GetComponent<Engine::NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
        ASSERT_TRUE(agent->Warp(at));
        Frame();
    }

    // Walks the player through the points by pushing the stick towards each in turn; false (with
    // a failure) when a point is not reached in time.
    bool WalkThrough(const std::vector<Vector3>& points, float maxSecondsEach = 6) {
        for (Vector3 target : points) {
            Engine::Transform* body = GetPlayer()->transform();
            bool reached = RunUntil(
                [&] {
                    Vector3 to = target - body->position();
                    to.y = 0;
                    float distance = to.magnitude();
                    if (distance < 0.15f) return true;
                    Vector3 d = to / distance;  // up on the stick is +z
                    float speed = GetPlayer()->mover->MovementSpeed();
                    float push = std::min(1.0f, distance / (speed * dt));
                    Engine::Input::SetVirtualStick({d.x * push, d.z * push});
                    return false;
                },
                maxSecondsEach);
            Engine::Input::ClearVirtualStick();
            Frame();
            if (!reached) {
                ADD_FAILURE() << "the player did not reach (" << target.x << ", " << target.z
                              << "), stopped at (" << body->position().x << ", " << body->position().z << ")";
                return false;
            }
        }
        return true;
    }

    TempDir save{"aisles-e2e"};
    const fs::path saveDir = save.path;
    std::unique_ptr<Aisles::Game> game;
    double realTime = 0;
    std::function<void()> each;
};

}  // namespace E2E
