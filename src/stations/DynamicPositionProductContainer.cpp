#include "stations/DynamicPositionProductContainer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

Engine::Vector3 DynamicPositionProductContainer::CellOf(int index) const {
    // A grid needs at least one row and one column; fewer is an authoring mistake reported at start.
    int rows = std::max(1, rowCount);
    int cols = std::max(1, colCount);
    int perLayer = rows * cols;
    int layer = index / perLayer;
    int k = index % perLayer;
    int row = k / cols;
    int column = k % cols;
    float x = distanceX * static_cast<float>(1 - rows) * 0.5f + distanceX * static_cast<float>(row);
    float y = distanceY * static_cast<float>(layer);
    // The centring term of z uses the vertical spacing, as the game has always placed its piles.
    float z = distanceY * static_cast<float>(1 - cols) * 0.5f + distanceZ * static_cast<float>(column);
    return {x, y, z};
}

int DynamicPositionProductContainer::RestorableCount(int savedCount, const std::string& key) const {
    int count = ProductContainer::RestorableCount(savedCount, key);
    if (count > kMaxCount) {
        Engine::Log::Warn("{}: stored {} = {} is more than the {} a pile holds; restoring {}",
                          gameObject()->name(), key, count, kMaxCount, kMaxCount);
        return kMaxCount;
    }
    return count;
}

void DynamicPositionProductContainer::Start() {
    if (rowCount < 1 || colCount < 1)
        Engine::Log::Error("{}: a grid of {} x {} cells; using at least one row and one column",
                           gameObject()->name(), rowCount, colCount);
    ProductContainer::Start();
}
