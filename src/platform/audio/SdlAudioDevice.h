#pragma once
// The sound card through SDL2: float32 stereo at AudioSettings::kSampleRate (SDL converts if the
// hardware wants something else). The mix runs in SDL's audio callback: it try-locks the bridge for
// the latest commands, mixes with the preallocated MixEngine and hands the playheads back; it
// never allocates and never waits for the main thread (see AudioBridge.h).
#include <cstdint>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace Engine {

class AudioBridge;
class MixEngine;

class SdlAudioDevice final : public AudioDevice {
public:
    // Frames per callback: about 11 ms at 48 kHz.
    static constexpr int kBufferFrames = 512;

    SdlAudioDevice();
    ~SdlAudioDevice() override;

    const char* name() const override { return "SDL"; }
    bool Open() override;
    void Close() override;
    bool isOpen() const override { return device_ != 0; }
    // False on SDL's dummy and disk drivers, which keep time but reach no speaker.
    bool producesOutput() const override { return isOpen() && speaker_; }
    // The card's clock drives playback; `seconds` is not used.
    void Advance(float seconds) override;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    std::unique_ptr<AudioBridge> bridge_;
    std::unique_ptr<MixEngine> engine_;
    uint32_t device_ = 0;
    int channels_ = 2;
    bool initedSubsystem_ = false;
    bool speaker_ = false;
};

}  // namespace Engine
