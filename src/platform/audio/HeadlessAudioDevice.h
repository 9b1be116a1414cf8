#pragma once
// The device of headless runs and tests: no output, playheads moved by game frames. Render() lets
// a test pull samples exactly as a sound card would, through the same exchange.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace Engine {

class AudioBridge;
class MixEngine;

class HeadlessAudioDevice final : public AudioDevice {
public:
    HeadlessAudioDevice();
    ~HeadlessAudioDevice() override;

    const char* name() const override { return "headless"; }
    bool Open() override;
    void Close() override;
    bool isOpen() const override { return open_; }
    bool producesOutput() const override { return false; }
    // Moves every playing source on by `seconds` (fractions of a sample carry over to the next
    // call, so 60 calls of 1/60 s move exactly one second).
    void Advance(float seconds) override;
    // Mixes the next `frames` interleaved frames into out, moving playheads as Advance would.
    void Render(float* out, int frames, int channels);

private:
    std::unique_ptr<AudioBridge> bridge_;
    std::unique_ptr<MixEngine> engine_;
    double carry_ = 0.0;
    bool open_ = false;
};

}  // namespace Engine
