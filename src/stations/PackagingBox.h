#pragma once
// The box a sold customer's products leave the mart in. The cashier desk takes one from the pool,
// packs the products into it (last first, 0.2 s apart, into its slots in turn), closes the lid and
// 0.5 s later reports done; the customer carries it home. The box owns the packed products until
// Clear returns them to the pool.
#include <functional>
#include <vector>

#include "characters/MovingObject.h"
#include "characters/Product.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "stations/PackagingBoxAnimation.h"

class PackagingBox : public MovingObject {
public:
    using PackFinish = std::function<void()>;

    // Authored.
    Engine::Ref<PackagingBoxAnimation> animationController;
    std::vector<Engine::Ref<Engine::Transform>> slots;  // children of the box, in filling order

    // The products inside, as handed to Pack.
    std::vector<Engine::Ref<Product>> packagedProducts;

    // Starts the packing routine on the box: n products take n x 0.2 s, then the lid closes and
    // `finish` (may be empty) runs 0.5 s later.
    void Pack(std::vector<Product*> products, PackFinish finish);
    // Returns every packed product to the pool and empties the list.
    void Clear();
    bool IsPacking() const { return packing.IsRunning(); }

    // A box out of the pool opens again: its animator keeps the closed pose while it is parked.
    void OnSpawn() override;
    // Products still packed go back to the pool with the box.
    void Recyle() override;

    static constexpr float kProductJumpTime = 0.5f;
    static constexpr float kProductJumpForce = 5.0f;
    static constexpr float kProductInterval = 0.2f;
    static constexpr float kCloseTime = 0.5f;

private:
    static Engine::Routine PackRoutine(PackagingBox* self);

    PackFinish packFinish;
    Engine::RoutineHandle packing;
};
