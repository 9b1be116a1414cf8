/*
 * Holds the run's one device in a function-local static that every call here goes through, so it
 * can be empty before Open() and after Close(); Advance() and Close() then do nothing.
 */
#include "platform/audio/AudioOutput.h"

namespace Engine {

namespace {
std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}
}  // namespace

AudioDevice& AudioOutput::Open(std::unique_ptr<AudioDevice> preferred) {
    Close();
    Slot() = OpenAudioDevice(std::move(preferred));
    return *Slot();
}

AudioDevice* AudioOutput::Device() {
    return Slot().get();
}

void AudioOutput::Advance(float seconds) {
    if (AudioDevice* device = Slot().get()) device->Advance(seconds);
}

void AudioOutput::Close() {
    if (!Slot()) return;
    Slot()->Close();
    Slot().reset();
}

}  // namespace Engine
