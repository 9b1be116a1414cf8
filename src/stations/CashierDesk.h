#pragma once
#include "platform/core/Event.h"
// Where a customer's products become the player's money. Customers who filled their lists queue
// here; while the desk is staffed (the player stands in its trigger, or a cashier bot has once
// reached its place) and no sale is running, the first customer, once it stands at place 0, is
// served: all its products are taken and priced, packed into a box from the pool, the box goes
// home with the customer, the others move up, and when the box lands in the customer's hands one
// money piece per unit of price flies from the customer's cash point onto the desk's money heap.
// Staffing is tested only when a sale starts: the player may leave during it.
//
// The queue has as many places as queuePositions. Customers queuing beyond them line up behind
// the last place, one spacing apart along the queue's own direction, each on a spot of its own:
// a crowd sharing the last place would stand on the places ahead and keep the head of the queue
// from ever reaching the desk. As customers ahead are served, each moves up one spot.
#include <deque>
#include <vector>

#include "characters/PlayerTriggers.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "progression/tutorial/TutorialFocus.h"
#include "stations/ICustomer.h"
#include "stations/MoneyContainer.h"
#include "stations/PackagingBox.h"

class CashierDesk : public Engine::Behaviour, public IPlayerEnterTrigger, public IPlayerExitTrigger {
public:
    // Authored.
    Engine::Ref<Engine::Transform> packagingBoxPosition;  // where a new box is placed on the desk
    Engine::Ref<Engine::Transform> thiefSlot;             // where a thief stands to steal
    const Engine::Template* packagingBoxTemplate = nullptr;
    std::vector<Engine::Ref<Engine::Transform>> queuePositions;  // place 0 is the one served
    Engine::Ref<::MoneyContainer> moneyContainer;
    Engine::AudioClipPtr cashAudio;       // a completed sale; may be absent
    Engine::Ref<TutorialFocus> tutorial;  // shown the first time a customer heads the queue; may be absent

    Engine::Transform* ThiefSlot() const { return thiefSlot.Get(); }
    ::MoneyContainer* MoneyContainer() const { return moneyContainer.Get(); }

    // A sale is running: from taking the products until the box lands in the customer's hands.
    bool isPacking = false;
    bool isPlayerStay = false;
    // A cashier bot staffs the desk; never cleared.
    bool hasCashier = false;

    bool canPay() const { return (isPlayerStay || hasCashier) && !isPacking; }
    int QueueLength() const { return static_cast<int>(queingCustomers.size()); }

    // Between waiting spots behind a desk with a single queue place.
    static constexpr float kWaitingSpacing = 0.9f;

    // A customer's box reached their hands and the desk paid out (the run's served count).
    static inline Engine::Event<CashierDesk*> OnCustomerPaid;
    // The customer at a queue position (0 = first), or null.
    ICustomer* QueuedCustomer(int index) const;

    // A customer joins the end of the queue and walks to its place.
    void Queue(ICustomer* customer);
    // Every waiting customer walks to the place matching its position in the queue.
    void NextQueue();
    // A box from the pool, on the desk at packagingBoxPosition; null (logged) without a template
    // or a pool.
    PackagingBox* SpawnPackagingBox();
    void TurnOnCashier() { hasCashier = true; }

    // The player's trigger.
    void OnPlayerEnter(Player*) override { isPlayerStay = true; }
    void OnPlayerExit(Player*) override { isPlayerStay = false; }

    // The sale.
    void Update() override;

private:
    // The place of a queue position: an authored one, or a waiting spot behind the last.
    Engine::Transform* PlaceFor(int queueIndex);
    // The box reports done: the customer takes it home, the others move up.
    void OnPacked();
    void Payout(int money, Engine::Transform* cashPosition);

    std::deque<CustomerRef> queingCustomers;
    // Spots behind the last place, made as the line first grows that long and kept.
    std::vector<Engine::Ref<Engine::Transform>> waitingPositions;
    // The running sale.
    Engine::Ref<PackagingBox> saleBox;
    CustomerRef saleCustomer;
    int saleMoney = 0;
};
