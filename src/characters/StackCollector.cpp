/*
 * Keeps the carried products in two forms that must stay in step: an ordered list of references,
 * and a count per kind. Collect and the pops update both, while subclasses supply the capacity and
 * the places in the stack. The full marker, sounds and vibration follow from those changes.
 */
#include "characters/StackCollector.h"

#include "audio/AudioManager.h"
#include "characters/ProductData.h"
#include "foundation/ListExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "state/GameManager.h"

// Gives -1 for a null product or one without data, so all of these share one entry in the counts.
int StackCollector::KindOf(const Product* product) {
    const ProductData* data = product ? product->CurrentData() : nullptr;
    return data ? data->ID : -1;
}

void StackCollector::Start() {
    HideMaxObject();
}

std::map<int, int> StackCollector::CollectedIDs() const {
    std::map<int, int> ids;
    // A kind's entry stays in the map after its last product leaves, so zero counts have to be
    // filtered out here.
    for (auto& [id, count] : collectedIDs)
        if (count > 0) ids.emplace(id, 0);
    return ids;
}

int StackCollector::CountOf(int id) const {
    auto it = collectedIDs.find(id);
    return it == collectedIDs.end() ? 0 : it->second;
}

Product* StackCollector::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return collectedObjects[static_cast<size_t>(index)].Get();
}

void StackCollector::RefreshMaxObject() {
    if (Engine::GameObject* marker = maxObject.Get()) marker->SetActive(!CanCollect());
}

void StackCollector::HideMaxObject() {
    if (Engine::GameObject* marker = maxObject.Get()) marker->SetActive(false);
}

void StackCollector::Collect(Product* objectToCollect) {
    if (!objectToCollect) {
        Engine::Log::Error("{}: asked to collect no product", gameObject()->name());
        return;
    }
    OnCollectObject.Invoke();
    // Parented before the flight starts, because the target and the jump are in the collector's
    // space.
    objectToCollect->transform()->SetParent(transform(), true);
    // Computed before the product joins the list: the place with index = the old count.
    Engine::Vector3 target = GetLocalPushPosition();
    collectedObjects.emplace_back(objectToCollect);
    // The landing callback runs after the flight, when the collector may already be destroyed, so
    // it holds a reference that it checks rather than a bare this.
    Engine::Ref<StackCollector> self(this);
    objectToCollect->LocalJump(target, timeCollect, 1.0f, [self] {
        if (StackCollector* c = self.Get()) c->Vibrate();
    });
    objectToCollect->LocalRotate(Engine::Vector3::zero(), timeCollect);
    if (Engine::GameObject* marker = maxObject.Get()) {
        marker->SetActive(!CanCollect());
        marker->transform()->SetLocalPosition(GetMaxPosition());
    }
    ++collectedIDs[KindOf(objectToCollect)];
    PlayRandomSound(collectSounds);
}

void StackCollector::PlayRandomSound(const std::vector<Engine::AudioClipPtr>& clips) {
    if (clips.empty()) return;
    Engine::AudioClipPtr clip = NuxExtension::ListExtension::RandomElement(clips);
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
}

Product* StackCollector::Pop(int id) {
    size_t index = collectedObjects.size();
    // Searches from the top down. With kinds 1, 2, 1 from the bottom, Pop(1) takes index 2, while
    // Pop(2) takes index 1 and the product above it moves down to index 1.
    for (size_t i = collectedObjects.size(); i-- > 0;) {
        if (KindOf(collectedObjects[i].Get()) == id) {
            index = i;
            break;
        }
    }
    if (index == collectedObjects.size()) return nullptr;
    Product* product = collectedObjects[index].Get();
    collectedObjects.erase(collectedObjects.begin() + static_cast<long>(index));
    HideMaxObject();
    if (collectedObjects.empty()) OnEmptyObject.Invoke();
    // A product may have left from the middle, so those above it close the gap. PopLast needs no
    // such step, since removing the top one shifts no index.
    ReorderObjects();
    Vibrate();
    --collectedIDs[id];
    PlayRandomSound(popSounds);
    return product;
}

Product* StackCollector::PopLast() {
    Product* product = nullptr;
    bool taken = !collectedObjects.empty();
    if (taken) {
        product = collectedObjects.back().Get();
        collectedObjects.pop_back();
    }
    HideMaxObject();
    if (taken) {
        Vibrate();
        --collectedIDs[KindOf(product)];
    }
    if (collectedObjects.empty()) OnEmptyObject.Invoke();
    return product;
}

std::vector<Product*> StackCollector::PopAll() {
    std::vector<Product*> all;
    all.reserve(collectedObjects.size());
    for (auto& p : collectedObjects) all.push_back(p.Get());
    collectedObjects.clear();
    for (auto& entry : collectedIDs) entry.second = 0;
    RefreshMaxObject();
    // Raised even if nothing was carried, and only after the list and the counts are emptied, so
    // listeners see an empty collector.
    OnEmptyObject.Invoke();
    return all;
}

void StackCollector::Clear() {
    for (auto& p : collectedObjects)
        if (Product* product = p.Get()) product->Recyle();
    collectedObjects.clear();
    for (auto& entry : collectedIDs) entry.second = 0;
}

void StackCollector::SetUpgradeLevel(int level) {
    // The base stores no level and only re-evaluates CanCollect, so an override that calls it
    // should set its new capacity first or the marker will show the old state.
    RefreshMaxObject();
}

void StackCollector::Vibrate() {
    if (!canVibrate) return;
    if (GameManager* game = GameManager::Ins()) game->Vibrate();
}
