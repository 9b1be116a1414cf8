/*
 * Reads the current map's index afresh from the store on each call.
 */
#include "state/CurrentMap.h"

#include "platform/store/PlayerPrefs.h"
#include "state/PlayerSaveKeys.h"

int CurrentMapIndexFromStore() {
    return Engine::PlayerPrefs::GetInt(PlayerSaveKeys::CURRENT_MAP, 0);
}
