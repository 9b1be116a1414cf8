/*
 * Runs one pooled customer object through many visits. The manager hands over the orders and then
 * calls ResetStates, which dresses the customer, picks a carrier by order size, brings up the
 * order bubble and enters BuyingState. GoHome ends the visit: the box jumps into the customer's
 * hands, and its landing starts GoHomeState, notifies OnGoHome and runs the payout callback.
 * Recyle releases the box and switches the agent off until the next ResetStates.
 */
#include "bots/CustomerBot.h"

#include "bots/CustomerBotStates.h"
#include "characters/EmojiBubble.h"
#include "characters/Product.h"
#include "characters/ProductData.h"
#include "characters/RandomSkin.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"

using namespace Engine;

void CustomerBot::Awake() {
    Bot::Awake();
    stateMachine = std::make_unique<StateMachine<CustomerBot>>(this);
}

void CustomerBot::StaggerBubble(bool raised) {
    Engine::Transform* point = requirementFollowTarget.Get();
    if (!point) return;
    Engine::Vector3 at = point->localPosition();
    // The resting height is stored once and each offset starts from it, so repeated raises do not
    // add up: a point at 2.0 goes to 3.2, stays there on a second raise, and returns to 2.0.
    if (bubbleHeight < 0) bubbleHeight = at.y;
    at.y = bubbleHeight + (raised ? 1.2f : 0.0f);
    point->SetLocalPosition(at);
}

void CustomerBot::RegisterEvents() {
    for (StackCollector* c : {bigCollector.Get(), smallCollector.Get()}) {
        if (!c) continue;
        c->OnCollectObject.Add(this, &CustomerBot::OnCollectObject);
        c->OnEmptyObject.Add(this, &CustomerBot::OnEmptyObject);
    }
}

void CustomerBot::OnSpawn() {
    Bot::OnSpawn();
    SetDestination(nullptr);
}

// A carrier that is always in the carrying state keeps the pose ChooseCarrier gave it; the collect
// and empty events change the pose only for the others.
void CustomerBot::OnCollectObject() {
    StackCollector* c = stackCollector.Get();
    if (!c || !c->IsAlwayInCarryingState()) ChangeCarryingState(CarryingState::Product);
}

void CustomerBot::OnEmptyObject() {
    StackCollector* c = stackCollector.Get();
    if (!c || !c->IsAlwayInCarryingState()) ChangeCarryingState(CarryingState::None);
}

void CustomerBot::ChangeBody() {
    if (GameObject* old = currentModel.Get()) old->SetActive(false);
    currentModel = nullptr;
    animationController = nullptr;
    if (models.empty()) return;
    if (bodies.size() != models.size()) {
        // Every look is built with the first body the customer wears and kept hidden, so a pooled
        // customer builds nothing when it comes back in another look.
        Transform* parent = modelParent ? modelParent.Get() : transform();
        bodies.clear();
        for (const Template* tmpl : models) {
            // A null template still takes an entry, so bodies matches models index for index and
            // the size test above does not rebuild the set for each customer.
            GameObject* body = tmpl ? Instantiate(*tmpl, parent) : nullptr;
            if (body) body->SetActive(false);
            bodies.emplace_back(body);
        }
    }
    const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(models.size())));
    GameObject* model = bodies[pick].Get();
    if (!model) return;
    model->SetActive(true);
    currentModel = model;
    animationController = model->GetComponentInChildren<CharacterAnimationController>(true);
    // A kept body stands as a new one would: idle, nothing carried, and in a shirt drawn afresh
    // (its hat, if any, stays: changing it would build a new one).
    if (CharacterAnimationController* a = animationController.Get()) a->Restart();
    if (auto* skin = model->GetComponent<RandomSkin>(); skin && skin->autoChangeSkin)
        skin->ChangeRandomSkin();
}

void CustomerBot::ChooseCarrier() {
    for (StackCollector* c : {bigCollector.Get(), smallCollector.Get()})
        if (c) c->gameObject()->SetActive(false);
    // The carrier is sized by what the customer will hold in the end, not by what it has taken so
    // far: lines of 2 and 1 make 3 units and the small carrier, lines of 2 and 2 make 4 and the
    // big one.
    int total = 0;
    for (const auto& line : orders)
        if (line) total += line->TotalQuantity;
    stackCollector = total > kSmallCarrierMax ? bigCollector : smallCollector;
    StackCollector* carrier = stackCollector.Get();
    if (!carrier) {
        Log::Error("{}: no carrier for {} units", gameObject()->name(), total);
        return;
    }
    carrier->gameObject()->SetActive(true);
    ChangeCarryingState(carrier->IsAlwayInCarryingState() ? CarryingState::Product : CarryingState::None);
    // A restored customer carries again what it had taken.
    for (const auto& line : orders) {
        if (!line || !line->Product) continue;
        for (int i = 0; i < line->CurrentQuantity; ++i)
            if (Product* p = line->Product->GenerateObject(transform())) carrier->Collect(p);
    }
}

// Needs SetOrders first, because the carrier, the bubble and BuyingState all work from the orders.
// The body comes before the carrier: restarting the animation afterwards would undo the carrying
// pose that ChooseCarrier sets. The agent is enabled before BuyingState, whose Enter may already
// choose a shelf and send the customer there.
void CustomerBot::ResetStates() {
    ChangeBody();
    ChooseCarrier();
    if (IEmojiBubbleLayer* layer = EmojiBubbles::Layer(); layer && uiRequirementTemplate)
        orderDisplay = layer->SpawnControlPositionUI(uiRequirementTemplate, requirementFollowTarget.Get());
    else
        orderDisplay = nullptr;
    if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
    stateMachine->ChangeState<BuyingState>();
}

void CustomerBot::GoHome(PackagingBox* box, CashCallback callback) {
    currentBox = box;
    if (StackCollector* carrier = stackCollector.Get()) carrier->gameObject()->SetActive(false);
    if (!box) return;
    // The box is parented to the customer first, because the jump and the rotation below use local
    // coordinates and the hold point's values are local to the customer.
    box->transform()->SetParent(transform(), true);
    ChangeCarryingState(CarryingState::Product);
    pendingCash = std::move(callback);
    Vector3 localPosition;
    Vector3 localAngles;
    if (Transform* hold = packagingBoxPosition.Get()) {
        localPosition = hold->localPosition();
        localAngles = hold->localEulerAngles();
    }
    Ref<CustomerBot> self(this);
    box->LocalJump(localPosition, kBoxJumpTime, kBoxJumpForce, [self] {
        CustomerBot* customer = self.Get();
        if (!customer) return;
        customer->stateMachine->ChangeState<GoHomeState>();
        customer->OnGoHome.Invoke(customer);
        // The callback is moved to a local and the member cleared before the call, so it runs once
        // and nothing of this visit's payout stays on the pooled object.
        CashCallback paid = std::move(customer->pendingCash);
        customer->pendingCash = nullptr;
        if (paid) paid(customer->cashPosition.Get());
    });
    box->LocalRotate(localAngles, kBoxJumpTime);
}

void CustomerBot::Recyle() {
    Character::Recyle();
    if (PackagingBox* box = currentBox.Get()) {
        box->Clear();
        box->Recyle();
    }
    currentBox = nullptr;
    if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
}
