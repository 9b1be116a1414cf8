#pragma once
// The run's audio device. The app opens it once at start; the engine's frame hook (installed by
// InstallEngineSystems) advances it every frame after LateUpdate, with the frame's unscaled time,
// and the quit path closes it. Every live AudioSource is heard through it.
//
// Headless runs and tests get a HeadlessAudioDevice, whose playheads move by that frame time, so
// one-shots end on the frame their clip runs out; in a window the sound card's clock moves them.
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace Engine {

class AudioOutput {
public:
    // Opens `preferred` (null for headless) through OpenAudioDevice, which falls back to a
    // headless device with one log line when it will not open, and makes it the run's output.
    // A device opened before is closed first.
    static AudioDevice& Open(std::unique_ptr<AudioDevice> preferred);
    // The open device, or null.
    static AudioDevice* Device();
    // Hands the sources' changes over and brings their playheads back; nothing without a device.
    static void Advance(float seconds);
    // Closes and drops the device (quit, engine reset).
    static void Close();
};

}  // namespace Engine
