/*
 * Runs the whole exchange between sources and renderer inside one call on the caller's thread:
 * publish, apply, move or mix, report, collect. Advance() and Render() differ only in whether
 * samples are produced.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <cmath>

#include "platform/audio/AudioBridge.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MixEngine.h"

namespace Engine {

HeadlessAudioDevice::HeadlessAudioDevice()
    : bridge_(std::make_unique<AudioBridge>()), engine_(std::make_unique<MixEngine>()) {}

HeadlessAudioDevice::~HeadlessAudioDevice() = default;

bool HeadlessAudioDevice::Open() {
    open_ = true;
    return true;
}

void HeadlessAudioDevice::Close() {
    open_ = false;
    bridge_->ReleaseClips();
}

void HeadlessAudioDevice::Advance(float seconds) {
    // A zero, negative or non-finite time still goes through the exchange below, with no playhead
    // moved.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;
    carry_ += static_cast<double>(seconds) * AudioSettings::kSampleRate;
    const double whole = std::floor(carry_);
    // At 100.5 samples per call, the first moves 100 and keeps 0.5, the second moves 101.
    carry_ -= whole;
    bridge_->Publish();
    bridge_->BeginRender(*engine_);
    engine_->Advance(static_cast<int64_t>(whole));
    bridge_->EndRender(*engine_);
    bridge_->Collect();
}

void HeadlessAudioDevice::Render(float* out, int frames, int channels) {
    bridge_->Publish();
    bridge_->BeginRender(*engine_);
    engine_->Mix(out, frames, channels);
    bridge_->EndRender(*engine_);
    bridge_->Collect();
}

}  // namespace Engine
