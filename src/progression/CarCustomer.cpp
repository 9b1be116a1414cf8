/*
 * Runs the cycle of one car customer from a per-frame countdown. Update waits until a car is due,
 * draws an order and calls ComeIn; Arrive opens trading, OnPlayerStay fills the order's lines, and
 * Leave pays and sends the car off. Pay and DriveOff finish through callbacks, so isLeaving
 * bridges the time from Leave to the end of the drive, while isStaying is still set. The player's
 * deliveries, the order displays, the payment and the save all work from the one requirements
 * list. The events are static, so handlers have to check their own car's state.
 */
#include "progression/CarCustomer.h"

#include <climits>
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "characters/Player.h"
#include "characters/Product.h"
#include "characters/ProductData.h"
#include "characters/ProductsManager.h"
#include "foundation/ListExtension.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "progression/PhoneOrderGUI.h"
#include "state/DataIdentifier.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/SaveKey.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/GuiName.h"

namespace {
void PlayRandom(const std::vector<Engine::AudioClipPtr>& clips) {
    AudioManager* audio = AudioManager::Ins();
    if (!audio || clips.empty()) return;
    audio->PlaySFX(NuxExtension::ListExtension::RandomElement(clips, Engine::Random::Generator()));
}

int CurrentMap() {
    GameManager* gm = GameManager::Ins();
    return gm ? gm->CurrentMapIndex() : 0;
}
}  // namespace

float CarCustomer::StayingTimeFor(int lines) {
    switch (lines) {
        case 2:
            return 180.0f;
        case 3:
            return 240.0f;
        case 4:
            return 300.0f;
        case 5:
            return 360.0f;
        default:
            return 6.0f;
    }
}

int CarCustomer::RewardFor(int price, float multiplier) {
    // Single precision, then the nearest whole number with halves to even (the default rounding
    // mode); saturated, so a huge order cannot overflow the purse.
    const float reward = static_cast<float>(price) * multiplier * 10.0f;
    // Written as a negated less-than so that NaN leaves here too. INT_MAX becomes 2147483648 as a
    // float, which no longer fits an int, hence the strict comparison.
    if (!(reward < static_cast<float>(INT_MAX))) return INT_MAX;
    if (reward <= static_cast<float>(INT_MIN)) return INT_MIN;
    // Halves go to the even neighbour: price 1 at multiplier 0.25 is 2.5 and pays 2, price 3 is
    // 7.5 and pays 8.
    return static_cast<int>(std::nearbyint(reward));
}

std::string CarCustomer::Key(const char* constant) {
    DataIdentifier* id = Identifier();
    return SaveKey::Of(constant, id ? std::string_view(id->UniqueID) : std::string_view());
}

bool CarCustomer::IsLocked() const {
    DataManager* data = DataManager::Ins();
    // Without a DataManager the customer counts as unlocked.
    return data && data->GetCoinUsedInMap(CurrentMap()) < moneyEarnedToUnlock;
}

void CarCustomer::Start() {
    OnShowCarOrderEvent.Add(this, &CarCustomer::ShowOrderUI);
    PhoneOrderGUI::OnCollect.Add(this, &CarCustomer::Leave);
    GameManager::OnLeavingMap.Add(this, &CarCustomer::OnApplicationQuit);
    // Lets OnDestroy undo only what Start did; an object destroyed before Start has nothing to
    // remove.
    subscribed = true;
    Load();
}

void CarCustomer::OnDestroy() {
    if (subscribed) {
        OnShowCarOrderEvent.Remove(this, &CarCustomer::ShowOrderUI);
        PhoneOrderGUI::OnCollect.Remove(this, &CarCustomer::Leave);
        GameManager::OnLeavingMap.Remove(this, &CarCustomer::OnApplicationQuit);
    }
    // The list was spawned through the follower layer, so it is handed back explicitly when the
    // customer goes.
    if (UIMultiRequirement* ui = spawnedMultiRequirement.Get()) ui->Recyle();
}

void CarCustomer::OnApplicationQuit() {
    // Also when the map is left for another (the map car): that unloads the scene without a quit,
    // and the next visit would bring back the car as it was at the last quit, paid perhaps.
    if (isLoadedData) Save();
}

void CarCustomer::Save() {
    Engine::PlayerPrefs::SetString(Key(DataKeys::CAR_REQUIREMENTS),
                                   ProductRequirementHelper::ToJson(requirements));
    Engine::PlayerPrefs::SetFloat(Key(DataKeys::CAR_COME_IN_TIME_REMAINING), comeInTimeRemainning);
    Engine::PlayerPrefs::SetFloat(Key(DataKeys::CAR_STAYING_TIME_REMAINING), stayingTimeRemaining);
}

void CarCustomer::Load() {
    isLoadedData = true;
    // With nothing stored the countdown is 0 and the stay is -1: no car is parked, and the first
    // one is due as soon as time passes in an unlocked state.
    comeInTimeRemainning = Engine::PlayerPrefs::GetFloat(Key(DataKeys::CAR_COME_IN_TIME_REMAINING), 0.0f);
    stayingTimeRemaining = Engine::PlayerPrefs::GetFloat(Key(DataKeys::CAR_STAYING_TIME_REMAINING), -1.0f);
    if (stayingTimeRemaining > 0) {
        const std::string key = Key(DataKeys::CAR_REQUIREMENTS);
        const std::string text = Engine::PlayerPrefs::GetString(key, "");
        ProductRequirementList order;
        if (!text.empty()) order = ProductRequirementHelper::FromJson(text, key);
        if (ProductRequirementHelper::IsValid(order)) {
            requirements = std::move(order);
            isStaying = true;
            if (Car* c = car.Get()) c->Come(true);
            StackCollector* bed = collector.Get();
            // Only the counts are saved, so the delivered goods are generated anew: a line at 2 of
            // 3 puts two units on the bed.
            for (const auto& line : requirements)
                for (int i = 0; bed && i < line->CurrentQuantity; ++i)
                    if (Product* p = line->Product->GenerateObject(transform())) bed->Collect(p);
            SpawnRequirementsUI(requirements);
            OnComeInEvent.Invoke();
            return;
        }
        // An order whose kinds the catalogue no longer has cannot be served: the car is gone.
        Engine::Log::Warn("{}: the parked car's order in {} cannot be read back; no car is parked",
                          gameObject()->name(), key);
        requirements.clear();
        stayingTimeRemaining = -1.0f;
    }
    if (Car* c = car.Get()) c->Hide();
    isStaying = false;
    // Raised on a load without a parked car as well, which gives listeners the no-car state to
    // start from.
    OnLeaveEvent.Invoke();
}

void CarCustomer::Update() {
    if (!isLoadedData || IsLocked()) return;
    const float dt = Engine::Time::deltaTime();
    if (isStaying) {
        stayingTimeRemaining -= dt;
        OnStayingTimeReduceEvent.Invoke(stayingTimeRemaining);
        // Called again on the frames while the car is leaving, as isStaying is still set and the
        // time negative; the isLeaving check in Leave turns those calls away.
        if (stayingTimeRemaining < 0) Leave(1.0f);
        return;
    }
    Car* c = car.Get();
    // On the way in isStaying is not set yet and the countdown is already below zero, so without
    // this check a new order would replace the one the car is bringing.
    if (c && c->IsMoving()) return;
    comeInTimeRemainning -= dt;
    if (comeInTimeRemainning >= 0) return;
    // The order is drawn when a car is due rather than every frame: the same draw, without
    // building an order each frame of the wait.
    auto* products = ServiceLocator::Instance()->GetService<ProductsManager>(false);
    if (!products) return;
    requirements = products->GetCarOrders(Engine::Random::Generator());
    // An empty draw leaves the countdown below zero, so the next frame tries again.
    if (!requirements.empty()) ComeIn();
}

void CarCustomer::ComeIn() {
    Car* c = car.Get();
    if (c && c->IsMoving()) return;
    const float staying = StayingTimeFor(static_cast<int>(requirements.size()));
    Engine::Log::Debug("minute: {}", staying);
    // Set before the drive starts, so a save made while the car is still coming brings it back
    // parked with this order.
    stayingTimeRemaining = staying;
    PlayRandom(comeInSoundClips);
    if (TutorialFocus* t = tutorial.Get()) t->Show({});
    // With no Car assigned there is no drive to wait for, and the customer trades at once.
    if (!c) {
        Arrive();
        return;
    }
    // The drive outlasts this call, so the callback holds a Ref and checks that the customer still
    // exists.
    Engine::Ref<CarCustomer> self(this);
    c->Come(false, [self] {
        if (CarCustomer* cc = self.Get()) cc->Arrive();
    });
}

void CarCustomer::Arrive() {
    isStaying = true;
    SpawnRequirementsUI(requirements);
    OnComeInEvent.Invoke();
    Engine::Log::Debug("end tutorial");
    if (Engine::Collider* trigger = _mCollider.Get()) trigger->SetEnabled(true);
}

void CarCustomer::SpawnRequirementsUI(const ProductRequirementList& order) {
    // A list already on screen is reused; Leave clears the reference, so the next order gets a new
    // one.
    if (!spawnedMultiRequirement) {
        auto* hud = IFollowerLayer::Current();
        if (hud && uiMultiRequirementTemplate)
            spawnedMultiRequirement =
                Engine::Ref<UIMultiRequirement>(hud->SpawnControlPositionUI<UIMultiRequirement>(
                    uiMultiRequirementTemplate, requirementFT.Get()));
    }
    if (UIMultiRequirement* ui = spawnedMultiRequirement.Get()) ui->UpdateList(order);
    OnUpdateRequirements.Invoke(order);
}

void CarCustomer::OnPlayerEnter(Player* player) {
    if (!isStaying) return;
    stayingPlayer = Engine::Ref<Player>(player);
    ShowOrderUI();
}

void CarCustomer::OnPlayerStay(Player* player) {
    if (!isStaying || isLeaving || !player) return;
    StackCollector* stack = player->Collector();
    if (!stack) return;
    for (const auto& line : requirements) {
        if (!line || !line->Product || line->CurrentQuantity >= line->TotalQuantity) continue;
        Product* product = stack->Pop(line->Product->ID);
        if (!product) continue;
        // Counted before the displays are refreshed, so that they show the unit just handed over.
        ++line->CurrentQuantity;
        if (UIMultiRequirement* ui = spawnedMultiRequirement.Get()) ui->UpdateList(requirements);
        OnUpdateRequirements.Invoke(requirements);
        if (StackCollector* bed = collector.Get()) bed->Collect(product);
        return;
    }
}

void CarCustomer::OnPlayerExit(Player* player) {
    // Cleared even when no car is parked, so a later payment is not sent to a player who has
    // walked off.
    stayingPlayer = Engine::Ref<Player>();
    if (!isStaying) return;
    GUIController* gui = GUIController::Ins();
    if (!gui) return;
    const std::string name(GuiName::PhoneOrder);
    gui->ShowGUI(name, {requirements});
    gui->HideGUI(name);
}

void CarCustomer::ShowOrderUI() {
    if (!isStaying) return;
    if (GUIController* gui = GUIController::Ins())
        gui->ShowGUI(std::string(GuiName::PhoneOrder), {requirements});
}

void CarCustomer::Leave(float multiplier) {
    // A collect reaches every car customer: only a parked car leaves.
    if (isLeaving || !isStaying) return;
    if (GUIController* gui = GUIController::Ins()) gui->HideGUI(std::string(GuiName::PhoneOrder));
    Engine::Log::Debug("Leave");
    OnLeaveEvent.Invoke();
    isLeaving = true;
    if (UIMultiRequirement* ui = spawnedMultiRequirement.Get()) ui->Recyle();
    // The recycled list must not be written to again, and the empty reference makes
    // SpawnRequirementsUI fetch another.
    spawnedMultiRequirement = Engine::Ref<UIMultiRequirement>();
    // Set here, but it does not run yet: Update returns before the countdown while isStaying is
    // set or the car is moving.
    comeInTimeRemainning = delayComeInTime;
    PlayRandom(leaveSoundClips);
    Engine::Ref<CarCustomer> self(this);
    Pay(multiplier, [self] {
        if (CarCustomer* cc = self.Get()) cc->DriveOff();
    });
    // What was paid is paid: a quit while the car drives off must not bring it back parked.
    stayingTimeRemaining = -1.0f;
}

void CarCustomer::DriveOff() {
    Engine::Ref<CarCustomer> self(this);
    auto done = [self] {
        CarCustomer* cc = self.Get();
        if (!cc) return;
        // The flags are cleared only when the drive is over, and the bed is emptied with them, so
        // the goods leave on the car.
        cc->isStaying = false;
        cc->isLeaving = false;
        if (StackCollector* bed = cc->collector.Get()) bed->Clear();
    };
    if (Car* c = car.Get())
        c->Leave(done);
    else
        done();
}

// Pays for the units delivered, not those ordered, and then calls finish. Three units at 12 and
// four at 5 make 36 + 20 = 56, which pays 560 at multiplier 1.
void CarCustomer::Pay(float multiplier, std::function<void()> finish) {
    int sum = 0;
    for (const auto& line : requirements) {
        if (!line || !line->Product) continue;
        const long long add = static_cast<long long>(line->Product->Price) * line->CurrentQuantity;
        // Added in 64 bits and capped after each line, so the running sum stays within int.
        sum = static_cast<int>(std::min<long long>(static_cast<long long>(sum) + add, INT_MAX));
    }
    const int reward = RewardFor(sum, multiplier);
    // Raised before the money moves and the bed is cleared, so listeners still find the order as
    // delivered.
    OnPaidEvent.Invoke(*this, reward);
    // With the player at the car, finish waits for the callback of ReceiveMoney; otherwise the
    // reward goes straight to the map's money and finish runs immediately.
    if (Player* p = stayingPlayer.Get()) {
        p->ReceiveMoney(reward, moneyPayTransform.Get(), [finish] {
            if (finish) finish();
        });
        return;
    }
    if (DataManager* data = DataManager::Ins()) data->EarnMoneyInMap(reward);
    if (finish) finish();
}
