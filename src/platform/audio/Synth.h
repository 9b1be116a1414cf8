#pragma once
// Small offline synthesiser for the sound bank: enveloped notes made of a few partials, with an
// optional frequency glide and FM brightness, and filtered noise bursts. Everything renders into a
// plain buffer at AudioSettings::kSampleRate; no randomness but the fixed-seed noise generator, so
// the same calls give the same samples.
//
// A note's envelope rises as sin^2 over `attack`, holds, falls exponentially (time constant
// `decay`, scaled per partial), and is faded to exactly zero by a raised cosine over its last
// `release` seconds, so no note starts or ends with a click.
#include <cstdint>
#include <vector>

namespace Engine::Synth {

struct Partial {
    float ratio = 1.0f;       // frequency relative to the note's
    float amp = 1.0f;         // level relative to the note's
    float decayScale = 1.0f;  // multiplies the note's decay time
};

struct Note {
    float start = 0.0f;  // seconds into the buffer
    float freq = 440.0f;
    float glideTo = 0.0f;  // Hz reached after glideTime (exponential); 0 = none
    float glideTime = 0.0f;
    float amp = 0.5f;
    float attack = 0.005f;
    float hold = 0.0f;
    float decay = 0.2f;  // exponential time constant after the hold
    float release = 0.02f;
    float duration = 0.3f;  // attack + hold + decay part + release, all of it
    // Frequency modulation of every partial: modulator at freq x fmRatio, index (radians) falling
    // from fmIndex with time constant fmDecay. 0 = none.
    float fmRatio = 0.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.1f;
    static constexpr int kMaxPartials = 4;
    Partial partials[kMaxPartials] = {{}};
    int partialCount = 1;
};

// Adds the note into buf. With wrap, samples past the end continue at the start (loop material);
// without it they are dropped.
void AddNote(std::vector<float>& buf, const Note& note, bool wrap = false);

struct NoiseBurst {
    float start = 0.0f;
    float amp = 0.2f;
    float attack = 0.001f;
    float decay = 0.01f;
    float duration = 0.03f;
    // One-pole filters: keep what lies between highpassHz and lowpassHz (0 = no such filter).
    float highpassHz = 0.0f;
    float lowpassHz = 0.0f;
    uint32_t seed = 1;
};
void AddNoise(std::vector<float>& buf, const NoiseBurst& burst);

// Frames in `seconds` of sound, as Silence sizes its buffer.
int FramesOf(float seconds);
// A buffer of the given length in seconds, silent.
std::vector<float> Silence(float seconds);
// Scales buf so its peak is `peak` (a silent buffer stays silent).
void Normalize(std::vector<float>& buf, float peak);
float MidiToHz(float midiNote);

}  // namespace Engine::Synth
