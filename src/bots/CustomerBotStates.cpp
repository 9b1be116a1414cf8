/*
 * Moves a customer through its visit: BuyingState fills the order lines shelf by shelf,
 * QueingState joins a desk, and GoHomeState walks to an exit and recycles the customer. Progress
 * is kept in the order lines, not in the states, so a customer restored from a save resumes at its
 * first unfilled line. The state objects are reused, so each Enter resets the fields it relies on.
 * A shelf or desk that cannot be found yet is looked for again on later updates.
 */
#include "bots/CustomerBotStates.h"

#include "bots/CustomerBot.h"
#include "bots/CustomerManager.h"
#include "characters/Product.h"
#include "characters/ProductData.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "stations/CashierDesk.h"
#include "stations/MartManager.h"
#include "ui/world/OrderBubble.h"

namespace {

// May return null; FindStore and TryQueue then leave their state unchanged and are called again
// from LogicUpdate.
MartManager* Mart() {
    return ServiceLocator::Instance()->GetService<MartManager>(false);
}

// currentOrder returns a reference, so its "no line" result must be an object that outlives the
// call.
const std::shared_ptr<ProductRequirement> kNoLine;

}  // namespace

// ---- buying ---------------------------------------------------------------------------------

const std::shared_ptr<ProductRequirement>& BuyingState::currentOrder() const {
    const ProductRequirementList& orders = owner->Orders();
    if (currentOrderIndex < 0 || currentOrderIndex >= static_cast<int>(orders.size())) return kNoLine;
    return orders[static_cast<size_t>(currentOrderIndex)];
}

void BuyingState::Enter() {
    CustomerBotBaseState::Enter();
    const ProductRequirementList& orders = owner->Orders();
    const int count = static_cast<int>(orders.size());
    // Counts the filled lines to find where to start: lines at 2/2 and 1/3 give index 1. With
    // every line filled, or no lines at all, the index reaches the count and the customer goes
    // straight to queuing.
    currentOrderIndex = 0;
    owner->SetTargetStore(nullptr);
    // Lines are filled in list order, so the filled lines are the first ones.
    for (const auto& line : orders) {
        if (line && line->CurrentQuantity >= line->TotalQuantity) ++currentOrderIndex;
        if (currentOrderIndex >= count) break;
    }
    if (currentOrderIndex >= count) {
        owner->GetStateMachine()->ChangeState<QueingState>();
        return;
    }
    RefreshDisplay();
    FindStore();
}

void BuyingState::FindStore() {
    const auto& line = currentOrder();
    MartManager* mart = Mart();
    if (!line || !line->Product || !mart) return;
    StoreShelf* shelf = mart->GetStore(line->Product->ID);
    if (!shelf) return;
    owner->SetTargetStore(shelf);
    Engine::Transform* place = shelf->Enqueue(owner);
    owner->SetDestination(place);
    const auto& slots = shelf->CustomerSlots();
    // Finds which slot the shelf assigned, to raise the bubble at odd ones: slot 0 low, slot 1
    // raised, slot 2 low. A place that is not among the slots leaves the index at the end and the
    // bubble low.
    size_t index = 0;
    while (index < slots.size() && slots[index].Position.Get() != place) ++index;
    owner->StaggerBubble(index < slots.size() && index % 2 == 1);
}

void BuyingState::RefreshDisplay() {
    RecylableObject* display = owner->OrderDisplay();
    if (!display) return;
    if (auto* bubble = display->GetComponent<IOrderBubble>()) bubble->UpdateOrder(currentOrder());
}

void BuyingState::LogicUpdate() {
    CustomerBotBaseState::LogicUpdate();
    StoreShelf* shelf = owner->TargetStore();
    if (!shelf) {
        FindStore();
        return;
    }
    if (!owner->CanInteraction()) return;
    ProductContainer* container = shelf->Container();
    StackCollector* carrier = owner->Collector();
    // Stock and carrying room are both checked before the pop, so a product does not leave the
    // shelf unless the carrier can take it.
    if (!container || !container->CanPopObject() || !carrier || !carrier->CanCollect()) return;
    Product* product = container->PopLastObject();
    if (!product) return;
    carrier->Collect(product);
    const auto& line = currentOrder();
    if (!line) return;
    // The count is written to the shared order line, which is what saving, restoring and Enter
    // read. A line at 2/3 becomes 3/3 here and is completed.
    ++line->CurrentQuantity;
    if (line->CurrentQuantity >= line->TotalQuantity)
        CompleteOrder();
    else
        RefreshDisplay();
}

void BuyingState::CompleteOrder() {
    ++currentOrderIndex;
    // The customer leaves the shelf's queue before the target is cleared, as the target is the
    // only link to that shelf here.
    if (StoreShelf* shelf = owner->TargetStore()) shelf->Dequeue(owner);
    // The next line's shelf is looked up afresh; until one exists the customer stands.
    owner->SetTargetStore(nullptr);
    if (currentOrderIndex >= static_cast<int>(owner->Orders().size())) {
        owner->GetStateMachine()->ChangeState<QueingState>();
        return;
    }
    RefreshDisplay();
    FindStore();
}

void BuyingState::Exit() {
    CustomerBotBaseState::Exit();
    if (RecylableObject* display = owner->OrderDisplay()) display->gameObject()->SetActive(false);
}

// ---- queuing --------------------------------------------------------------------------------

void QueingState::Enter() {
    CustomerBotBaseState::Enter();
    queued = false;
    TryQueue();
    if (RecylableObject* display = owner->OrderDisplay()) display->Recyle();
    owner->SetOrderDisplay(nullptr);
    // Puts the bubble's point back to its resting height, so the raise does not carry over to the
    // next customer using this object.
    owner->StaggerBubble(false);
    owner->ChangeEmoji(EmojiType::NeedCash);
}

void QueingState::TryQueue() {
    MartManager* mart = Mart();
    CashierDesk* desk = mart ? mart->GetNearestCashierDesk() : nullptr;
    if (!desk) return;
    desk->Queue(owner);
    // Set only once a desk has accepted the customer, which stops LogicUpdate from queuing it a
    // second time.
    queued = true;
}

void QueingState::LogicUpdate() {
    CustomerBotBaseState::LogicUpdate();
    if (!queued) TryQueue();
}

// ---- going home -----------------------------------------------------------------------------

void GoHomeState::Enter() {
    // Entered when the packed box lands. Without a manager or an exit the destination is null.
    CustomerBotBaseState::Enter();
    owner->ChangeEmoji(EmojiType::Happy);
    auto* manager = ServiceLocator::Instance()->GetService<CustomerManager>(false);
    owner->SetDestination(manager ? manager->GetNearestCustomerHomePosition(owner->transform()) : nullptr);
}

void GoHomeState::LogicUpdate() {
    CustomerBotBaseState::LogicUpdate();
    if (owner->CanInteraction()) owner->Recyle();
}
