#pragma once
// A collector that stacks products in columns: maxObjectInStack products per column, columns
// stackDistance apart along the local z axis, from rootPosition. Its capacity follows an upgrade
// level: level L makes it one column of L + 3.
#include "characters/StackCollector.h"
#include "platform/core/Transform.h"

class DynamicPositionsCollector : public StackCollector {
public:
    // Authored.
    Engine::Ref<Engine::Transform> rootPosition;  // a direct child: the base of the first column
    float objectDistance = 0.0f;                  // height of one product in a column
    float stackDistance = 0.0f;                   // distance between neighbouring columns (local z)
    float maxObjectDistance = 0.0f;               // extra height of the full marker
    int maxObjectCanCollect = 0;                  // capacity
    int maxObjectInStack = 0;                     // products per column

    bool CanCollect() const override { return Count() < maxObjectCanCollect; }
    // Capacity and column height become level + 3.
    void SetUpgradeLevel(int level) override;

    // The place of index i in the collector's space.
    Engine::Vector3 PlaceOf(int index) const;

protected:
    Engine::Vector3 GetLocalPushPosition() const override { return PlaceOf(Count()); }
    // Above the top of the first column, whatever the count.
    Engine::Vector3 GetMaxPosition() const override;
    void ReorderObjects() override;

private:
    Engine::Vector3 Root() const;
};
