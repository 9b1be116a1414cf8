#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace Engine::Synth {

namespace {
constexpr float kRate = static_cast<float>(AudioSettings::kSampleRate);
constexpr double kTwoPi = 6.283185307179586;

// Phases are 32-bit fixed point (a full cycle is 2^32), so they wrap for free and the same inputs
// give the same samples bit for bit.
constexpr double kCycle = 4294967296.0;

// sin(2 pi phase / 2^32) without branches, so the loops calling it vectorise. With x the phase in
// [-0.5, 0.5) cycles, sin(2 pi x) = sign(x) sin(2 pi m), where m = 0.25 - ||x| - 0.25| folds |x| into
// the first quarter cycle; there a 9th-order Taylor series is within 4e-6 of the true sine.
inline float Sin(uint32_t phase) {
    const float x = static_cast<float>(static_cast<int32_t>(phase)) * (1.0f / 4294967296.0f);
    const float m = 0.25f - std::fabs(std::fabs(x) - 0.25f);
    const float y = m * static_cast<float>(kTwoPi);
    const float y2 = y * y;
    const float s =
        y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
    return std::copysign(s, x);
}

inline uint32_t Increment(double cyclesPerSample) {
    return static_cast<uint32_t>(static_cast<int64_t>(cyclesPerSample * kCycle));
}
}  // namespace

float MidiToHz(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

int FramesOf(float seconds) {
    return static_cast<int>(std::max(0.0f, std::round(seconds * kRate)));
}

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(FramesOf(seconds)), 0.0f);
}

void Normalize(std::vector<float>& buf, float peak) {
    float max = 0.0f;
    for (float s : buf) max = std::fabs(s) > max ? std::fabs(s) : max;
    if (max <= 0.0f) return;
    const float scale = peak / max;
    for (float& s : buf) s *= scale;
}

namespace {
// Everything a note needs per sample, worked out once.
struct NoteSetup {
    int64_t start = 0;
    int total = 0, attack = 0, holdEnd = 0, release = 0, releaseStart = 0;
    float level[Note::kMaxPartials] = {};
    float fall[Note::kMaxPartials] = {};
    float ratio[Note::kMaxPartials] = {};
    double freq = 0.0;  // cycles per sample
    int glideSamples = 0;
    double glideStep = 1.0;
    bool fm = false;
    float fmRatio = 0.0f;
    float modIndex = 0.0f;  // in 32-bit phase units
    float modFall = 1.0f;
};

// Notes render in short blocks: the FM offsets, each partial and the envelope are separate simple
// loops that vectorise. Within a block a partial's decay is a straight line between the block's end
// points and a glide holds its frequency (a 64-sample step is far too fine to hear).
constexpr int kBlock = 64;

// Multiplies acc (samples i0 .. i0 + n of the note) by the attack and release shapes, as phases of
// one sine so the loops vectorise: the attack is sin^2 over a quarter cycle, the release
// (1 + cos) / 2 over half a cycle, ending at zero on the note's last sample.
void ApplyEnvelope(float* acc, int i0, int n, const NoteSetup& s) {
    if (i0 < s.attack) {
        const uint32_t inc = (1u << 30) / static_cast<uint32_t>(s.attack);
        const int end = std::min(n, s.attack - i0);
        uint32_t ph = static_cast<uint32_t>(i0) * inc;
        for (int j = 0; j < end; ++j, ph += inc) {
            const float sn = Sin(ph);
            acc[j] *= sn * sn;
        }
    }
    if (i0 + n > s.releaseStart) {
        // Sample releaseStart + k - 1 sits at phase 1/4 + k / (2 release); the last one (k = release) at 3/4.
        const uint32_t inc = (1u << 31) / static_cast<uint32_t>(s.release);
        const int begin = std::max(0, s.releaseStart - i0);
        uint32_t ph = (1u << 30) + static_cast<uint32_t>(i0 + begin - s.releaseStart + 1) * inc;
        for (int j = begin; j < n; ++j, ph += inc) acc[j] *= 0.5f * (1.0f + Sin(ph));
    }
}

void RenderNote(float* out, int64_t len, bool wrap, int count, const NoteSetup& s) {
    uint32_t phase[Note::kMaxPartials] = {};
    float level[Note::kMaxPartials];
    float fallPerBlock[Note::kMaxPartials];
    for (int p = 0; p < count; ++p) {
        level[p] = s.level[p];
        fallPerBlock[p] = std::pow(s.fall[p], static_cast<float>(kBlock));
    }
    double freq = s.freq;
    const double glidePerBlock = std::pow(s.glideStep, kBlock);
    uint32_t modPhase = 0;
    float modIndex = s.modIndex;
    const float modFallPerBlock = std::pow(s.modFall, static_cast<float>(kBlock));

    float acc[kBlock];
    uint32_t offset[kBlock] = {};  // stays zero without FM
    for (int i0 = 0; i0 < s.total; i0 += kBlock) {
        const int n = std::min(kBlock, s.total - i0);
        int64_t at = s.start + i0;
        if (at >= len) {
            if (!wrap) return;
            at %= len;
        }
        if (s.fm) {
            const uint32_t modInc = Increment(freq * s.fmRatio);
            const float step = (modIndex * modFallPerBlock - modIndex) / kBlock;
            for (int j = 0; j < n; ++j, modPhase += modInc) {
                const float index = modIndex + step * static_cast<float>(j);
                offset[j] = static_cast<uint32_t>(static_cast<int32_t>(index * Sin(modPhase)));
            }
            modIndex *= modFallPerBlock;
        }
        // Decay only after the hold; a block that straddles the hold's end starts decaying at once.
        const bool decaying = i0 + n > s.holdEnd;
        for (int p = 0; p < count; ++p) {
            const uint32_t inc = Increment(freq * s.ratio[p]);
            const float l0 = level[p];
            const float l1 = decaying ? l0 * fallPerBlock[p] : l0;
            const float step = (l1 - l0) / kBlock;
            uint32_t ph = phase[p];
            if (p == 0) {
                for (int j = 0; j < n; ++j, ph += inc)
                    acc[j] = (l0 + step * static_cast<float>(j)) * Sin(ph + offset[j]);
            } else {
                for (int j = 0; j < n; ++j, ph += inc)
                    acc[j] += (l0 + step * static_cast<float>(j)) * Sin(ph + offset[j]);
            }
            phase[p] = ph;
            level[p] = l1;
        }
        ApplyEnvelope(acc, i0, n, s);
        if (at >= 0 && at + n <= len) {
            float* dst = out + at;
            for (int j = 0; j < n; ++j) dst[j] += acc[j];
        } else {
            for (int j = 0; j < n; ++j) {
                int64_t k = at + j;
                if (k >= len) {
                    if (!wrap) break;
                    k -= len;
                }
                if (k >= 0) out[k] += acc[j];
            }
        }
        if (i0 < s.glideSamples) freq *= glidePerBlock;
    }
}
}  // namespace

void AddNote(std::vector<float>& buf, const Note& n, bool wrap) {
    const int64_t len = static_cast<int64_t>(buf.size());
    if (len == 0 || n.duration <= 0.0f || n.freq <= 0.0f) return;
    NoteSetup s;
    s.start = static_cast<int64_t>(std::llround(n.start * kRate));
    s.total = static_cast<int>(std::lround(n.duration * kRate));
    if (s.total <= 0) return;
    s.attack = std::clamp(static_cast<int>(std::lround(n.attack * kRate)), 1, s.total);
    s.holdEnd = std::min(s.total, s.attack + static_cast<int>(std::lround(n.hold * kRate)));
    s.release = std::clamp(static_cast<int>(std::lround(n.release * kRate)), 1, s.total);
    s.releaseStart = s.total - s.release;
    const int count = std::clamp(n.partialCount, 1, Note::kMaxPartials);
    for (int p = 0; p < count; ++p) {
        s.level[p] = n.amp * n.partials[p].amp;
        s.fall[p] = std::exp(-1.0f / (std::max(1e-4f, n.decay * n.partials[p].decayScale) * kRate));
        s.ratio[p] = n.partials[p].ratio;
    }
    // The glide moves the frequency geometrically towards glideTo.
    s.freq = n.freq / kRate;
    s.glideSamples = n.glideTo > 0.0f ? static_cast<int>(std::lround(n.glideTime * kRate)) : 0;
    s.glideStep = s.glideSamples > 0 ? std::pow(double(n.glideTo) / n.freq, 1.0 / s.glideSamples) : 1.0;
    s.fm = n.fmRatio > 0.0f && n.fmIndex > 0.0f;
    s.fmRatio = n.fmRatio;
    // Index in cycles, kept under half a cycle so the offset fits a signed 32-bit phase.
    s.modIndex = std::min(n.fmIndex / static_cast<float>(kTwoPi), 0.49f) * static_cast<float>(kCycle);
    s.modFall = std::exp(-1.0f / (std::max(1e-4f, n.fmDecay) * kRate));
    RenderNote(buf.data(), len, wrap, count, s);
}

void AddNoise(std::vector<float>& buf, const NoiseBurst& b) {
    const int64_t len = static_cast<int64_t>(buf.size());
    const int64_t start = static_cast<int64_t>(std::llround(b.start * kRate));
    const int total = static_cast<int>(std::lround(b.duration * kRate));
    const int attack = std::max(1, static_cast<int>(std::lround(b.attack * kRate)));
    const int release = std::max(1, std::min(total, static_cast<int>(0.005f * kRate)));
    const float fall = std::exp(-1.0f / (std::max(1e-4f, b.decay) * kRate));
    const float hpA =
        b.highpassHz > 0.0f ? std::exp(-static_cast<float>(kTwoPi) * b.highpassHz / kRate) : 0.0f;
    const float lpA = b.lowpassHz > 0.0f ? std::exp(-static_cast<float>(kTwoPi) * b.lowpassHz / kRate) : 0.0f;
    uint32_t state = b.seed ? b.seed : 1;
    float level = 1.0f, lastIn = 0.0f, hp = 0.0f, lp = 0.0f;
    for (int i = 0; i < total && start + i < len; ++i) {
        // xorshift32: fixed seed, same noise every run.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
        float x = white;
        if (b.highpassHz > 0.0f) {
            hp = hpA * (hp + x - lastIn);
            lastIn = x;
            x = hp;
        }
        if (b.lowpassHz > 0.0f) {
            lp = (1.0f - lpA) * x + lpA * lp;
            x = lp;
        }
        float env = i < attack ? static_cast<float>(i) / attack : level;
        if (i >= attack) level *= fall;
        const int left = total - i - 1;
        if (left < release) env *= static_cast<float>(left) / release;
        if (start + i >= 0) buf[start + i] += b.amp * env * x;
    }
}

}  // namespace Engine::Synth
