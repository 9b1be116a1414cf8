/*
 * Hands the player several pieces per stay call, adds starting money to the heap on the first
 * load, and generates extra pieces on a developer shortcut.
 */
#include "stations/MoneyContainer.h"

#include "platform/core/DevMode.h"
#include "platform/input/Input.h"
#include "state/DataKeys.h"
#include "state/SaveStoreExtension.h"

void MoneyContainer::OnPlayerStay(StackCollector* playerCollector, const PlayerCollect& playerCollect) {
    DynamicPositionProductContainer::OnPlayerStay(playerCollector, playerCollect);
    // Nothing takes a piece that no one receives.
    if (!playerCollect) return;
    // Asked again before each pop, so a heap smaller than kPiecesPerTick simply runs empty.
    for (int i = 0; i < kPiecesPerTick; ++i)
        if (CanPopObject()) playerCollect(PopLastObject());
}

void MoneyContainer::Load() {
    DynamicPositionProductContainer::Load();
    const std::string& key = KeyFor(DataKeys::GENERATE_FIRST_MONEY, firstMoneyKey, firstMoneyKeyId);
    // The stored flag keeps later loads from adding the money again; without a key nothing could
    // record it, so none is given.
    if (key.empty() || SaveStoreExtension::GetBool(key, false)) return;
    for (int i = 0; i < defaultMoney && ProductCount() < kMaxCount; ++i) GenerateObject();
    SaveStoreExtension::SetBool(key, true);
}

void MoneyContainer::Update() {
    if (!Engine::DevMode::ShortcutsAllowed() || !Engine::Input::GetKeyDown(Engine::Key::G)) return;
    for (int i = 0; i < kShortcutPieces; ++i) GenerateObject();
}
