/*
 * Reads the vibration setting afresh on each call before asking for the impulse.
 */
#include "foundation/Vibrator.h"

#include "foundation/NuxSettings.h"
#include "platform/outside/Haptics.h"

namespace NuxExtension {

void Vibrator::SoftVibrate() {
    if (NuxSettings::CanVibrate()) Engine::Haptics::Current().HeavyImpulse();
}

}  // namespace NuxExtension
