#pragma once
// A container that piles products on a grid of rowCount x colCount cells per layer, centred on the
// container, layer upon layer. A saved pile comes back with at most kMaxCount products (every one
// is an object in the scene).
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "stations/ProductContainer.h"

class DynamicPositionProductContainer : public ProductContainer {
public:
    // Authored: grid spacing along the container's own axes (world units) and the cells of a layer
    // (both at least 1).
    float distanceX = 0.0f;
    float distanceY = 0.0f;
    float distanceZ = 0.0f;
    int rowCount = 1;
    int colCount = 1;

    Engine::Vector3 GetGenerateWorldPosition() const override {
        return transform()->TransformPoint(CellOf(ProductCount()));
    }
    Engine::Vector3 GetGenerateWorldRotation() const override { return transform()->eulerAngles(); }
    bool CanPushProduct() const override { return true; }
    void SetMaxCapcity(int capcity) override {}

    // The place of stack index i in the container's own space.
    Engine::Vector3 CellOf(int index) const;

    void Start() override;

    // Far beyond any pile a player leaves standing; a stored count beyond it is damage.
    static constexpr int kMaxCount = 5000;

protected:
    // At most kMaxCount.
    int RestorableCount(int savedCount, const std::string& key) const override;
};
