#pragma once
// A customer: spawned by the customer manager with a shopping list, it walks from shelf to shelf
// taking one product per interaction check until each line is filled (BuyingState), queues at a
// cashier desk (QueingState), catches its packed box (GoHome) and walks to the nearest exit,
// where it goes back to its pool (GoHomeState). The same object serves many customers; each one
// gets a fresh body model, created and destroyed with it.
#include <functional>
#include <memory>
#include <vector>

#include "bots/Bot.h"
#include "characters/ProductRequirement.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "stations/ICustomer.h"
#include "stations/PackagingBox.h"
#include "stations/StoreShelf.h"

class CustomerBot : public Bot<CustomerBot>, public ICustomer {
public:
    // Authored.
    Engine::Ref<Engine::Transform> packagingBoxPosition;      // a child: where the box is carried
    Engine::Ref<StackCollector> bigCollector;                 // for more than 3 units in all
    Engine::Ref<StackCollector> smallCollector;               // otherwise
    Engine::Ref<Engine::Transform> cashPosition;              // where the paid money flies from
    const Engine::Template* uiRequirementTemplate = nullptr;  // the order bubble
    Engine::Ref<Engine::Transform> requirementFollowTarget;   // the point the bubble follows
    Engine::Ref<Engine::Transform> modelParent;               // where the body model goes
    std::vector<const Engine::Template*> models;              // one drawn per customer

    Engine::Transform* CashPosition() const { return cashPosition.Get(); }
    Engine::GameObject* CurrentModel() const { return currentModel.Get(); }
    const ProductRequirementList& Orders() const { return orders; }
    StoreShelf* TargetStore() const { return targetStore.Get(); }
    void SetTargetStore(StoreShelf* shelf) { targetStore = shelf; }
    RecylableObject* OrderDisplay() const { return orderDisplay.Get(); }
    void SetOrderDisplay(RecylableObject* display) { orderDisplay = display; }
    // Lifts the bubble's point by a step, or puts it back: customers waiting side by side at a shelf
    // alternate, so their bubbles do not cover each other.
    void StaggerBubble(bool raised);
    PackagingBox* CurrentBox() const { return currentBox.Get(); }

    // Invoked when the customer has caught its box and turns for home.
    Engine::Event<CustomerBot*> OnGoHome;

    // Adopts the list; its lines are shared with the manager's save.
    void SetOrders(ProductRequirementList list) { orders = std::move(list); }
    // A fresh body, the carrier filled with the units already taken, the bubble, navigation on,
    // buying.
    void ResetStates();

    // Creation: the bot's, then the state machine.
    void Awake() override;
    // Each spawn starts without a target, whatever the last customer walked to.
    void OnSpawn() override;
    // Back to the pool with the box and its products; the agent off.
    void Recyle() override;
    void OnCollectObject() override;
    void OnEmptyObject() override;

    // ICustomer.
    void SetDestination(Engine::Transform* destination) override { Bot::SetDestination(destination); }
    bool CanInteraction() override { return Bot::CanInteraction(); }
    StackCollector* Collector() override { return stackCollector.Get(); }
    // Takes the box into its hands (a 0.5 s jump); when it lands, goes home, tells OnGoHome, and
    // hands `callback` its cash point.
    void GoHome(PackagingBox* box, CashCallback callback) override;

    // Sets the carrying pose (used by the states).
    void SetCarrying(CarryingState state) { ChangeCarryingState(state); }

    static constexpr int kSmallCarrierMax = 3;
    static constexpr float kBoxJumpTime = 0.5f;
    static constexpr float kBoxJumpForce = 5.0f;

protected:
    // Both carriers report to the customer; the base's single registration is not used.
    void RegisterEvents() override;

private:
    float bubbleHeight = -1;  // the authored height of the bubble's point, read at the first stagger
    void ChangeBody();
    void ChooseCarrier();

    Engine::Ref<Engine::GameObject> currentModel;
    // One body per entry of `models`, all built with the first and kept hidden between customers.
    std::vector<Engine::Ref<Engine::GameObject>> bodies;
    ProductRequirementList orders;
    Engine::Ref<StoreShelf> targetStore;
    Engine::Ref<RecylableObject> orderDisplay;
    Engine::Ref<PackagingBox> currentBox;
    // The desk's payout, handed the cash point when the box lands.
    CashCallback pendingCash;
};
