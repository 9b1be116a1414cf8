#pragma once
// The audio renderer: a fixed table of voices, summed into the output with a peak limiter. It
// owns no threads and never allocates after construction, so the SDL callback runs it directly and
// tests run it on their own thread.
//
// Clicks are avoided where a voice changes abruptly: a gain change ramps across one block, a voice
// that is stopped, paused or restarted while sounding keeps a "tail" that fades out over the next
// block, and a voice that starts mid-clip or resumes from a pause fades in.
//
// The limiter has an instant attack (its envelope is never below the current sample, so the output
// never exceeds kLimitThreshold) and a slow release, so a pile of loud effects is turned down as a
// whole instead of being clipped.
#include <cstdint>

#include "platform/audio/AudioVoice.h"

namespace Engine {

class MixEngine {
public:
    static constexpr int kBlockFrames = 256;
    static constexpr float kLimitThreshold = 0.9f;
    static constexpr float kLimiterReleaseSeconds = 0.15f;

    MixEngine();
    MixEngine(const MixEngine&) = delete;
    MixEngine& operator=(const MixEngine&) = delete;

    // Takes the commands for voices [0, count); voices from count on stop. count <= kMaxVoices.
    void Apply(const VoiceCommand* commands, int count);
    // Status of voices [0, count), count <= the count last applied.
    void ReadStatus(VoiceStatus* status, int count) const;
    // Overwrites out with `frames` interleaved frames of `channels` channels (every channel gets the
    // same mono mix) and moves the playheads on.
    void Mix(float* out, int frames, int channels);
    // Moves the playheads on exactly as Mix would, without rendering (the headless device).
    void Advance(int64_t frames);

    int voiceCount() const { return count_; }

private:
    struct Tail {
        const AudioClip* clip = nullptr;
        int64_t pos = 0;
        float gain = 0.0f;
        bool loop = false;
    };
    struct Voice {
        const AudioClip* clip = nullptr;
        uint64_t serial = 0;
        int64_t pos = 0;
        float targetGain = 0.0f;
        float currentGain = 0.0f;
        bool loop = false;
        bool ended = false;
        VoiceState state = VoiceState::Stopped;
        Tail tail;
    };

    void ApplyOne(Voice& v, const VoiceCommand& c);
    void EndVoice(Voice& v);

    Voice voices_[Audio::kMaxVoices];
    int count_ = 0;
    float accum_[kBlockFrames];
    float limiterEnvelope_ = 0.0f;
    float limiterRelease_ = 0.0f;
    float limiterReleasePerBlock_ = 0.0f;
};

}  // namespace Engine
