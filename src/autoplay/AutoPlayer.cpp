#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

#include "characters/DynamicPositionsCollector.h"
#include "characters/Player.h"
#include "characters/Product.h"
#include "characters/ProductData.h"
#include "characters/StackCollector.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progression/BuyZone.h"
#include "progression/CarCustomer.h"
#include "progression/MapCar.h"
#include "progression/PhoneOrderGUI.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/map/MapFile.h"
#include "stations/Atm.h"
#include "stations/CashierDesk.h"
#include "stations/FixedPositionProductContainer.h"
#include "stations/ManufacturingMachine.h"
#include "stations/MoneyContainer.h"
#include "stations/ProductContainer.h"
#include "stations/ProductCreator.h"
#include "stations/RecyleBin.h"
#include "stations/StoreShelf.h"

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Thinking a few times a second is what a person does; it also keeps the scene scans cheap.
constexpr float kThinkInterval = 0.2f;
// A walk that takes this long has gone wrong (a place that cannot be reached): give it up.
constexpr float kWalkLimit = 15.0f;
// The longest stand at one place before looking around again.
constexpr float kStandLimit = 12.0f;
// The player's body (a capsule of radius 0.5) is in an area while its centre is this close outside
// it; the rest of the radius is slack, so a centre on the area's edge still trades.
constexpr float kAreaReach = 0.2f;
// How often the scene is scanned again for stations.
constexpr float kRescanSeconds = 5.0f;
// How long the player may take from an area's edge to its middle.
constexpr float kSettleSeconds = 0.6f;
// A money heap worth a detour.
constexpr int kHeapWorthCollecting = 6;
// Shelves below this share of their capacity want goods even with nobody waiting at them.
constexpr float kRestockShare = 0.75f;

const Engine::BoxCollider* TradeArea(const GameObject* go) {
    if (!go) return nullptr;
    for (const auto& c : go->Components())
        if (const auto* b = Engine::As<Engine::BoxCollider>(c.get()); b && b->isTrigger && b->enabled())
            return b;
    return nullptr;
}

bool InArea(const GameObject* go, Vector3 p) {
    const Engine::BoxCollider* box = TradeArea(go);
    if (!box) return false;
    const Engine::WorldShape s = box->GetWorldShape();
    const Vector3 d = p - s.center;
    for (int i : {0, 2})
        if (std::fabs(Vector3::Dot(d, s.axis[i])) > s.halfExtents[i] + kAreaReach) return false;
    return true;
}

Vector3 AreaCenter(const GameObject* go) {
    if (const Engine::BoxCollider* box = TradeArea(go)) return box->GetWorldShape().center;
    return go->transform()->position();
}

int KindOf(const ProductContainer* c) {
    return c && c->ProductData() ? c->ProductData()->ID : -1;
}

int Capacity(const ProductContainer* c) {
    if (auto* fixed = dynamic_cast<const FixedPositionProductContainer*>(c)) return fixed->MaxSlotCount();
    return c->ProductCount() + (c->CanPushProduct() ? 1 : 0);
}

// Products the stack can still take.
int StackRoom(const StackCollector* stack) {
    if (auto* dynamic = dynamic_cast<const DynamicPositionsCollector*>(stack))
        return std::max(0, dynamic->maxObjectCanCollect - dynamic->Count());
    return stack->CanCollect() ? 1 : 0;
}

bool Usable(const ProductContainer* c) {
    return c && c->gameObject()->activeInHierarchy() && TradeArea(c->gameObject());
}

template <typename T>
void Scan(std::vector<Engine::Ref<T>>& out) {
    std::vector<T*> found;
    Engine::Runtime::Get().FindObjectsOfType(found, true);
    out.assign(found.begin(), found.end());
}

template <typename T>
bool Shown(const T* c) {
    return c && c->gameObject()->activeInHierarchy();
}

}  // namespace

// Every station of the loaded map, shown or hidden, in creation order. Scanning the scene is the
// costly part of looking, so it is done now and then rather than at every thought.
struct AutoPlayer::Seen {
    Engine::Ref<Player> player;
    std::vector<Engine::Ref<StoreShelf>> shelves;
    std::vector<Engine::Ref<CashierDesk>> desks;
    std::vector<Engine::Ref<ProductCreator>> creators;
    std::vector<Engine::Ref<ManufacturingMachine>> machines;
    std::vector<Engine::Ref<BuyZone>> zones;
    std::vector<Engine::Ref<RecyleBin>> bins;
    std::vector<Engine::Ref<CarCustomer>> cars;
    std::vector<Engine::Ref<Atm>> atms;
    std::vector<Engine::Ref<MapCar>> mapCars;
    float sinceScan = 0;
    uint64_t scannedAt = 0;  // the scene's structure version the lists were read at

    void Rescan() {
        sinceScan = 0;
        // Nothing created or destroyed since: a scan would find the same things in the same order.
        const uint64_t now = Engine::Runtime::Get().StructureVersion();
        if (now == scannedAt) return;
        scannedAt = now;
        Scan(shelves);
        Scan(desks);
        Scan(creators);
        Scan(machines);
        Scan(zones);
        Scan(bins);
        Scan(cars);
        Scan(atms);
        Scan(mapCars);
    }
};

namespace {

// What the player sees of the mart this moment, in creation order.
struct View {
    std::vector<StoreShelf*> shelves;
    std::vector<CashierDesk*> desks;
    std::vector<ProductContainer*> sources;  // creator trays and machine outputs
    std::vector<ProductContainer*> inputs;   // machine inputs
    std::vector<BuyZone*> zones;             // shown and not bought
    std::vector<RecyleBin*> bins;

    explicit View(const AutoPlayer::Seen& seen) {
        for (auto& r : seen.shelves)
            if (Shown(r.Get())) shelves.push_back(r.Get());
        for (auto& r : seen.desks)
            if (Shown(r.Get())) desks.push_back(r.Get());
        for (auto& r : seen.creators)
            if (ProductCreator* c = r.Get(); Shown(c) && Usable(c->container.Get()))
                sources.push_back(c->container.Get());
        for (auto& r : seen.machines) {
            ManufacturingMachine* m = r.Get();
            if (!Shown(m)) continue;
            if (Usable(m->outputContainer.Get())) sources.push_back(m->outputContainer.Get());
            for (auto& in : m->inputContainers)
                if (Usable(in.Get())) inputs.push_back(in.Get());
        }
        for (auto& r : seen.zones)
            if (BuyZone* z = r.Get();
                Shown(z) && !z->IsBought() && z->CoinToBuy() > 0 && TradeArea(z->gameObject()))
                zones.push_back(z);
        for (auto& r : seen.bins)
            if (Shown(r.Get())) bins.push_back(r.Get());
    }

    // Shelves and machine inputs with room for a kind.
    std::vector<ProductContainer*> Takers(int kind) const {
        std::vector<ProductContainer*> out;
        for (StoreShelf* s : shelves)
            if (Usable(s->Container()) && KindOf(s->Container()) == kind && s->Container()->CanPushProduct())
                out.push_back(s->Container());
        for (ProductContainer* in : inputs)
            if (KindOf(in) == kind && in->CanPushProduct()) out.push_back(in);
        return out;
    }
    bool AnyTaker(int kind) const {
        for (StoreShelf* s : shelves)
            if (Usable(s->Container()) && KindOf(s->Container()) == kind) return true;
        for (ProductContainer* in : inputs)
            if (KindOf(in) == kind) return true;
        return false;
    }
    ProductContainer* FullestSource(int kind) const {
        ProductContainer* best = nullptr;
        for (ProductContainer* s : sources)
            if (KindOf(s) == kind && s->ProductCount() > 0 &&
                (!best || s->ProductCount() > best->ProductCount()))
                best = s;
        return best;
    }
};

int Waiting(const StoreShelf* shelf) {
    int n = 0;
    for (const CustomerSlot& slot : shelf->CustomerSlots())
        if (slot.CurrentCustomer) ++n;
    return n;
}

}  // namespace

const char* AutoPlayer::JobName(Job j) {
    switch (j) {
        case Job::None:
            return "none";
        case Job::Serve:
            return "serve";
        case Job::Buy:
            return "buy";
        case Job::Collect:
            return "collect";
        case Job::Stock:
            return "stock";
        case Job::Pick:
            return "pick";
        case Job::Trash:
            return "trash";
        case Job::Wait:
            return "wait";
        case Job::Deliver:
            return "deliver";
        case Job::Atm:
            return "atm";
        case Job::Travel:
            return "travel";
        case Job::Chase:
            return "chase";
    }
    return "?";
}

AutoPlayer::Choice AutoPlayer::Decide(const GameObject* fetchedFor) const {
    Player* player = seen->player.Get();
    StackCollector* stack = player ? player->Collector() : nullptr;
    DataManager* data = DataManager::Ins();
    if (!player || !stack || !data) return {};
    const View view(*seen);
    const int coin = data->Coin();

    // Customers at a desk pay only while someone stands behind it.
    for (CashierDesk* d : view.desks)
        if (d->QueueLength() > 0 && !d->hasCashier) return {Job::Serve, d->gameObject()};

    // The cheapest zone the purse covers.
    BuyZone* zone = nullptr;
    for (BuyZone* z : view.zones)
        if (z->CoinToBuy() <= coin && (!zone || z->CoinToBuy() < zone->CoinToBuy())) zone = z;
    if (zone) return {Job::Buy, zone->gameObject()};

    // Now and then a visit to the ATM, when adverts may be watched.
    if (Choice atm = DecideAtm(); atm.job != Job::None) return atm;

    // The cheapest zone still out of reach tells whether a heap is worth the walk now.
    int nextPrice = std::numeric_limits<int>::max();
    for (BuyZone* z : view.zones) nextPrice = std::min(nextPrice, z->CoinToBuy());
    MoneyContainer* heap = nullptr;
    for (CashierDesk* d : view.desks) {
        MoneyContainer* m = d->MoneyContainer();
        if (!m || !m->gameObject()->activeInHierarchy() || m->ProductCount() == 0) continue;
        const bool worth = m->ProductCount() >= kHeapWorthCollecting || coin + m->ProductCount() >= nextPrice;
        if (worth && (!heap || m->ProductCount() > heap->ProductCount())) heap = m;
    }
    if (heap) return {Job::Collect, heap->gameObject()};

    if (Choice car = DecideCars(); car.job != Job::None) return car;

    // Carried goods go where they are taken: to the place they were fetched for, else the emptiest.
    const std::map<int, int> carried = stack->CollectedIDs();
    if (fetchedFor && fetchedFor->activeInHierarchy())
        if (auto* c = fetchedFor->GetComponent<ProductContainer>())
            if (c->IsInput() && c->CanPushProduct() && stack->CountOf(KindOf(c)) > 0)
                return {Job::Stock, c->gameObject(), KindOf(c)};
    ProductContainer* drop = nullptr;
    float dropShare = 2;
    for (auto [k, n] : carried) {
        for (ProductContainer* c : view.Takers(k)) {
            const float share =
                static_cast<float>(c->ProductCount()) / static_cast<float>(std::max(1, Capacity(c)));
            if (share < dropShare) drop = c, dropShare = share;
        }
    }
    if (drop) return {Job::Stock, drop->gameObject(), KindOf(drop)};

    // Goods nothing in the mart takes only weigh the player down.
    const bool bin = !view.bins.empty();
    for (auto [k, n] : carried)
        if (bin && !view.AnyTaker(k)) return {Job::Trash, view.bins.front()->gameObject()};

    // Fetch for the place that needs goods most: waiting customers first, then the emptiest share.
    if (stack->CanCollect()) {
        ProductContainer* want = nullptr;
        ProductContainer* from = nullptr;
        float best = -1;
        // The stack fills a product per tick until the player is out of the tray's area, so a
        // fetch goes only where everything the stack can still take fits: goods nothing takes
        // would otherwise block the stack for good while no bin is bought.
        const int stackRoom = StackRoom(stack);
        auto consider = [&](ProductContainer* c, int waiting) {
            if (!c->CanPushProduct() || Capacity(c) - c->ProductCount() < stackRoom) return;
            const float share =
                static_cast<float>(c->ProductCount()) / static_cast<float>(std::max(1, Capacity(c)));
            if (waiting == 0 && share >= kRestockShare) return;
            ProductContainer* source = view.FullestSource(KindOf(c));
            if (!source) return;
            const float need = static_cast<float>(waiting) * 2.0f + (1.0f - share);
            if (need > best) best = need, want = c, from = source;
        };
        for (StoreShelf* s : view.shelves)
            if (Usable(s->Container())) consider(s->Container(), Waiting(s));
        // A machine that stands idle makes nothing to sell.
        for (ProductContainer* in : view.inputs) consider(in, in->ProductCount() == 0 ? 1 : 0);
        if (want) return {Job::Pick, from->gameObject(), KindOf(want), want->gameObject()};
    }

    // A full stack nothing takes now: clear it so the next fetch can start.
    if (!stack->CanCollect() && bin) return {Job::Trash, view.bins.front()->gameObject()};

    // Nothing to do: wait behind the first desk, where the next customer will come.
    for (CashierDesk* d : view.desks)
        if (d->gameObject()->activeInHierarchy()) return {Job::Wait, d->gameObject()};
    return {};
}

bool AutoPlayer::ShopForUpgrades() {
    DataManager* data = DataManager::Ins();
    if (!data) return false;
    const View view(*seen);
    // Customers waiting to pay come first.
    for (CashierDesk* d : view.desks)
        if (d->QueueLength() > 0 && !d->hasCashier) return false;
    int nextZone = 0;
    for (BuyZone* z : view.zones)
        if (nextZone == 0 || z->CoinToBuy() < nextZone) nextZone = z->CoinToBuy();
    // A zone the purse covers is bought first.
    if (nextZone > 0 && data->Coin() >= nextZone) return false;
    if (shopper.Begin(data->Coin(), nextZone)) return true;
    // Hats only once the map has nothing left to sell, so they never hold up its growth.
    return view.zones.empty() && !HatShopper::MapHasUpgradesLeft() && hats.Begin(data->Coin());
}

void AutoPlayer::Begin(const Choice& c) {
    if (c.job != job || c.place.Get() != place.Get()) {
        ++jobCount;
        jobSeconds = 0;
        standSeconds = 0;
        Engine::Log::Debug("AutoPlayer: {:.1f} s {} at {}", Engine::Time::timeAsDouble(), JobName(c.job),
                           c.place ? c.place->name() : std::string("-"));
    }
    job = c.job;
    place = c.place;
    kind = c.kind;
    then = c.then;
}

bool AutoPlayer::Done(float stood) const {
    GameObject* go = place.Get();
    if (!go || !go->activeInHierarchy()) return true;
    Player* player = seen->player.Get();
    StackCollector* stack = player ? player->Collector() : nullptr;
    if (!stack) return true;
    switch (job) {
        case Job::None:
            return true;
        case Job::Serve: {
            auto* d = go->GetComponent<CashierDesk>();
            return !d || d->QueueLength() == 0 || stood > kStandLimit;
        }
        case Job::Buy: {
            auto* z = go->GetComponent<BuyZone>();
            // Out of coins halfway: the rest is paid another time.
            return !z || z->IsBought() || !TradeArea(go) || (stood > 1.0f && DataManager::Ins()->Coin() == 0);
        }
        case Job::Collect: {
            auto* m = go->GetComponent<ProductContainer>();
            return !m || m->ProductCount() == 0 || stood > kStandLimit;
        }
        case Job::Stock: {
            auto* c = go->GetComponent<ProductContainer>();
            return !c || stack->CountOf(kind) == 0 || !c->CanPushProduct() || stood > kStandLimit;
        }
        case Job::Pick: {
            auto* c = go->GetComponent<ProductContainer>();
            auto* dest = then ? then->GetComponent<ProductContainer>() : nullptr;
            int room = dest ? Capacity(dest) - dest->ProductCount() : 0;
            if (auto* car = then ? then->GetComponent<CarCustomer>() : nullptr) {
                room = 0;
                for (const auto& line : car->Requirements())
                    if (line && line->Product && line->Product->ID == kind)
                        room = line->TotalQuantity - line->CurrentQuantity;
            }
            return !c || !stack->CanCollect() || stack->CountOf(kind) >= room || c->ProductCount() == 0 ||
                   stood > kStandLimit;
        }
        case Job::Trash:
            return stack->IsEmpty() || stood > kStandLimit;
        case Job::Wait:
            return stood > 1.0f;
        case Job::Deliver:
        case Job::Atm:
        case Job::Travel:
            return DoneCars(stood);
        case Job::Chase:
            return true;
    }
    return true;
}

AutoPlayer::AutoPlayer(bool adverts) : seen(std::make_unique<Seen>()), useAdverts(adverts) {}
AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::Tick(float dt) {
    // A new player means a new map: look at it afresh. Stations appear only with a map, but a
    // look now and then keeps the list honest should any come later.
    seen->sinceScan += dt;
    Player* player = seen->player.Get();
    if (!player || !player->isActiveAndEnabled()) {
        player = Engine::Runtime::Get().FindObjectOfType<Player>();
        if (player && !player->isActiveAndEnabled()) player = nullptr;
        seen->player = player;
        if (player) seen->Rescan();
    } else if (seen->sinceScan > kRescanSeconds) {
        seen->Rescan();
    }
    Engine::NavMeshSurface* surface = Engine::NavMeshSurface::Active();
    // Behind the loading screen nobody plays: the map waits until play starts.
    const bool loading = GameManager::Ins() && GameManager::Ins()->IsLoading();
    if (!player || !surface || !surface->IsBuilt() || loading) {
        if (walker.HasTarget()) {
            walker.ClearTarget();
            Engine::Input::ClearVirtualStick();
        }
        job = Job::None;
        return;
    }
    const Vector3 at = player->transform()->position();
    if (shopper.Busy() || hats.Busy()) {
        // Fingers on the screen, not on the stick.
        walker.ClearTarget();
        Engine::Input::ClearVirtualStick();
        if (shopper.Busy()) shopper.Tick(dt);
        if (hats.Busy()) hats.Tick(dt);
        return;
    }
    if (income.Busy()) {
        walker.ClearTarget();
        Engine::Input::ClearVirtualStick();
        income.Tick(dt);
        return;
    }
    TickCars(dt);
    if (HandleThief(player, surface->World().Mesh(), at, dt)) return;
    jobSeconds += dt;
    thinkSeconds += dt;

    GameObject* go = place.Get();
    if (job == Job::Buy && go)
        if (auto* zone = go->GetComponent<BuyZone>(); zone && zone->IsBought()) {
            Engine::Log::Info("AutoPlayer: bought {} at {:.1f} s", go->name(), Engine::Time::timeAsDouble());
            job = Job::None;
        }
    const bool standing = go && InArea(go, at);
    if (!standing && jobSeconds > kWalkLimit && go && job != Job::None)
        Engine::Log::Debug("AutoPlayer: gave up walking to {} from ({:.1f}, {:.1f})", go->name(), at.x, at.z);
    if (standing) standSeconds += dt;

    if (job == Job::None || (standing && Done(standSeconds)) || !go || !go->activeInHierarchy() ||
        (!standing && jobSeconds > kWalkLimit)) {
        job = Job::None;
        if (thinkSeconds >= kThinkInterval || !go) {
            thinkSeconds = 0;
            // The goods of a finished fetch go to the place they were fetched for.
            GameObject* fetchedFor = then.Get();
            if (income.Begin() || ShopForUpgrades()) {
                walker.ClearTarget();
                Engine::Input::ClearVirtualStick();
                return;
            }
            then = nullptr;
            Begin(Decide(fetchedFor));
            go = place.Get();
        }
    } else if (!standing && thinkSeconds >= kThinkInterval && job != Job::Serve && job != Job::Buy) {
        // On the way, a queue forming at a desk or a zone coming into reach takes over.
        thinkSeconds = 0;
        const Choice c = Decide(nullptr);
        if ((c.job == Job::Serve || c.job == Job::Buy) && job != Job::Deliver && job != Job::Travel) Begin(c);
        go = place.Get();
    }

    if (!go || job == Job::None) {
        walker.ClearTarget();
        walker.Update(surface->World().Mesh(), at, dt);
        return;
    }
    // In the area: walk on to its middle (out of the way of customers at its edge), then stand
    // still while the station trades. A middle that cannot be reached is given up for the edge.
    if (standing && (walker.HasArrived() || standSeconds > kSettleSeconds)) {
        walker.ClearTarget();
        walker.Update(surface->World().Mesh(), at, dt);
        return;
    }
    walker.SetTarget(AreaCenter(go), 0.2f);
    walker.Update(surface->World().Mesh(), at, dt);
    // No way there: think again next time (the walk limit covers a place reached but not entered).
    if (walker.IsUnreachable()) job = Job::None;
}

// ---- cars, the ATM and the map car -----------------------------------------------------------

namespace {

// How long an ATM visit waits before trying again.
constexpr float kAtmInterval = 90.0f;

// The parked car that still takes goods, if any.
CarCustomer* ParkedCar(const std::vector<Engine::Ref<CarCustomer>>& cars) {
    for (auto& r : cars)
        if (CarCustomer* c = r.Get();
            c && c->gameObject()->activeInHierarchy() && c->IsStaying() && !c->IsLeaving())
            return c;
    return nullptr;
}

int Missing(const CarCustomer& car, int kind) {
    for (const auto& line : car.Requirements())
        if (line && line->Product && line->Product->ID == kind)
            return line->TotalQuantity - line->CurrentQuantity;
    return 0;
}

// The order screen's button, when it is on screen and can be pressed.
Engine::UI::Button* OrderScreenButton(bool tripled) {
    std::vector<PhoneOrderGUI*> screens;
    Engine::Runtime::Get().FindObjectsOfType(screens, false);
    for (PhoneOrderGUI* gui : screens) {
        if (!gui->gameObject()->activeInHierarchy() || gui->isAnimating) continue;
        Engine::UI::Button* b = tripled ? gui->multipleCollectButton.Get() : gui->collectButton.Get();
        if (b && b->gameObject()->activeInHierarchy() && b->IsInteractable()) return b;
    }
    return nullptr;
}

}  // namespace

AutoPlayer::Choice AutoPlayer::DecideCars() const {
    Player* player = seen->player.Get();
    StackCollector* stack = player ? player->Collector() : nullptr;
    DataManager* data = DataManager::Ins();
    if (!stack || !data) return {};

    // A complete map with a way on: take it.
    const int map = GameManager::Ins() ? GameManager::Ins()->CurrentMapIndex() : 0;
    if (data->GetMapProgressPercent(map) >= 1.0f)
        for (auto& r : seen->mapCars)
            if (MapCar* m = r.Get();
                m && m->gameObject()->activeInHierarchy() && TradeArea(m->gameObject()) &&
                std::filesystem::exists(Maps::MapFilePath(m->mapIndex, Engine::Paths::DataDir())))
                return {Job::Travel, m->gameObject()};

    CarCustomer* car = ParkedCar(seen->cars);
    if (!car || !TradeArea(car->gameObject())) return {};
    if (ProductRequirementHelper::IsMeetRequirements(car->Requirements()))
        return {Job::Deliver, car->gameObject()};
    for (const auto& line : car->Requirements())
        if (line && line->Product && line->CurrentQuantity < line->TotalQuantity &&
            stack->CountOf(line->Product->ID) > 0)
            return {Job::Deliver, car->gameObject()};
    if (!stack->CanCollect()) return {};
    const View view(*seen);
    for (const auto& line : car->Requirements()) {
        if (!line || !line->Product || line->CurrentQuantity >= line->TotalQuantity) continue;
        if (ProductContainer* source = view.FullestSource(line->Product->ID))
            return {Job::Pick, source->gameObject(), line->Product->ID, car->gameObject()};
    }
    return {};
}

AutoPlayer::Choice AutoPlayer::DecideAtm() const {
    if (!useAdverts || sinceAtm < kAtmInterval) return {};
    for (auto& r : seen->atms)
        if (Atm* a = r.Get(); a && a->gameObject()->activeInHierarchy() && TradeArea(a->gameObject()))
            return {Job::Atm, a->gameObject()};
    return {};
}

bool AutoPlayer::DoneCars(float stood) const {
    GameObject* go = place.Get();
    Player* player = seen->player.Get();
    StackCollector* stack = player ? player->Collector() : nullptr;
    if (!go || !stack) return true;
    switch (job) {
        case Job::Deliver: {
            auto* car = go->GetComponent<CarCustomer>();
            if (!car || !car->IsStaying() || car->IsLeaving()) return true;
            if (ProductRequirementHelper::IsMeetRequirements(car->Requirements())) return stood > 20.0f;
            bool carrying = false;
            for (const auto& line : car->Requirements())
                if (line && line->Product && Missing(*car, line->Product->ID) > 0 &&
                    stack->CountOf(line->Product->ID) > 0)
                    carrying = true;
            return !carrying || stood > kStandLimit;
        }
        case Job::Atm: {
            auto* atm = go->GetComponent<Atm>();
            // The ring fills, the advert plays (about 15 s), then the popup goes.
            return !atm || (stood > atm->timeWaitShowAds + 0.5f && !atm->CurrentPopup()) || stood > 40.0f;
        }
        case Job::Travel:
            return false;
        default:
            return true;
    }
}

void AutoPlayer::TickCars(float dt) {
    sinceAtm += dt;
    if (job == Job::Atm && place && InArea(place.Get(), seen->player->transform()->position())) sinceAtm = 0;
    Engine::UI::EventSystem& events = Engine::UI::EventSystem::Current();
    constexpr int kPointer = 91;
    if (GameObject* held = pressing.Get()) {
        Engine::Vector3 corners[4];
        held->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
        events.QueuePointerUp(kPointer,
                              {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
        pressing = nullptr;
        return;
    }
    if (!ParkedCar(seen->cars)) triedTripled = false;
    if (job != Job::Deliver || !place) return;
    auto* car = place->GetComponent<CarCustomer>();
    if (!car || !car->IsStaying() || car->IsLeaving() ||
        !ProductRequirementHelper::IsMeetRequirements(car->Requirements()))
        return;
    // The tripled collect once per car: an advert that did not play leaves the plain one.
    Engine::UI::Button* button = OrderScreenButton(useAdverts && !triedTripled);
    if (!button) button = OrderScreenButton(false);
    if (!button) return;
    if (useAdverts && !triedTripled && button == OrderScreenButton(true)) triedTripled = true;
    Engine::Vector3 corners[4];
    button->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
    events.QueuePointerDown(kPointer,
                            {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    pressing = Engine::Ref<Engine::GameObject>(button->gameObject());
}
