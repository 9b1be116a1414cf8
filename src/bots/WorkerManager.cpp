/*
 * Builds a group's lists of input and output places once from the scene, then answers the workers'
 * questions of where to go by scanning them. The lists hold candidates only: whether a place is
 * active and has room or products is tested at each question, so an answer holds for that moment
 * and a worker has to ask again later. Distances are measured from the manager's own transform.
 */
#include "bots/WorkerManager.h"

#include <algorithm>
#include <limits>

#include "characters/ProductData.h"
#include "characters/StackCollector.h"
#include "foundation/TransformExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "stations/ProductContainer.h"

namespace {

// Also vouches for the container, so callers may use Container() unchecked once this has returned
// true.
bool Active(const ProductWorkPlace* place) {
    return place && place->gameObject()->activeInHierarchy() && place->Container();
}

// Gives -1 when there is no place, container or product data to name a kind.
int KindOf(const ProductWorkPlace* place) {
    const ProductContainer* c = place ? place->Container() : nullptr;
    return c && c->ProductData() ? c->ProductData()->ID : -1;
}

// Squared distances sort like real ones and save the root: 3 across and 4 along gives 25. A place
// without a slot is measured from its own position.
float SqrDistance(const ProductWorkPlace* place, Engine::Vector3 from) {
    Engine::Transform* slot = place->WorkerSlot();
    Engine::Vector3 at = slot ? slot->position() : place->transform()->position();
    return (at - from).sqrMagnitude();
}

}  // namespace

ProductWorkPlace* WorkerManager::GetOutputWorkPlace(Engine::RandomGenerator& random) const {
    candidates.clear();
    for (const auto& ref : outputWorkPlaces)
        if (ProductWorkPlace* p = ref.Get(); Active(p) && p->Container()->CanPopObject())
            candidates.push_back(p);
    // Leaves before the draw, so an empty list neither indexes nothing nor uses up a random
    // number.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

// Both public overloads share this scan and differ only in the test for a kind. The template can
// stay in this file because its callers are here.
template <typename Takes>
ProductWorkPlace* WorkerManager::NearestInput(Takes takes) const {
    const Engine::Vector3 from = transform()->position();
    ProductWorkPlace* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : inputWorkPlaces) {
        ProductWorkPlace* p = ref.Get();
        if (!Active(p) || !p->Container()->CanPushProduct() || !takes(KindOf(p))) continue;
        float d = SqrDistance(p, from);
        // The strict comparison keeps the earlier place on a tie, which after the sort by name is
        // the one whose name comes first.
        if (d < bestDistance) best = p, bestDistance = d;
    }
    return best;
}

ProductWorkPlace* WorkerManager::GetNearestInputWorkPlace(const std::map<int, int>& IDs) const {
    return NearestInput([&IDs](int kind) { return IDs.count(kind) > 0; });
}

ProductWorkPlace* WorkerManager::GetNearestInputWorkPlace(const StackCollector& carrier) const {
    return NearestInput([&carrier](int kind) { return carrier.CountOf(kind) > 0; });
}

ProductWorkPlace* WorkerManager::GetNearestOutputWorkPlace() const {
    const Engine::Vector3 from = transform()->position();
    ProductWorkPlace* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : outputWorkPlaces) {
        ProductWorkPlace* p = ref.Get();
        if (!Active(p) || !p->Container()->CanPopObject()) continue;
        float d = SqrDistance(p, from);
        if (d < bestDistance) best = p, bestDistance = d;
    }
    return best;
}

void WorkerManager::GetNecessaryComponents(Engine::Transform* sceneRoot) {
    // Cleared before the root is checked, so authored entries are dropped and a null root leaves
    // the group without places.
    inputWorkPlaces.clear();
    outputWorkPlaces.clear();
    if (!sceneRoot) return;
    std::vector<ProductWorkPlace*> found;
    for (Engine::Transform* tagged :
         NuxExtension::TransformExtensions::FindObjectsWithTag(sceneRoot, tagName)) {
        Engine::Log::Debug("{}: stocks {}", gameObject()->name(), tagged->gameObject()->name());
        found.clear();
        tagged->gameObject()->GetComponentsInChildren(found, true);
        for (ProductWorkPlace* p : found)
            if (p->Container() && p->Container()->IsInput()) inputWorkPlaces.emplace_back(p);
    }
    found.clear();
    sceneRoot->gameObject()->GetComponentsInChildren(found, true);
    // Needs the inputs complete, as their kinds decide which outputs count: with inputs of kinds 3
    // and 5, a tray of 5 is listed and a tray of 7 is not.
    for (ProductWorkPlace* p : found) {
        if (!p->Container() || !p->Container()->IsOutput()) continue;
        const int kind = KindOf(p);
        bool taken =
            std::any_of(inputWorkPlaces.begin(), inputWorkPlaces.end(),
                        [kind](const Engine::Ref<ProductWorkPlace>& in) { return KindOf(in.Get()) == kind; });
        if (taken) outputWorkPlaces.emplace_back(p);
    }
    auto byName = [](const Engine::Ref<ProductWorkPlace>& a, const Engine::Ref<ProductWorkPlace>& b) {
        return a->gameObject()->name() < b->gameObject()->name();
    };
    // Stable, so places whose objects share a name keep the order in which they were found.
    std::stable_sort(inputWorkPlaces.begin(), inputWorkPlaces.end(), byName);
    std::stable_sort(outputWorkPlaces.begin(), outputWorkPlaces.end(), byName);
}
