/*
 * Turns a product's index into a place in a row of columns, so that new products and reordered
 * ones use the same formula and the full marker shares their root.
 */
#include "characters/DynamicPositionsCollector.h"

Engine::Vector3 DynamicPositionsCollector::Root() const {
    Engine::Transform* root = rootPosition.Get();
    return root ? root->localPosition() : Engine::Vector3::zero();
}

Engine::Vector3 DynamicPositionsCollector::PlaceOf(int index) const {
    // A column height of 0 puts every product in column 0, one above the other.
    int column = maxObjectInStack != 0 ? index / maxObjectInStack : 0;
    // With maxObjectInStack 4, index 6 gives column 1 and level 2.
    int level = maxObjectInStack != 0 ? index % maxObjectInStack : index;
    return Root() + Engine::Vector3{0.0f, objectDistance * static_cast<float>(level),
                                    stackDistance * static_cast<float>(column)};
}

Engine::Vector3 DynamicPositionsCollector::GetMaxPosition() const {
    return Root() +
           Engine::Vector3{
               0.0f, maxObjectDistance + objectDistance * static_cast<float>(maxObjectInStack + 1), 0.0f};
}

void DynamicPositionsCollector::ReorderObjects() {
    // An empty entry is skipped but keeps its index, so later products don't move down.
    for (int i = 0; i < Count(); ++i)
        if (Product* p = At(i)) p->SetLocalPosition(PlaceOf(i));
}

void DynamicPositionsCollector::SetUpgradeLevel(int level) {
    // Capacity equals column height, so every index below it stays in column 0.
    maxObjectCanCollect = maxObjectInStack = level + 3;
    StackCollector::SetUpgradeLevel(level);
}
