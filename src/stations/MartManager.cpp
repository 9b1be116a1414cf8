/*
 * Answers questions about the map by walking its authored lists afresh on each call, so objects
 * destroyed or switched off since the last call are noticed. Entries that no longer exist are
 * skipped, and a search without a match returns null, which callers have to expect. Start is
 * separate from the searches: it passes the zone count to the saved progress and changes the
 * music, each if its manager exists.
 */
#include "stations/MartManager.h"

#include "audio/AudioManager.h"
#include "characters/ProductData.h"
#include "foundation/ListExtension.h"
#include "platform/core/GameObject.h"
#include "state/DataManager.h"

Engine::Camera* MartManager::MainCamera() const {
    // A camera that was set but has since been destroyed also falls through to the main one.
    if (Engine::Camera* c = mCamera.Get()) return c;
    return Engine::Camera::main();
}

RecyleBinWorkPlace* MartManager::FindNearestRecyleBin() const {
    const Engine::Vector3 from = transform()->position();
    RecyleBinWorkPlace* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : recyleBinWorkPlaces) {
        RecyleBinWorkPlace* place = ref.Get();
        if (!place || !place->gameObject()->activeInHierarchy()) continue;
        Engine::Transform* slot = place->WorkerSlot();
        // Squared distances sort like real ones without the root: 3 and 4 compare as 9 and 16. A
        // place with no worker slot is measured from its own transform.
        float d = ((slot ? slot : place->transform())->position() - from).sqrMagnitude();
        // The first candidate is taken whatever its distance, so the starting 0 in bestDistance is
        // never compared.
        if (!best || d < bestDistance) best = place, bestDistance = d;
    }
    return best;
}

CashierDesk* MartManager::GetNearestCashierDesk(Engine::RandomGenerator& random) const {
    // Counted, then the drawn one found again: no list is built for a pick made every queue.
    auto active = [](const Engine::Ref<CashierDesk>& desk) {
        CashierDesk* d = desk.Get();
        return d && d->gameObject()->activeInHierarchy() ? d : nullptr;
    };
    int count = 0;
    for (const auto& desk : cashierDesks) count += active(desk) != nullptr;
    if (count == 0) return nullptr;
    int pick = random.Range(0, count);
    // Only active desks lower pick. With pick 1 and desks active, inactive, active, the first
    // brings it to 0, the second leaves it alone and the third is returned.
    for (const auto& desk : cashierDesks)
        if (CashierDesk* d = active(desk); d && pick-- == 0) return d;
    return nullptr;
}

CashierDesk* MartManager::GetRichestCashierDesk() const {
    CashierDesk* best = nullptr;
    int bestCount = 0;
    for (const auto& desk : cashierDesks) {
        CashierDesk* d = desk.Get();
        if (!d || !d->gameObject()->activeInHierarchy()) continue;
        ::MoneyContainer* heap = d->MoneyContainer();
        int count = heap ? heap->ProductCount() : 0;
        // The strict comparison keeps the earlier desk: heaps of 24, 30, 30 and 28 choose the
        // first 30.
        if (count > bestCount && count >= kRichDeskMinimum) {
            best = d;
            bestCount = count;
        }
    }
    return best;
}

StoreShelf* MartManager::GetStore(int productID) const {
    for (const auto& store : stores) {
        StoreShelf* s = store.Get();
        if (!s) continue;
        ProductContainer* c = s->Container();
        if (c && c->ProductData() && c->ProductData()->ID == productID) return s;
    }
    return nullptr;
}

void MartManager::Start() {
    if (DataManager* data = DataManager::Ins()) {
        data->SetTotalMapProgress(mapIndex, static_cast<int>(unlockFeatureZones.size()));
        data->ClampMapProgress(mapIndex, static_cast<int>(unlockFeatureZones.size()));
    }
    if (AudioManager* audio = AudioManager::Ins()) audio->ChangeBGMusic(gameBGAudio);
}
