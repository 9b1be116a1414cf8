#pragma once
// The money heap beside a cashier desk: a dynamic pile of money pieces (its productData is the
// money kind). The player standing on it takes three pieces per interaction tick, with no wait;
// a new save starts with defaultMoney pieces, given once in the life of the save.
#include "stations/DynamicPositionProductContainer.h"

class MoneyContainer : public DynamicPositionProductContainer {
public:
    // Authored: pieces in the heap the very first time it loads.
    int defaultMoney = 0;

    // The base trade, then up to three pieces handed to the player's Collect.
    void OnPlayerStay(StackCollector* playerCollector, const PlayerCollect& playerCollect) override;
    // The base Load; then the starting money unless "GENERATE_FIRST_MONEY" + UniqueID reads 1.
    void Load() override;
    // A test shortcut: the key G puts ten pieces on the heap, in debug builds and with --dev only.
    void Update() override;

    static constexpr int kPiecesPerTick = 3;
    static constexpr int kShortcutPieces = 10;

private:
    std::string firstMoneyKey;
    std::string firstMoneyKeyId;
};
