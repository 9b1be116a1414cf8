#pragma once
// How many customers are in the mart, when the next one comes, what each one wants and where it
// leaves. A service of the map scene. For every shelf it keeps the number of present customers
// who still want it, so no shelf is promised to more customers than it has waiting places; the
// number of customers allowed at once grows with the coins spent in the map. At quit it saves
// every present customer (position, rotation, order lines) and restores them at the next start,
// 0.5 s of real time after its first frame.
#include <string>
#include <vector>

#include "bots/CustomerBot.h"
#include "characters/ProductRequirement.h"
#include "foundation/DelayCaller.h"
#include "foundation/Service.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/json/JsonUtility.h"
#include "platform/tween/Tween.h"
#include "stations/StoreShelf.h"

// The saved form of one present customer.
struct CustomerStateData {
    std::string Vector3Position;          // world position, "(x.xx, y.yy, z.zz)"
    std::string Vector3LocalEuleurAngle;  // local rotation angles in degrees, the same form
    std::string RequirementJson;          // ProductRequirementHelper::ToJson of its lines
};
AISLES_JSON_RECORD(CustomerStateData, Vector3Position, Vector3LocalEuleurAngle, RequirementJson)

struct CustomerDatas {
    std::vector<CustomerStateData> Datas;
};
AISLES_JSON_RECORD(CustomerDatas, Datas)

// Declared with the save scheme; nothing writes or reads them (shelf counts are rebuilt from the
// restored customers).
struct ShelfStateData {
    int ProductID = 0;
    int NumCustomerNeedStore = 0;
};
AISLES_JSON_RECORD(ShelfStateData, ProductID, NumCustomerNeedStore)
struct ListShelfStateData {
    std::vector<ShelfStateData> Datas;
};
AISLES_JSON_RECORD(ListShelfStateData, Datas)

struct ShelfState {
    Engine::Ref<StoreShelf> Store;
    int NumCustomerNeedStore = 0;
};

class CustomerManager : public Service {
public:
    // Authored.
    float timeDelay = 3.0f;                  // pace of spawn attempts
    std::vector<int> maxCustomerByUsedCoin;  // thresholds of coins used in the map
    std::vector<const Engine::Template*> customerTemplates;
    std::vector<Engine::Ref<Engine::Transform>> customerSpawnPositions;
    std::vector<Engine::Ref<StoreShelf>> storeShelfs;                   // each selling a different kind
    std::vector<Engine::Ref<Engine::Transform>> customerHomePositions;  // exit points
    // Where customers are drawn from; the engine's generator unless a test sets one.
    Engine::RandomGenerator* random = nullptr;

    // The exit point nearest `target` (the first on a tie); none without exit points.
    Engine::Transform* GetNearestCustomerHomePosition(Engine::Transform* target) const;
    // A shopping list from the given shelves, which it consumes: 1 to min(count, 4) lines of
    // different kinds, 1 to 4 units each; each line counts its shelf as wanted once more.
    ProductRequirementList GetNewOrders(std::vector<StoreShelf*>& availableStores);

    // The limit for a number of coins used: n thresholds at or below it give n + 1, none gives 0.
    static int MaxCustomerFor(const std::vector<int>& thresholds, int coinsUsed);

    int MaxCustomer() const { return maxCustomer; }
    int NumOfCustomer() const { return numOfCustomer; }
    const std::vector<Engine::Ref<CustomerBot>>& SpawnedCustomers() const { return spawnedCustomers; }
    // The present customers wanting a kind's shelf; -1 for a kind without a managed shelf.
    int NumCustomerNeedStore(int productID) const;
    // The shelves a new customer may be given now, in the order of storeShelfs.
    std::vector<StoreShelf*> AvailableStores() const;
    void AvailableStores(std::vector<StoreShelf*>& out) const;
    bool Loaded() const { return loaded; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Built from the store, 0.5 s of real time after the first frame.
    void Load();
    void Save();
    std::string SaveKey() const;

    static constexpr float kLoadDelay = 0.5f;
    static constexpr int kMaxOrderLines = 4;
    static constexpr int kMaxUnits = 4;
    // How far from a saved position a restored customer may be put back on the mesh.
    static constexpr float kRestoreSnapDistance = 5.0f;
    // The largest coordinate a stored position may have (map floors lie within it).
    static constexpr float kMaxCoordinate = 10000.0f;
    // Customers restored by a manager with no thresholds at most.
    static constexpr int kMaxRestoredCustomers = 64;

private:
    // Where a customer with no readable stored position comes back: the first spawn point.
    Engine::Vector3 SpawnPoint() const;
    // Stored order lines brought within what a drawn order can be, warning with the key.
    static void BoundOrders(ProductRequirementList& orders, int record, const std::string& key);
    // A stored vector, or `fallback` (warned with the key) when it holds no finite place.
    static Engine::Vector3 RestoredVector(const std::string& text, const char* what, int record,
                                          const std::string& key, Engine::Vector3 fallback);
    void ApplyMaxCustomer();
    CustomerBot* SpawnCustomer(Engine::Vector3 startPosition, ProductRequirementList orders);
    void OnCustomerRecyle(CustomerBot* customer);
    ShelfState* StateOf(const ProductRequirement& line);
    Engine::RandomGenerator& Rng() const { return random ? *random : Engine::Random::Generator(); }

    int maxCustomer = 0;
    std::unique_ptr<DelayCaller> caller;
    int numOfCustomer = 0;
    // By product ID, in the order of storeShelfs.
    std::vector<std::pair<int, ShelfState>> shelfStates;
    std::vector<Engine::Ref<CustomerBot>> spawnedCustomers;
    Engine::Tween loadCall;
    bool loaded = false;
    // Kept between calls of Update so a spawn check builds no list.
    std::vector<StoreShelf*> availableScratch;
    std::vector<Engine::Transform*> spawnScratch;
};
