/*
 * Spawns pooled products of one kind and keeps the kind's unlocked flag in the save store. Both
 * flag methods go through UnlockKey, which builds the key text once and reuses it. GenerateObject
 * needs a pool, a template and a Product component in turn, and gives up with null at the first
 * one that is absent.
 */
#include "characters/ProductData.h"

#include "characters/Product.h"
#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "state/PlayerSaveKeys.h"
#include "state/SaveKey.h"
#include "state/SaveStoreExtension.h"

const std::string& ProductData::UnlockKey() const {
    // The empty test matters for a kind with ID 0: unlockKeyId starts at 0 too, so the IDs would
    // match before any text was built.
    if (unlockKey.empty() || unlockKeyId != ID) {
        unlockKey = SaveKey::Of(PlayerSaveKeys::IS_UNLOCK_PRODUCT, ID);
        unlockKeyId = ID;
    }
    return unlockKey;
}

bool ProductData::IsUnlocked() const {
    return SaveStoreExtension::GetBool(UnlockKey(), false);
}

void ProductData::SetIsUnlocked(bool value) const {
    SaveStoreExtension::SetBool(UnlockKey(), value);
}

Product* ProductData::GenerateObject(Engine::Transform* parent) const {
    PoolObjects* pool = PoolObjects::Ins();
    if (!pool) {
        Engine::Log::Error("No object pool to spawn product {} from", ID);
        return nullptr;
    }
    const Engine::Template* tmpl = Engine::Templates::Find(templateName);
    if (!tmpl) {
        Engine::Log::Error("Product {}: template '{}' is not registered", ID, templateName);
        return nullptr;
    }
    RecylableObject* copy = pool->SpawnObject(tmpl, parent);
    if (!copy) return nullptr;
    auto* product = copy->gameObject()->GetComponent<Product>();
    if (!product) {
        Engine::Log::Error("Product {}: template '{}' has no Product", ID, templateName);
        copy->Recyle();
        return nullptr;
    }
    product->SetCurrentData(this);
    return product;
}
