/*
 * Reads and writes the vibration flag as an integer in PlayerPrefs; a stored value other than 1
 * reads as off.
 */
#include "foundation/NuxSettings.h"

#include "foundation/NuxPlayerSaveKeys.h"
#include "platform/store/PlayerPrefs.h"

namespace NuxExtension {

bool NuxSettings::CanVibrate() {
    return Engine::PlayerPrefs::GetInt(PlayerSaveKeys::CAN_VIBRATE, 1) == 1;
}
void NuxSettings::SetCanVibrate(bool value) {
    Engine::PlayerPrefs::SetInt(PlayerSaveKeys::CAN_VIBRATE, value ? 1 : 0);
}

}  // namespace NuxExtension
