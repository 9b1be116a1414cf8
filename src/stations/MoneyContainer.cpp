#include "stations/MoneyContainer.h"

#include "state/DataKeys.h"
#include "state/SaveStoreExtension.h"

void MoneyContainer::OnPlayerStay(StackCollector* playerCollector, const PlayerCollect& playerCollect) {
    DynamicPositionProductContainer::OnPlayerStay(playerCollector, playerCollect);
    // Nothing takes a piece that no one receives.
    if (!playerCollect) return;
    for (int i = 0; i < kPiecesPerTick; ++i)
        if (CanPopObject()) playerCollect(PopLastObject());
}

void MoneyContainer::Load() {
    DynamicPositionProductContainer::Load();
    const std::string& key = KeyFor(DataKeys::GENERATE_FIRST_MONEY, firstMoneyKey, firstMoneyKeyId);
    if (key.empty() || SaveStoreExtension::GetBool(key, false)) return;
    for (int i = 0; i < defaultMoney; ++i) GenerateObject();
    SaveStoreExtension::SetBool(key, true);
}
