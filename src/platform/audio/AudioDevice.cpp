/*
 * Tries the preferred device and puts a headless one in its place if that will not open.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/core/Log.h"

namespace Engine {

std::unique_ptr<AudioDevice> OpenAudioDevice(std::unique_ptr<AudioDevice> preferred) {
    if (preferred) {
        if (preferred->Open()) return preferred;
        Log::Warn("Audio: {} output unavailable ({}); running without sound", preferred->name(),
                  preferred->lastError().empty() ? "no reason given" : preferred->lastError());
    }
    auto headless = std::make_unique<HeadlessAudioDevice>();
    // A null preferred comes straight here without a warning; the result of Open() is not checked.
    headless->Open();
    return headless;
}

}  // namespace Engine
