/*
 * Keeps a stack of products and its stored count in step; the back of the list is the top of the
 * pile. Start restores the pile through Load and GenerateObject, arrivals join through Push, and
 * departures leave through the pop methods. Each of these saves after changing the list, while
 * Clear does not. Where a product lands is asked of the derived class before the product is added.
 */
#include "stations/ProductContainer.h"

#include "characters/StackCollector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "state/DataKeys.h"
#include "state/SaveKey.h"

namespace {
constexpr float kFlightTime = 0.5f;
constexpr float kFlightForce = 1.0f;
// The player's stack does not give to an input container for this long after the player entered.
constexpr float kTakeGrace = 0.5f;
}  // namespace

Product* ProductContainer::At(int index) const {
    if (index < 0 || index >= ProductCount()) return nullptr;
    return products[static_cast<size_t>(index)].Get();
}

// The cache remembers the UniqueID it was built from and is rebuilt if that differs. The returned
// reference points at the caller's cache or at a static empty string, so it outlives the call.
const std::string& ProductContainer::KeyFor(const char* constant, std::string& cache, std::string& cacheId) {
    DataIdentifier* id = Identifier();
    if (!id) {
        static const std::string none;
        Engine::Log::Error("{}: no DataIdentifier, so its {} is not saved", gameObject()->name(), constant);
        return none;
    }
    if (cache.empty() || cacheId != id->UniqueID) {
        cacheId = id->UniqueID;
        cache = SaveKey::Of(constant, id->UniqueID);
    }
    return cache;
}

const std::string& ProductContainer::CountKey() {
    return KeyFor(DataKeys::PRODUCT_COUNT, countKey, countKeyId);
}

void ProductContainer::Start() {
    Load();
}

void ProductContainer::Save() {
    const std::string& key = CountKey();
    if (!key.empty()) Engine::PlayerPrefs::SetInt(key, ProductCount());
}

// Only the lower bound is checked here; a derived container with limited room can override this to
// cap the count.
int ProductContainer::RestorableCount(int savedCount, const std::string& key) const {
    if (savedCount < 0) {
        Engine::Log::Warn("{}: stored {} = {} is below zero; restoring none", gameObject()->name(), key,
                          savedCount);
        return 0;
    }
    return savedCount;
}

void ProductContainer::Load() {
    if (!productData) {
        Engine::Log::Error("{}: no product kind; nothing loaded", gameObject()->name());
        return;
    }
    // A kind becomes available the first time a container that gives it out comes to life.
    if (isOutput) productData->SetIsUnlocked(true);
    // The count is read before the loop because every GenerateObject saves again: restoring 5
    // writes 1, 2, 3, 4 and 5.
    const std::string& key = CountKey();
    int saved = key.empty() ? 0 : Engine::PlayerPrefs::GetInt(key, 0);
    int count = RestorableCount(saved, key);
    for (int i = 0; i < count; ++i) GenerateObject();
}

void ProductContainer::Push(Product* objectToPush) {
    if (!objectToPush) return;
    if (TutorialFocus* t = firstPushTutorial.Get()) t->HideTutorial();
    objectToPush->transform()->SetParent(transform(), true);
    // Both targets describe the place with index = current count, before the product joins.
    objectToPush->Jump(GetGenerateWorldPosition(), kFlightTime, kFlightForce);
    objectToPush->WorldRotate(GetGenerateWorldRotation(), kFlightTime);
    products.emplace_back(objectToPush);
    Save();
}

Product* ProductContainer::GenerateObject() {
    if (!productData) return nullptr;
    Product* product = productData->GenerateObject(transform());
    if (!product) return nullptr;
    // Taken before the product joins the list, since the next place depends on the current count.
    Engine::Vector3 rotation = GetGenerateWorldRotation();
    product->Init(GetGenerateWorldPosition(), rotation);
    product->WorldRotate(rotation, kFlightTime);
    products.emplace_back(product);
    Save();
    return product;
}

Product* ProductContainer::GenerateObject(Engine::Transform* startPosition) {
    if (!productData) return nullptr;
    Product* product = productData->GenerateObject(transform());
    if (!product) return nullptr;
    if (startPosition) {
        product->Init(startPosition->position(), startPosition->eulerAngles());
    } else {
        // Without a start position the product sets off from the container itself.
        product->Init(transform()->position(), transform()->eulerAngles());
    }
    Push(product);
    Save();
    return product;
}

Product* ProductContainer::PopLastObject() {
    if (products.empty()) return nullptr;
    if (TutorialFocus* t = takeTutorial.Get()) t->HideTutorial();
    if (TutorialFocus* t = firstPopTutorial.Get()) t->CheckToShow();
    // Read before pop_back, which destroys the stack's reference.
    Product* top = products.back().Get();
    products.pop_back();
    Save();
    return top;
}

std::optional<std::vector<Product*>> ProductContainer::PopLastObjects(int desireCount) {
    // Checked before anything is taken, so a short pile stays whole. A count of 0 gives an empty
    // list, not nullopt.
    if (ProductCount() < desireCount) return std::nullopt;
    std::vector<Product*> taken;
    taken.reserve(static_cast<size_t>(std::max(0, desireCount)));
    for (int i = 0; i < desireCount; ++i) {
        taken.push_back(products.back().Get());
        products.pop_back();
    }
    Save();
    return taken;
}

// Each product leaves the list before it is recycled, so the stack no longer refers to it by then.
void ProductContainer::Clear() {
    while (!products.empty()) {
        Product* top = products.back().Get();
        products.pop_back();
        if (top) top->Recyle();
    }
}

void ProductContainer::OnPlayerEnter() {
    Engine::Log::Debug("Player enter");
    timePlayerEnter = Engine::Time::time();
}

void ProductContainer::OnPlayerStay(StackCollector* playerCollector, const PlayerCollect& playerCollect) {
    if (!playerCollector) return;
    if (isOutput && CanPopObject() && playerCollector->CanCollect())
        playerCollector->Collect(PopLastObject());
    // Room is checked before Pop, so a product does not leave the player's stack with nowhere to
    // go. A container that is both output and input can give and take in one tick.
    if (Engine::Time::time() < timePlayerEnter + kTakeGrace || !isInput || !CanPushProduct()) return;
    if (Product* taken = playerCollector->Pop(productData ? productData->ID : -1)) Push(taken);
}
