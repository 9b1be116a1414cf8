/*
 * Disabling runs the full Stop(), so one-shots end and the clip rewinds.
 */
#include "platform/audio/AudioSourceComponent.h"

namespace Engine {

void AudioSourceComponent::OnDisable() {
    Stop();
}

}  // namespace Engine
