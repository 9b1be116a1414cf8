/*
 * Packs products into a box over time and later returns them to the pool. Pack stores the products
 * and the callback on the box, then PackRoutine works through them between waits, so both belong
 * to the latest Pack. Recyle drops the callback and empties the box.
 */
#include "stations/PackagingBox.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void PackagingBox::Pack(std::vector<Product*> products, PackFinish finish) {
    // A new Pack ends the running one, whose finish is replaced below without being called.
    StopCoroutine(packing);
    packagedProducts.clear();
    packagedProducts.reserve(products.size());
    for (Product* p : products) packagedProducts.emplace_back(p);
    packFinish = std::move(finish);
    packing = StartCoroutine(PackRoutine(this));
}

Engine::Routine PackagingBox::PackRoutine(PackagingBox* self) {
    if (self->slots.empty() && !self->packagedProducts.empty())
        Engine::Log::Warn("{}: a packaging box without slots; products gather at its centre",
                          self->gameObject()->name());
    size_t slotIndex = 0;
    // Last first: the product collected last goes in first.
    for (size_t i = self->packagedProducts.size(); i-- > 0;) {
        // A product that is gone by now is skipped, yet it still uses up its slot and its
        // interval.
        if (Product* p = self->packagedProducts[i].Get()) {
            p->transform()->SetParent(self->transform(), true);
            Engine::Vector3 target;
            if (slotIndex < self->slots.size())
                if (Engine::Transform* slot = self->slots[slotIndex].Get())
                    target = self->transform()->InverseTransformPoint(slot->position());
            p->LocalJump(target, kProductJumpTime, kProductJumpForce);
        }
        // More products than slots share the slots from the first one again.
        if (!self->slots.empty()) slotIndex = (slotIndex + 1) % self->slots.size();
        co_await Engine::WaitForSeconds{kProductInterval};
    }
    if (PackagingBoxAnimation* animation = self->animationController.Get()) animation->Close();
    co_await Engine::WaitForSeconds{kCloseTime};
    // Taken off the box before the call, so a finish that packs again or recycles the box does not
    // replace the function while it runs.
    PackFinish finish = std::move(self->packFinish);
    self->packFinish = nullptr;
    if (finish) finish();
}

void PackagingBox::Clear() {
    for (auto& product : packagedProducts)
        if (Product* p = product.Get()) p->Recyle();
    packagedProducts.clear();
}

void PackagingBox::OnSpawn() {
    MovingObject::OnSpawn();
    if (PackagingBoxAnimation* animation = animationController.Get()) animation->Open();
}

void PackagingBox::Recyle() {
    // Read before the base call, which may change the answer.
    bool wasOut = IsAvailable();
    MovingObject::Recyle();
    if (!wasOut) return;
    packFinish = nullptr;
    Clear();
}
