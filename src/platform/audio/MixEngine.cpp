#include "platform/audio/MixEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace Engine {

namespace {
// Adds clip frames from pos into acc[0, n) with the gain moving linearly from g0 to g1, following
// the loop or stopping at the clip's end. Returns false when a non-looping clip ran out.
bool RenderInto(float* acc, int n, const AudioClip& clip, int64_t& pos, bool loop, float g0, float g1) {
    const float* data = clip.data().data();
    const int64_t len = clip.samples();
    if (len <= 0) return false;
    const float step = (g1 - g0) / static_cast<float>(n);
    int done = 0;
    while (done < n) {
        if (pos >= len) {
            if (!loop) return false;
            pos %= len;
        }
        const int run = static_cast<int>(std::min<int64_t>(n - done, len - pos));
        const float* src = data + pos;
        float* dst = acc + done;
        // Separate plain loops for a steady and a ramping gain, so both vectorise.
        if (g0 == g1) {
            for (int i = 0; i < run; ++i) dst[i] += src[i] * g0;
        } else {
            const float base = g0 + step * static_cast<float>(done + 1);
            for (int i = 0; i < run; ++i) dst[i] += src[i] * (base + step * static_cast<float>(i));
        }
        pos += run;
        done += run;
    }
    if (pos >= len) {
        if (!loop) return false;
        pos %= len;
    }
    return true;
}

// Four running maxima, so the compares do not wait on each other.
float BlockPeak(const float* x, int n) {
    float p[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) p[k] = std::max(p[k], std::fabs(x[i + k]));
    for (; i < n; ++i) p[0] = std::max(p[0], std::fabs(x[i]));
    return std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
}

// Copies the mono mix into every channel of the interleaved output.
void Spread(const float* mono, int n, float* out, int channels) {
    if (channels == 2) {
        for (int f = 0; f < n; ++f) out[2 * f] = out[2 * f + 1] = mono[f];
    } else if (channels == 1) {
        std::copy(mono, mono + n, out);
    } else {
        for (int f = 0; f < n; ++f)
            for (int c = 0; c < channels; ++c) out[f * channels + c] = mono[f];
    }
}
}  // namespace

MixEngine::MixEngine() {
    limiterRelease_ =
        std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(AudioSettings::kSampleRate)));
    limiterReleasePerBlock_ = std::pow(limiterRelease_, static_cast<float>(kBlockFrames));
    std::fill(std::begin(accum_), std::end(accum_), 0.0f);
}

void MixEngine::ApplyOne(Voice& v, const VoiceCommand& c) {
    const bool sounding = v.state == VoiceState::Playing && v.clip && v.currentGain > 0.0f;
    auto startTail = [&v] { v.tail = Tail{v.clip, v.pos, v.currentGain, v.loop}; };
    if (c.serial != v.serial) {
        if (sounding) startTail();
        v.serial = c.serial;
        v.pos = std::max<int64_t>(0, c.startFrame);
        v.ended = false;
        // A clip starts from silence at its first frame; anywhere else it fades in.
        v.currentGain = v.pos == 0 ? c.gain : 0.0f;
    } else if (v.ended) {
        // Ran out before the main thread heard of it: stay stopped until a new serial arrives.
        v.clip = c.clip;
        v.targetGain = c.gain;
        v.loop = c.loop;
        return;
    } else if (sounding && c.state != VoiceState::Playing) {
        startTail();
    } else if (v.state != VoiceState::Playing && c.state == VoiceState::Playing) {
        v.currentGain = 0.0f;  // resuming: fade in
    }
    v.clip = c.clip;
    v.targetGain = c.gain;
    v.loop = c.loop;
    v.state = c.state;
}

void MixEngine::Apply(const VoiceCommand* commands, int count) {
    count = std::clamp(count, 0, Audio::kMaxVoices);
    for (int i = 0; i < count; ++i) ApplyOne(voices_[i], commands[i]);
    const VoiceCommand idle{};
    for (int i = count; i < count_; ++i) ApplyOne(voices_[i], idle);
    // Voices beyond the new count may still hold a fading tail; keep rendering them this once.
    for (int i = count; i < count_; ++i)
        if (voices_[i].tail.clip) count = i + 1;
    count_ = count;
}

void MixEngine::ReadStatus(VoiceStatus* status, int count) const {
    for (int i = 0; i < count; ++i) {
        const Voice& v = voices_[i];
        status[i] = VoiceStatus{v.serial, v.pos, v.ended};
    }
}

void MixEngine::EndVoice(Voice& v) {
    v.state = VoiceState::Stopped;
    v.pos = 0;
    v.ended = true;
}

void MixEngine::Mix(float* out, int frames, int channels) {
    channels = std::max(channels, 1);
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        std::fill(accum_, accum_ + n, 0.0f);
        for (int i = 0; i < count_; ++i) {
            Voice& v = voices_[i];
            if (v.tail.clip) {
                RenderInto(accum_, n, *v.tail.clip, v.tail.pos, v.tail.loop, v.tail.gain, 0.0f);
                v.tail.clip = nullptr;
            }
            if (v.state != VoiceState::Playing) continue;
            if (!v.clip) {
                EndVoice(v);
                continue;
            }
            if (!RenderInto(accum_, n, *v.clip, v.pos, v.loop, v.currentGain, v.targetGain)) EndVoice(v);
            v.currentGain = v.targetGain;
        }
        float* dst = out + static_cast<int64_t>(done) * channels;
        const float peak = BlockPeak(accum_, n);
        float env = limiterEnvelope_;
        if (std::max(peak, env) <= kLimitThreshold) {
            // The envelope stays under the threshold all block, so the limiter does nothing; its end
            // value may read a little high, which matters only once it is above the threshold.
            Spread(accum_, n, dst, channels);
            env = std::max(peak, env * limiterReleasePerBlock_);
        } else {
            for (int f = 0; f < n; ++f) {
                const float x = accum_[f];
                env = std::max(std::fabs(x), env * limiterRelease_);
                float y = env > kLimitThreshold ? x * (kLimitThreshold / env) : x;
                y = std::clamp(y, -1.0f, 1.0f);
                for (int c = 0; c < channels; ++c) dst[f * channels + c] = y;
            }
        }
        // Let the envelope settle to an exact zero in silence instead of crawling through denormals.
        limiterEnvelope_ = env < 1e-7f ? 0.0f : env;
        done += n;
    }
}

void MixEngine::Advance(int64_t frames) {
    if (frames <= 0) return;
    for (int i = 0; i < count_; ++i) {
        Voice& v = voices_[i];
        v.tail.clip = nullptr;
        if (v.state != VoiceState::Playing) continue;
        const int64_t len = v.clip ? v.clip->samples() : 0;
        v.currentGain = v.targetGain;
        v.pos += frames;
        if (len <= 0 || (!v.loop && v.pos >= len)) {
            EndVoice(v);
        } else if (v.pos >= len) {
            v.pos %= len;
        }
    }
}

}  // namespace Engine
