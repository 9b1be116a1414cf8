#pragma once
// A product of one kind: a pooled moving object that gets its kind when spawned through it.
#include "characters/MovingObject.h"

class ProductData;

class Product : public MovingObject {
public:
    // The product's kind; null only for a copy not spawned through ProductData::GenerateObject.
    const ProductData* CurrentData() const { return currentData; }

    // Places the product at a world position with the given local Euler angles, resets its own
    // scale and grows its body from nothing.
    virtual void Init(Engine::Vector3 startPosition, Engine::Vector3 startRotation);
    // The player consumed it. A plain product gives nothing.
    virtual void OnPlayerCollect() {}

protected:
    void SetCurrentData(const ProductData* data) { currentData = data; }
    // Placement shared by the kinds of Init.
    void Place(Engine::Vector3 startPosition, Engine::Vector3 startRotation);

    const ProductData* currentData = nullptr;

    friend class ProductData;
};
