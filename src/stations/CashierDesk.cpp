#include "stations/CashierDesk.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "characters/ProductData.h"
#include "characters/StackCollector.h"
#include "foundation/CoinMath.h"
#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "state/DataManager.h"

ICustomer* CashierDesk::QueuedCustomer(int index) const {
    if (index < 0 || index >= QueueLength()) return nullptr;
    return queingCustomers[static_cast<size_t>(index)].Get();
}

Engine::Transform* CashierDesk::PlaceFor(int queueIndex) {
    if (queuePositions.empty()) return nullptr;
    const size_t index = static_cast<size_t>(std::max(queueIndex, 0));
    if (index < queuePositions.size()) return queuePositions[index].Get();
    Engine::Transform* last = queuePositions.back().Get();
    if (!last) return nullptr;
    const size_t beyond = index - queuePositions.size();
    if (beyond < waitingPositions.size())
        if (Engine::Transform* spot = waitingPositions[beyond].Get()) return spot;
    // The line goes on the way it was heading: from the place before the last to the last, or,
    // with a single place, from the desk out to it.
    Engine::Transform* before =
        queuePositions.size() > 1 ? queuePositions[queuePositions.size() - 2].Get() : nullptr;
    Engine::Vector3 step = last->position() - (before ? before->position() : transform()->position());
    step.y = 0;
    if (step.sqrMagnitude() < 0.01f) step = transform()->forward();
    if (!before) step = step.normalized() * kWaitingSpacing;
    while (waitingPositions.size() <= beyond) {
        auto* spot = Engine::GameObject::Create("WaitingSpot", last->parent());
        const float n = static_cast<float>(waitingPositions.size() + 1);
        spot->transform()->SetPositionAndRotation(last->position() + step * n, last->rotation());
        waitingPositions.emplace_back(spot->transform());
    }
    return waitingPositions[beyond].Get();
}

void CashierDesk::Queue(ICustomer* customer) {
    if (!customer) return;
    customer->SetDestination(PlaceFor(QueueLength()));
    queingCustomers.emplace_back(customer);
}

void CashierDesk::NextQueue() {
    int i = 0;
    for (const CustomerRef& customer : queingCustomers) {
        if (ICustomer* c = customer.Get()) c->SetDestination(PlaceFor(i));
        ++i;
    }
}

PackagingBox* CashierDesk::SpawnPackagingBox() {
    PoolObjects* pool = PoolObjects::Ins();
    if (!packagingBoxTemplate || !pool) {
        Engine::Log::Error("{}: no packaging box template or no object pool; the sale cannot start",
                           gameObject()->name());
        return nullptr;
    }
    auto* box = pool->SpawnObject<PackagingBox>(packagingBoxTemplate, transform());
    if (!box) {
        Engine::Log::Error("{}: template {} has no PackagingBox", gameObject()->name(),
                           packagingBoxTemplate->name);
        return nullptr;
    }
    if (Engine::Transform* at = packagingBoxPosition.Get())
        box->transform()->SetPositionAndRotation(at->position(), at->rotation());
    return box;
}

void CashierDesk::Update() {
    // A customer whose object is gone can never reach the desk; it must not hold a place.
    if (std::erase_if(queingCustomers, [](const CustomerRef& c) { return !c; }) > 0) NextQueue();
    if (queingCustomers.empty()) return;
    TutorialFocus* guide = tutorial.Get();
    if (guide) guide->CheckToShow();
    if (!(isPlayerStay || hasCashier) || isPacking) return;
    ICustomer* customer = queingCustomers.front().Get();
    if (!customer->CanInteraction()) return;

    PackagingBox* box = SpawnPackagingBox();
    if (!box) return;
    if (guide) guide->HideTutorial();
    queingCustomers.pop_front();

    std::vector<Product*> products;
    if (StackCollector* carrier = customer->Collector()) products = carrier->PopAll();
    int money = 0;
    for (Product* p : products)
        if (p && p->CurrentData()) money = CoinMath::Add(money, p->CurrentData()->Price);

    // One sale at a time (isPacking), so its state lives on the desk and the callbacks carry only
    // the desk: nothing is allocated for them.
    isPacking = true;
    saleBox = box;
    saleCustomer = CustomerRef(customer);
    saleMoney = money;
    Engine::Ref<CashierDesk> desk(this);
    box->Pack(std::move(products), [desk] {
        if (CashierDesk* self = desk.Get()) self->OnPacked();
    });
}

void CashierDesk::OnPacked() {
    PackagingBox* packed = saleBox.Get();
    ICustomer* customer = saleCustomer.Get();
    if (!customer || !packed) {
        // Nobody left to hand the box to: the sale ends unpaid.
        isPacking = false;
        if (packed) packed->Recyle();
    } else {
        Engine::Ref<CashierDesk> desk(this);
        customer->GoHome(packed, [desk](Engine::Transform* cashPosition) {
            if (CashierDesk* self = desk.Get()) self->Payout(self->saleMoney, cashPosition);
        });
    }
    saleBox = nullptr;
    saleCustomer = {};
    NextQueue();
}

void CashierDesk::Payout(int money, Engine::Transform* cashPosition) {
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(cashAudio);
    isPacking = false;
    ::MoneyContainer* heap = moneyContainer.Get();
    if (!heap) {
        if (money > 0)
            Engine::Log::Error("{}: no money heap; {} coins not paid", gameObject()->name(), money);
        return;
    }
    // Each coin is a piece in the scene; on a pile left standing so long that it is full, the rest
    // of the sale goes to the purse as if collected, so no coin is lost and the scene stays bounded.
    const int room = std::max(0, ::MoneyContainer::kMaxCount - heap->ProductCount());
    const int pieces = std::min(money, room);
    for (int i = 0; i < pieces; ++i) heap->GenerateObject(cashPosition);
    if (money > pieces)
        if (DataManager* data = DataManager::Ins()) data->EarnMoneyInMap(money - pieces);
    OnCustomerPaid.Invoke(this);
}
