/*
 * Drives a worker through three states: collecting fills the carrier, shelving empties it into
 * input places, and recycling throws away what found no taker. The states share only the worker,
 * which holds the carrier and the current target. On entry a state picks a target through its
 * GetNewTarget and sends the worker there; its LogicUpdate then moves products only while
 * CanInteraction holds. Shelving and recycling both return to collecting once the carrier is
 * empty.
 */
#include "bots/WorkerBot.h"

#include "characters/Product.h"
#include "characters/ProductData.h"
#include "characters/StackCollector.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "stations/MartManager.h"
#include "stations/ProductContainer.h"
#include "stations/RecyleBin.h"

namespace {

float Now() {
    return Engine::Time::time();
}

Engine::Transform* SlotOf(const WorkPlace* place) {
    return place ? place->WorkerSlot() : nullptr;
}

void Note(const WorkerBot* bot, const char* state) {
    const StackCollector* carrier = bot->Collector();
    Engine::Log::Debug("{}: {} at {:.2f} s, carrying {}", bot->gameObject()->name(), state, Now(),
                       carrier ? carrier->Count() : 0);
}

}  // namespace

void WorkerBot::Start() {
    Bot::Start();
    stateMachine = std::make_unique<StateMachine<WorkerBot>>(this);
    stateMachine->ChangeState<CollectingState>();
}

// Reaches the derived state's GetNewTarget by virtual call, so overriding that is enough to be
// sent off on entry.
void WorkerBotBaseState::Enter() {
    BaseState::Enter();
    GetNewTarget();
}

// ---- collecting -----------------------------------------------------------------------------

void CollectingState::Enter() {
    Note(owner, "collecting");
    WorkerBotBaseState::Enter();
    // The clock starts on entry, so the walk to the place counts too: entered at 20 s with no
    // take, the state ends just after 30 s. With an empty carrier, shelving then hands straight
    // back to collecting, which draws a place again.
    lastTimeActing = Now();
}

void CollectingState::GetNewTarget() {
    WorkerManager* manager = owner->Manager();
    ProductWorkPlace* place = manager ? manager->GetOutputWorkPlace() : nullptr;
    // With nothing to fetch the worker waits where it is for an output to fill; keeping the last
    // target would have it take products back off the shelf it has just stocked.
    owner->SetWorkPlaceTarget(place);
    owner->SetDestination(SlotOf(place));
}

void CollectingState::LogicUpdate() {
    WorkerBotBaseState::LogicUpdate();
    StackCollector* carrier = owner->Collector();
    if (!carrier) return;
    ProductWorkPlace* place = owner->WorkPlaceTarget();
    if (!place) {
        GetNewTarget();
    } else if (owner->CanInteraction()) {
        ProductContainer* container = place->Container();
        if (!container || !container->CanPopObject()) {
            GetNewTarget();
        } else if (carrier->CanCollect()) {
            carrier->Collect(container->PopLastObject());
            lastTimeActing = Now();
        }
    }
    // Tested after the take, so the product that fills the carrier ends the state in the same
    // update.
    if (!carrier->CanCollect() || Now() - lastTimeActing > maxTimeShelving)
        owner->GetStateMachine()->ChangeState<ShelvingState>();
}

// ---- shelving -------------------------------------------------------------------------------

void ShelvingState::Enter() {
    Note(owner, "shelving");
    WorkerBotBaseState::Enter();
    lastTimeActing = Now();
}

void ShelvingState::GetNewTarget() {
    WorkerManager* manager = owner->Manager();
    StackCollector* carrier = owner->Collector();
    // Asked for the carried kinds straight from the carrier: the same answer as
    // GetNearestInputWorkPlace(CollectedIDs()) without building a map on every retry.
    ProductWorkPlace* place = manager && carrier ? manager->GetNearestInputWorkPlace(*carrier) : nullptr;
    owner->SetWorkPlaceTarget(place);
    owner->SetDestination(SlotOf(place));
}

void ShelvingState::LogicUpdate() {
    WorkerBotBaseState::LogicUpdate();
    StackCollector* carrier = owner->Collector();
    if (!carrier) return;
    if (ProductWorkPlace* place = owner->WorkPlaceTarget()) {
        if (owner->CanInteraction()) {
            ProductContainer* container = place->Container();
            Product* product = nullptr;
            // Room is tested before anything leaves the carrier, so a popped product has a place
            // to go.
            if (container && container->CanPushProduct()) {
                // Room alone restarts the clock, even when the carrier holds none of this kind and
                // a new target is picked below.
                lastTimeActing = Now();
                if (const ProductData* kind = container->ProductData()) product = carrier->Pop(kind->ID);
            }
            if (product)
                container->Push(product);
            else
                GetNewTarget();
        }
    } else {
        GetNewTarget();
    }
    // Emptiness is tested first, so a worker that has placed its last product goes collecting even
    // if its time is up as well.
    if (carrier->IsEmpty())
        owner->GetStateMachine()->ChangeState<CollectingState>();
    else if (Now() - lastTimeActing > maxTimeShelving)
        owner->GetStateMachine()->ChangeState<RecylingState>();
}

// ---- recycling ------------------------------------------------------------------------------

void RecylingState::Enter() {
    Note(owner, "recycling");
    WorkerBotBaseState::Enter();
}

void RecylingState::GetNewTarget() {
    MartManager* mart = ServiceLocator::Instance()->GetService<MartManager>(false);
    RecyleBinWorkPlace* bin = mart ? mart->FindNearestRecyleBin() : nullptr;
    owner->SetTargetRecyleBin(bin);
    owner->SetDestination(SlotOf(bin));
}

void RecylingState::LogicUpdate() {
    WorkerBotBaseState::LogicUpdate();
    StackCollector* carrier = owner->Collector();
    if (!carrier) return;
    RecyleBinWorkPlace* place = owner->TargetRecyleBin();
    // A mart whose bin is not bought yet: keep looking, so the bin is used once it is there.
    if (!place) GetNewTarget();
    // Works with the target read before the search, so a bin found in this update is used from the
    // next one on. Until then the worker stays in this state with its load, as no clock runs here.
    if (place && owner->CanInteraction())
        if (RecyleBin* bin = place->Container()) bin->Recyle(carrier);
    if (carrier->IsEmpty()) owner->GetStateMachine()->ChangeState<CollectingState>();
}
