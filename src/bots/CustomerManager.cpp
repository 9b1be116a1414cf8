/*
 * Keeps the map supplied with customers and carries them over between sessions. Start sets the
 * customer limit and schedules Load, which builds one demand counter per managed shelf and
 * respawns the saved customers; Update then adds new ones on a timer. Drawing or restoring an
 * order raises the counters of the shelves it needs, and OnCustomerRecyle lowers them when the
 * customer turns for home. AvailableStores reads these counters, so new orders go only to shelves
 * with places left. Save writes the customers still shopping or queuing when the application
 * quits.
 */
#include "bots/CustomerManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "characters/ProductData.h"
#include "foundation/ListExtension.h"
#include "foundation/PoolObjects.h"
#include "foundation/Vector3Extension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "state/DataIdentifier.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/SaveKey.h"

using namespace Engine;

namespace {

// The engine's vector text: "(x, y, z)", two decimals, a point as separator.
std::string VectorText(Vector3 v) {
    auto part = [](float f) {
        // Large enough for any finite float: the biggest has 39 digits before the point, which
        // with sign, point, two decimals and terminator makes 44 characters.
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(f));
        std::string s = buffer;
        // A value that rounds to zero is written without a sign.
        if (s == "-0.00") s = "0.00";
        return s;
    };
    return "(" + part(v.x) + ", " + part(v.y) + ", " + part(v.z) + ")";
}

int CoinsUsedInCurrentMap() {
    DataManager* data = DataManager::Ins();
    if (!data) return 0;
    GameManager* game = GameManager::Ins();
    return data->GetCoinUsedInMap(game ? game->CurrentMapIndex() : 0);
}

}  // namespace

// Load and Save both take their key from here, so they address the same record.
std::string CustomerManager::SaveKey() const {
    auto* id = GetComponent<DataIdentifier>();
    return SaveKey::Of(DataKeys::CUSTOMER_STATE, id ? std::string_view(id->UniqueID) : std::string_view());
}

// One customer more than the number of thresholds reached, but none before the first is reached.
// With thresholds 0, 100 and 300, 150 coins reach two and allow 3 customers. The thresholds are
// counted, so their order does not matter.
int CustomerManager::MaxCustomerFor(const std::vector<int>& thresholds, int coinsUsed) {
    int n = static_cast<int>(
        std::count_if(thresholds.begin(), thresholds.end(), [coinsUsed](int t) { return t <= coinsUsed; }));
    return n > 0 ? n + 1 : 0;
}

// Recomputed from the total coins used, not stepped up, so repeated notifications do no harm.
void CustomerManager::ApplyMaxCustomer() {
    maxCustomer = MaxCustomerFor(maxCustomerByUsedCoin, CoinsUsedInCurrentMap());
}

void CustomerManager::Start() {
    Ref<CustomerManager> self(this);
    // Until Load has filled shelfStates no shelf counts as available, so an Update that runs
    // earlier spawns nobody.
    loadCall = TweenManager::Instance().DelayedCall(
        kLoadDelay,
        [self] {
            if (CustomerManager* m = self.Get()) m->Load();
        },
        true);
    ApplyMaxCustomer();
    DataManager::OnUsedCoinNumChange.Add(this, &CustomerManager::ApplyMaxCustomer);
    caller = std::make_unique<DelayCaller>(timeDelay);
}

void CustomerManager::OnDestroy() {
    // The event is static and outlives this manager, so the subscription has to be removed here.
    DataManager::OnUsedCoinNumChange.Remove(this, &CustomerManager::ApplyMaxCustomer);
    loadCall.Kill();
}

void CustomerManager::OnApplicationQuit() {
    Save();
}

// Compares squared distances, which gives the same order without a square root. On a tie the
// earlier exit wins; without any exit the result is null, and a null target measures from the
// origin.
Transform* CustomerManager::GetNearestCustomerHomePosition(Transform* target) const {
    Transform* best = nullptr;
    float bestDistance = 0;
    Vector3 from = target ? target->position() : Vector3{};
    for (const auto& home : customerHomePositions) {
        Transform* t = home.Get();
        if (!t) continue;
        float d = (t->position() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

// The pointer leads into shelfStates, so it must be used at once and not kept across a Load, which
// clears the list.
ShelfState* CustomerManager::StateOf(const ProductRequirement& line) {
    if (!line.Product) return nullptr;
    for (auto& [id, state] : shelfStates)
        if (id == line.Product->ID) return &state;
    return nullptr;
}

int CustomerManager::NumCustomerNeedStore(int productID) const {
    for (const auto& [id, state] : shelfStates)
        if (id == productID) return state.NumCustomerNeedStore;
    // -1 means that no managed shelf holds this product, as opposed to 0, where one does but
    // nobody needs it.
    return -1;
}

std::vector<StoreShelf*> CustomerManager::AvailableStores() const {
    std::vector<StoreShelf*> available;
    AvailableStores(available);
    return available;
}

void CustomerManager::AvailableStores(std::vector<StoreShelf*>& available) const {
    available.clear();
    for (const auto& [id, state] : shelfStates) {
        StoreShelf* shelf = state.Store.Get();
        if (!shelf || !shelf->gameObject()->activeInHierarchy()) continue;
        // Demand is counted from the moment an order is drawn, not from arrival at the shelf. With
        // a QueueCount of 3, a shelf needed by 2 customers is still offered and one needed by 3 is
        // not.
        if (state.NumCustomerNeedStore >= shelf->QueueCount()) continue;
        ProductContainer* container = shelf->Container();
        const ProductData* kind = container ? container->ProductData() : nullptr;
        if (!kind || !kind->IsUnlocked()) continue;
        available.push_back(shelf);
    }
}

// Uses up the caller's list: each picked shelf is erased, so one order never names the same entry
// twice.
ProductRequirementList CustomerManager::GetNewOrders(std::vector<StoreShelf*>& availableStores) {
    ProductRequirementList orders;
    if (availableStores.empty()) return orders;
    RandomGenerator& rng = Rng();
    int count = rng.Range(1, static_cast<int>(availableStores.size()) + 1);
    // The draw covers all available shelves and is capped afterwards, which favours long orders:
    // with five shelves and a cap of 2, four draws out of five would give two lines.
    int lines = std::min(count, kMaxOrderLines);
    for (int i = 0; i < lines && !availableStores.empty(); ++i) {
        size_t pick = static_cast<size_t>(rng.Range(0, static_cast<int>(availableStores.size())));
        StoreShelf* shelf = availableStores[pick];
        int quantity = rng.Range(1, kMaxUnits + 1);
        const ProductData* kind = shelf->Container() ? shelf->Container()->ProductData() : nullptr;
        auto line = std::make_shared<ProductRequirement>(kind, 0, quantity);
        orders.push_back(line);
        // The place is reserved now, while the customer has yet to walk there, so that the next
        // check already sees it taken.
        if (ShelfState* state = StateOf(*line)) ++state->NumCustomerNeedStore;
        availableStores.erase(availableStores.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return orders;
}

void CustomerManager::Update() {
    if (!caller || !caller->Call()) return;
    std::vector<StoreShelf*>& available = availableScratch;
    AvailableStores(available);
    // Tested before GetNewOrders, because drawing an order reserves places at the shelves.
    if (available.empty() || numOfCustomer >= maxCustomer) return;
    std::vector<Transform*>& points = spawnScratch;
    points.clear();
    for (const auto& p : customerSpawnPositions) points.push_back(p.Get());
    Transform* spawn = NuxExtension::ListExtension::RandomElement(points, Rng());
    // Without a usable spawn point the customer appears at the manager's own position.
    Vector3 at = spawn ? spawn->position() : transform()->position();
    SpawnCustomer(at, GetNewOrders(available));
}

// Shared by Update and Load; both have already added the orders to the demand counters, so this
// only counts the customer itself. A failed spawn returns null and leaves numOfCustomer as it was.
CustomerBot* CustomerManager::SpawnCustomer(Vector3 startPosition, ProductRequirementList orders) {
    PoolObjects* pool = PoolObjects::Ins();
    const Template* tmpl = NuxExtension::ListExtension::RandomElement(customerTemplates, Rng());
    if (!pool || !tmpl) {
        Log::Error("CustomerManager: no object pool or no customer template; no customer spawned");
        return nullptr;
    }
    auto* customer = pool->SpawnObject<CustomerBot>(tmpl, startPosition, transform());
    if (!customer) {
        Log::Error("CustomerManager: template {} has no CustomerBot", tmpl->name);
        return nullptr;
    }
    ++numOfCustomer;
    spawnedCustomers.emplace_back(customer);
    // The orders must be in place before ResetStates, which sizes the carrier from them and starts
    // buying.
    customer->SetOrders(std::move(orders));
    customer->ResetStates();
    // A reused customer drops any earlier subscription.
    customer->OnGoHome.Clear();
    customer->OnGoHome.Add(this, &CustomerManager::OnCustomerRecyle);
    return customer;
}

// Runs when the customer has caught its box, not when it reaches the exit. From then on it is
// neither saved nor counted against maxCustomer, so a replacement may appear while it is still
// walking out.
void CustomerManager::OnCustomerRecyle(CustomerBot* customer) {
    auto it = std::find_if(spawnedCustomers.begin(), spawnedCustomers.end(),
                           [customer](const Ref<CustomerBot>& c) { return c.Get() == customer; });
    if (it != spawnedCustomers.end()) spawnedCustomers.erase(it);
    if (customer)
        for (const auto& line : customer->Orders())
            if (ShelfState* state = line ? StateOf(*line) : nullptr) --state->NumCustomerNeedStore;
    --numOfCustomer;
}

// Builds the shelf counters first, since both the restored and the new customers need them. With
// no saved text, or text that does not parse, the map simply starts without customers.
void CustomerManager::Load() {
    shelfStates.clear();
    for (const auto& ref : storeShelfs) {
        StoreShelf* shelf = ref.Get();
        const ProductData* kind = shelf && shelf->Container() ? shelf->Container()->ProductData() : nullptr;
        if (!kind) {
            Log::Warn("CustomerManager: a shelf without a product kind is not managed");
            continue;
        }
        shelfStates.emplace_back(kind->ID, ShelfState{shelf, 0});
    }
    loaded = true;

    const std::string key = SaveKey();
    const std::string text = PlayerPrefs::GetString(key, "");
    Log::Info("Customer json: {}", text);
    if (text.empty()) return;

    // What cannot be read is skipped, record by record, so one bad entry loses only itself.
    Json root;
    if (!JsonUtility::TryParse(text, root, key)) return;
    if (!root.is_object() || !root.contains("Datas") || !root["Datas"].is_array()) {
        Log::Error("CustomerManager: {} holds no customer list; nothing restored", key);
        return;
    }
    // No more customers come back than the map could ever have walking at once (a manager
    // without thresholds, which spawns none itself, keeps a fixed bound).
    const int allowed = MaxCustomerFor(maxCustomerByUsedCoin, INT_MAX);
    const int limit = allowed > 0 ? allowed : kMaxRestoredCustomers;
    int index = 0;
    for (const Json& entry : root["Datas"]) {
        // Advanced before any record can be skipped, so log messages name the position in the
        // stored list.
        const int record = index++;
        if (numOfCustomer >= limit) {
            Log::Warn(
                "CustomerManager: {} holds {} customers, more than the {} the map allows; the rest are "
                "dropped",
                key, root["Datas"].size(), limit);
            break;
        }
        CustomerStateData data;
        if (!JsonUtility::TryFromJson(JsonUtility::Dump(entry), data, key)) {
            Log::Error("CustomerManager: customer {} of {} cannot be read; skipped", record, key);
            continue;
        }
        ProductRequirementList orders = ProductRequirementHelper::FromJson(data.RequirementJson, key);
        // This check comes before BoundOrders, which dereferences each line without testing it.
        if (!ProductRequirementHelper::IsValid(orders)) {
            Log::Warn("CustomerManager: customer {} of {} has no valid order lines; skipped", record, key);
            continue;
        }
        BoundOrders(orders, record, key);
        Vector3 position = RestoredVector(data.Vector3Position, "position", record, key, SpawnPoint());
        Vector3 angles = RestoredVector(data.Vector3LocalEuleurAngle, "angles", record, key, Vector3::zero());
        // Saved positions are rounded and the mesh may have changed since: back onto the mesh.
        NavHit hit;
        // When no mesh point lies within the snap distance, the stored position is used unchanged.
        if (NavMesh::SamplePosition(position, kRestoreSnapDistance, &hit)) position = hit.position;
        // These orders did not come from GetNewOrders, so their demand is added here. It has to
        // happen before the orders are moved into SpawnCustomer below.
        for (const auto& line : orders)
            if (ShelfState* state = line ? StateOf(*line) : nullptr) ++state->NumCustomerNeedStore;
        if (CustomerBot* customer = SpawnCustomer(position, std::move(orders)))
            customer->transform()->SetEulerAngles(angles);
    }
}

// Takes the first spawn point that exists, with no random draw; it serves as the fallback for
// saved positions that cannot be used.
Vector3 CustomerManager::SpawnPoint() const {
    for (const auto& p : customerSpawnPositions)
        if (Transform* t = p.Get()) return t->position();
    return transform()->position();
}

void CustomerManager::BoundOrders(ProductRequirementList& orders, int record, const std::string& key) {
    // Drawn orders have at most kMaxOrderLines lines of 1 to kMaxUnits units; a customer carries
    // what it has taken, so a larger stored number would spawn that many products.
    if (orders.size() > static_cast<size_t>(kMaxOrderLines)) {
        Log::Warn("CustomerManager: customer {} of {} has {} order lines, more than {}; the rest are dropped",
                  record, key, orders.size(), kMaxOrderLines);
        orders.resize(static_cast<size_t>(kMaxOrderLines));
    }
    for (size_t i = 0; i < orders.size(); ++i) {
        ProductRequirement& line = *orders[i];
        // The total is corrected first because it is the upper bound for the current count: a
        // stored 5 of 0 becomes 1 of 1, and -2 of 1 becomes 0 of 1.
        const int total = std::clamp(line.TotalQuantity, 1, kMaxUnits);
        const int current = std::clamp(line.CurrentQuantity, 0, total);
        if (total == line.TotalQuantity && current == line.CurrentQuantity) continue;
        Log::Warn(
            "CustomerManager: customer {} of {}, line {}: CurrentQuantity {} / TotalQuantity {} is out of "
            "range; using {} / {}",
            record, key, i, line.CurrentQuantity, line.TotalQuantity, current, total);
        line.TotalQuantity = total;
        line.CurrentQuantity = current;
    }
}

Vector3 CustomerManager::RestoredVector(const std::string& text, const char* what, int record,
                                        const std::string& key, Vector3 fallback) {
    // Empty results, infinities and NaN all end in the fallback, since a NaN fails every <=
    // comparison. Angles pass through the same limit, which is far wider than a full turn.
    std::optional<Vector3> v = NuxExtension::Vector3Extension::TryToVector3(text);
    // Map floors lie within 10000 units; anything beyond is no place on this map.
    if (v && std::fabs(v->x) <= kMaxCoordinate && std::fabs(v->y) <= kMaxCoordinate &&
        std::fabs(v->z) <= kMaxCoordinate)
        return *v;
    // Only the first 64 characters of the text are logged, so a damaged entry cannot fill the log.
    Log::Warn("CustomerManager: customer {} of {}: {} \"{}\" is not a place on the map; using ({}, {}, {})",
              record, key, what, text.substr(0, 64), fallback.x, fallback.y, fallback.z);
    return fallback;
}

// A customer in the desk's queue is saved with its lines filled, and on Load BuyingState sends it
// straight back to queuing.
void CustomerManager::Save() {
    CustomerDatas datas;
    for (const auto& ref : spawnedCustomers) {
        CustomerBot* customer = ref.Get();
        if (!customer) continue;
        datas.Datas.push_back({VectorText(customer->transform()->position()),
                               VectorText(customer->transform()->localEulerAngles()),
                               ProductRequirementHelper::ToJson(customer->Orders())});
    }
    // Written even when no customer is left, so that an earlier list is replaced and its customers
    // do not return.
    PlayerPrefs::SetString(SaveKey(), JsonUtility::ToJson(datas));
}
