/*
 * Reads and writes the saved state behind a catalogue record under keys that end in its ID, so the
 * record object itself holds no progress.
 */
#include "state/ItemData.h"

#include "platform/core/Template.h"
#include "platform/store/PlayerPrefs.h"
#include "state/PlayerSaveKeys.h"
#include "state/SaveKey.h"
#include "state/SaveStoreExtension.h"

bool ItemData::IsUnlocked() const {
    return SaveStoreExtension::GetBool(SaveKey::Of(PlayerSaveKeys::IS_UNLOCK_UPGRADE, ID), false);
}
void ItemData::SetIsUnlocked(bool value) {
    SaveStoreExtension::SetBool(SaveKey::Of(PlayerSaveKeys::IS_UNLOCK_UPGRADE, ID), value);
}

const Engine::Template* HatData::ModelTemplate() const {
    return Engine::Templates::Find(Model);
}

int UpgradeData::Level() const {
    return Engine::PlayerPrefs::GetInt(SaveKey::Of(PlayerSaveKeys::UPGRADE_LEVEL, ID), 0);
}
void UpgradeData::SetLevel(int value) {
    Engine::PlayerPrefs::SetInt(SaveKey::Of(PlayerSaveKeys::UPGRADE_LEVEL, ID), value);
    // Raised after the store is written, so a listener that calls Level() gets the new value.
    OnUpgrade.Invoke(this);
}
