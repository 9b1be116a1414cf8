#pragma once
// The order bubble over a customer is a world-following UI widget (spawned through the follower
// layer of EmojiBubble.h, which keeps it over a point of the customer). The customer needs only
// this call of it: show a line's product picture and "taken/wanted". The UI implements it on
// the widget's object; without a follower layer no bubble shows.
#include <memory>

#include "characters/ProductRequirement.h"

class IOrderBubble {
public:
    virtual ~IOrderBubble() = default;
    // The line is shared: the widget may keep it and read its quantities later.
    virtual void UpdateOrder(const std::shared_ptr<ProductRequirement>& order) = 0;
};
