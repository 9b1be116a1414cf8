#pragma once
// The map kinds of the upgraders: each entry names an upgrade of the catalogue and the entry whose
// object it upgrades (the player when a kind allows no target or none is given). The upgrader is
// built as a child of its target, so it starts, and its upgrade shows in the upgrade screen, only
// once the target is in the mart.
#include <vector>

#include "state/ItemData.h"

namespace UpgradeKinds {

// `catalogue` is every map's upgrade tabs (upgrades.json); entries name upgrades of their own map.
void Register(std::vector<MapUpgradeDatas> catalogue);

}  // namespace UpgradeKinds
