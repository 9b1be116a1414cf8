/*
 * Makes the game's sounds by calculation, from notes and noise bursts mixed into buffers. The
 * constructor gives each Sound value a lazy clip with a name and a frame count; when the clip's
 * samples are needed, its callback goes through Synthesise to the matching function. Lengths come
 * from EffectSeconds or MusicSeconds on both paths, so the frame count given early agrees with the
 * samples made later. Names, clips and tracks are indexed by enum value, so their order must
 * follow that of Sound.
 */
#include "audio/SoundBank.h"

#include <cmath>

#include "platform/audio/Synth.h"

namespace Engine {

using Synth::AddNoise;
using Synth::AddNote;
using Synth::MidiToHz;
using Synth::NoiseBurst;
using Synth::Note;
using Synth::Partial;

namespace {

// Each sound is scaled to its peak as the last step, so the amp values of its notes set only the
// balance within that sound, not its final loudness.
constexpr float kEffectPeak = 0.5f;
constexpr float kMusicPeak = 0.35f;

// Each effect's length: the bank gives a clip's length before it makes the samples.
float EffectSeconds(Sound s) {
    // A sound's last note has to end within the length given here: the second note of MoneyPickUp
    // ends at 0.055 + 0.30 = 0.355 s of 0.36 s. When a note is moved or lengthened, check this
    // value too. Music takes the default of 0 because MusicSeconds measures it.
    switch (s) {
        case Sound::ProductPickUp:
            return 0.16f;
        case Sound::ProductPutDown:
            return 0.16f;
        case Sound::MoneyPickUp0:
        case Sound::MoneyPickUp1:
        case Sound::MoneyPickUp2:
        case Sound::MoneyPickUp3:
            return 0.36f;
        case Sound::ZoneBought:
            return 0.96f;
        case Sound::Sale:
            return 0.95f;
        case Sound::CarArrive:
            return 1.0f;
        case Sound::CarLeave:
            return 1.05f;
        case Sound::Upgrade:
            return 1.16f;
        case Sound::ButtonClick:
            return 0.035f;
        case Sound::Warning:
            return 0.4f;
        case Sound::ThiefAlarm:
            return 0.72f;
        case Sound::ThiefCaught:
            return 1.05f;
        default:
            return 0.0f;
    }
}

// A struck note: a 3 ms attack, then decay. The release is 0.05 s at most and shrinks for short
// notes, so that it never takes more than 30% of the duration: 0.07 s gives 0.021 s. Callers
// adjust amp, release and the rest afterwards.
Note Pluck(float start, float freq, float decay, float duration) {
    Note n;
    n.start = start;
    n.freq = freq;
    n.amp = 1.0f;
    n.attack = 0.003f;
    n.decay = decay;
    n.release = std::min(0.05f, duration * 0.3f);
    n.duration = duration;
    return n;
}

// Replaces the note's partials instead of adding to them. Each entry is a multiple of the note's
// frequency, a level and a decay factor; entries beyond kMaxPartials are dropped.
void SetPartials(Note& n, std::initializer_list<Partial> partials) {
    n.partialCount = 0;
    for (const Partial& p : partials)
        if (n.partialCount < Note::kMaxPartials) n.partials[n.partialCount++] = p;
}

std::vector<float> ProductPickUp() {
    auto buf = Synth::Silence(EffectSeconds(Sound::ProductPickUp));
    Note n = Pluck(0.0f, 660.0f, 0.05f, 0.16f);
    // The pitch rises by a fifth, 660 to 990 Hz, within the first 0.05 s; ProductPutDown falls
    // instead, so the two actions can be told apart by ear.
    n.glideTo = 990.0f;
    n.glideTime = 0.05f;
    n.fmRatio = 2.0f;
    n.fmIndex = 1.2f;
    n.fmDecay = 0.025f;
    SetPartials(n, {{1, 1, 1}, {2, 0.25f, 0.6f}});
    AddNote(buf, n);
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

std::vector<float> ProductPutDown() {
    auto buf = Synth::Silence(EffectSeconds(Sound::ProductPutDown));
    Note n = Pluck(0.0f, 520.0f, 0.045f, 0.16f);
    n.glideTo = 360.0f;
    n.glideTime = 0.06f;
    n.fmRatio = 1.0f;
    n.fmIndex = 0.8f;
    n.fmDecay = 0.03f;
    SetPartials(n, {{1, 1, 1}, {2, 0.2f, 0.5f}});
    AddNote(buf, n);
    // A low, short note under the falling one gives the landing some weight.
    Note thump = Pluck(0.0f, 150.0f, 0.03f, 0.12f);
    thump.amp = 0.6f;
    AddNote(buf, thump);
    Synth::Normalize(buf, kEffectPeak * 0.9f);
    return buf;
}

// Two quick notes, the second higher, longer and louder. The variant picks the pair of pitches and
// must be 0 to kMoneyVariants - 1, as it indexes kPairs unchecked. All variants share one buffer
// length, which EffectSeconds gives to all four.
std::vector<float> MoneyPickUp(int variant) {
    static constexpr float kPairs[SoundBank::kMoneyVariants][2] = {
        {988.0f, 1319.0f}, {1047.0f, 1568.0f}, {880.0f, 1175.0f}, {1175.0f, 1480.0f}};
    auto buf = Synth::Silence(EffectSeconds(Sound::MoneyPickUp0));
    for (int k = 0; k < 2; ++k) {
        Note n = k == 0 ? Pluck(0.0f, kPairs[variant][0], 0.04f, 0.07f)
                        : Pluck(0.055f, kPairs[variant][1], 0.12f, 0.30f);
        n.amp = k == 0 ? 0.7f : 1.0f;
        // Coin-like inharmonic modes that die away faster than the fundamental.
        SetPartials(n, {{1, 1, 1}, {2.76f, 0.3f, 0.5f}, {5.4f, 0.12f, 0.3f}});
        AddNote(buf, n);
    }
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

std::vector<float> ZoneBought() {
    static constexpr int kNotes[] = {72, 76, 79, 84, 88};
    auto buf = Synth::Silence(EffectSeconds(Sound::ZoneBought));
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        // Notes start 0.06 s apart and overlap, since each rings for at least 0.45 s. The last one
        // starts at 0.24 s and rings for 0.7 s, ending at 0.94 s of the 0.96 s buffer.
        Note n = Pluck(0.06f * i, MidiToHz(kNotes[i]), last ? 0.3f : 0.18f, last ? 0.7f : 0.45f);
        n.release = last ? 0.15f : 0.08f;
        n.fmRatio = 1.0f;
        n.fmIndex = 2.0f;
        n.fmDecay = 0.08f;
        SetPartials(n, {{1, 1, 1}, {2, 0.3f, 0.6f}});
        AddNote(buf, n);
    }
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

std::vector<float> Sale() {
    auto buf = Synth::Silence(EffectSeconds(Sound::Sale));
    NoiseBurst click;
    click.amp = 0.5f;
    click.decay = 0.008f;
    click.duration = 0.03f;
    click.highpassHz = 2000.0f;
    click.lowpassHz = 6000.0f;
    click.seed = 7;
    AddNoise(buf, click);
    // Each row is a start time, a frequency and a level. The first ding starts at 0.04 s, just
    // after the 0.03 s click has ended.
    const float dings[2][3] = {{0.04f, 1760.0f, 1.0f}, {0.12f, 2093.0f, 0.7f}};
    for (const auto& d : dings) {
        Note n = Pluck(d[0], d[1], 0.35f, 0.8f);
        n.amp = d[2];
        n.release = 0.15f;
        SetPartials(n, {{1, 1, 1}, {2.76f, 0.35f, 0.5f}, {5.4f, 0.15f, 0.3f}});
        AddNote(buf, n);
    }
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

// A low tone whose pitch slides from one frequency to the other over glide seconds. The caller
// must still set the attack, hold, decay, release and duration, which differ between arriving and
// leaving.
Note EngineHum(float start, float from, float to, float glide) {
    Note n;
    n.start = start;
    n.freq = from;
    n.glideTo = to;
    n.glideTime = glide;
    n.amp = 0.6f;
    n.fmRatio = 0.5f;
    n.fmIndex = 0.8f;
    n.fmDecay = 2.0f;
    SetPartials(n, {{1, 1, 1}, {2, 0.5f, 1}, {3, 0.33f, 1}, {4, 0.25f, 1}});
    return n;
}

Note Horn(float start, float freq, float length) {
    Note n;
    n.start = start;
    n.freq = freq;
    n.amp = 0.5f;
    n.attack = 0.01f;
    // The hold is what remains after the 0.01 s attack and 0.03 s release: a 0.13 s horn holds for
    // 0.09 s. A length of 0.04 s or less would leave no hold.
    n.hold = length - 0.04f;
    n.decay = 0.5f;
    n.release = 0.03f;
    n.duration = length;
    SetPartials(n, {{1, 1, 1}, {2, 0.4f, 1}, {3, 0.25f, 1}, {4, 0.12f, 1}});
    return n;
}

std::vector<float> CarArrive() {
    auto buf = Synth::Silence(EffectSeconds(Sound::CarArrive));
    Note engine = EngineHum(0.0f, 55.0f, 92.0f, 0.75f);
    // A slow attack with rising pitch makes the engine come closer. Attack, hold and release add
    // up to the 0.85 s duration.
    engine.attack = 0.45f;
    engine.hold = 0.2f;
    engine.decay = 0.25f;
    engine.release = 0.2f;
    engine.duration = 0.85f;
    AddNote(buf, engine);
    // Two short honks, each of two pitches sounded together. The second ends at 0.82 + 0.13 = 0.95
    // s, inside the 1.0 s clip.
    for (float at : {0.62f, 0.82f}) {
        AddNote(buf, Horn(at, 415.0f, 0.13f));
        AddNote(buf, Horn(at, 523.0f, 0.13f));
    }
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

std::vector<float> CarLeave() {
    auto buf = Synth::Silence(EffectSeconds(Sound::CarLeave));
    AddNote(buf, Horn(0.0f, 415.0f, 0.16f));
    AddNote(buf, Horn(0.0f, 523.0f, 0.16f));
    // The reverse of CarArrive: the honk comes first, the pitch falls from 92 to 50 Hz, and a long
    // release lets the engine fade.
    Note engine = EngineHum(0.05f, 92.0f, 50.0f, 0.9f);
    engine.attack = 0.12f;
    engine.hold = 0.15f;
    engine.decay = 0.3f;
    engine.release = 0.35f;
    engine.duration = 0.95f;
    AddNote(buf, engine);
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

std::vector<float> Upgrade() {
    static constexpr int kNotes[] = {72, 74, 76, 79, 81, 84};
    auto buf = Synth::Silence(EffectSeconds(Sound::Upgrade));
    for (int i = 0; i < 6; ++i) {
        const bool last = i == 5;
        // Six rising notes 0.07 s apart. The last starts at 0.35 s, together with the sparkle
        // below, and both end at 1.15 s of the 1.16 s buffer.
        Note n = Pluck(0.07f * i, MidiToHz(kNotes[i]), last ? 0.4f : 0.25f, last ? 0.8f : 0.5f);
        n.release = 0.1f;
        SetPartials(n, {{1, 1, 1}, {2, 0.35f, 0.6f}, {3, 0.15f, 0.4f}});
        AddNote(buf, n);
    }
    Note sparkle = Pluck(0.35f, MidiToHz(96), 0.3f, 0.8f);
    sparkle.amp = 0.3f;
    sparkle.release = 0.1f;
    AddNote(buf, sparkle);
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

std::vector<float> ButtonClick() {
    auto buf = Synth::Silence(EffectSeconds(Sound::ButtonClick));
    Note n;
    n.freq = 1800.0f;
    n.amp = 1.0f;
    n.attack = 0.0008f;
    n.decay = 0.006f;
    n.release = 0.006f;
    n.duration = 0.03f;
    SetPartials(n, {{1, 1, 1}, {2.5f, 0.3f, 0.5f}});
    AddNote(buf, n);
    // A 10 ms noise burst on top of the tone gives the click its hard edge.
    NoiseBurst tick;
    tick.amp = 0.3f;
    tick.decay = 0.003f;
    tick.duration = 0.01f;
    tick.highpassHz = 3000.0f;
    tick.seed = 3;
    AddNoise(buf, tick);
    Synth::Normalize(buf, 0.35f);
    return buf;
}

std::vector<float> Warning() {
    auto buf = Synth::Silence(EffectSeconds(Sound::Warning));
    // Two equal buzzes with a 0.06 s gap: the first ends at 0.16 s and the second starts at 0.22
    // s.
    for (float at : {0.0f, 0.22f}) {
        Note n;
        n.start = at;
        n.freq = 150.0f;
        n.amp = 1.0f;
        n.attack = 0.008f;
        n.hold = 0.12f;
        n.decay = 0.5f;
        n.release = 0.03f;
        n.duration = 0.16f;
        n.fmRatio = 1.0f;
        n.fmIndex = 0.5f;
        n.fmDecay = 1.0f;
        // Odd harmonics: a soft square, the buzz.
        SetPartials(n, {{1, 1, 1}, {3, 0.33f, 1}, {5, 0.2f, 1}, {7, 0.14f, 1}});
        AddNote(buf, n);
    }
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

std::vector<float> ThiefAlarm() {
    // Two quick rounds of a high-low siren.
    auto buf = Synth::Silence(EffectSeconds(Sound::ThiefAlarm));
    for (int i = 0; i < 4; ++i) {
        Note n;
        // Each tone lasts 0.15 s of its 0.17 s step, which leaves a 0.02 s gap. Even steps take
        // the high pitch and odd ones the low.
        n.start = 0.17f * i;
        n.freq = i % 2 == 0 ? 988.0f : 740.0f;
        n.amp = 1.0f;
        n.attack = 0.01f;
        n.hold = 0.12f;
        n.decay = 0.4f;
        n.release = 0.03f;
        n.duration = 0.15f;
        SetPartials(n, {{1, 1, 1}, {2, 0.3f, 1}, {3, 0.15f, 1}});
        AddNote(buf, n);
    }
    Synth::Normalize(buf, kEffectPeak * 0.8f);
    return buf;
}

std::vector<float> ThiefCaught() {
    // The swish of the net, then a bright rising "got you".
    auto buf = Synth::Silence(EffectSeconds(Sound::ThiefCaught));
    NoiseBurst swish;
    swish.amp = 0.6f;
    swish.decay = 0.06f;
    swish.duration = 0.16f;
    swish.highpassHz = 1200.0f;
    swish.lowpassHz = 5000.0f;
    swish.seed = 11;
    AddNoise(buf, swish);
    static constexpr int kNotes[] = {67, 71, 74, 79};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        // The notes begin at 0.12 s, before the swish ends at 0.16 s, so the two parts run
        // together. The last note ends at 0.12 + 0.21 + 0.6 = 0.93 s.
        Note n = Pluck(0.12f + 0.07f * i, MidiToHz(kNotes[i]), last ? 0.25f : 0.12f, last ? 0.6f : 0.25f);
        n.fmRatio = 2.0f;
        n.fmIndex = 1.0f;
        n.fmDecay = 0.06f;
        SetPartials(n, {{1, 1, 1}, {2, 0.3f, 0.6f}});
        AddNote(buf, n);
    }
    Synth::Normalize(buf, kEffectPeak);
    return buf;
}

// --- Music ---

struct Track {
    int root;  // MIDI note of the key's tonic near middle C
    float bpm;
    int bars;
    // Only the first bars entries are read, so bars must not exceed 8; shorter tracks leave the
    // rest at 0.
    int chords[8];     // scale degree (0 = I) of each bar's chord
    int arp[2][8];     // chord tone (0 root, 1 third, 2 fifth, 3 octave) of each eighth; bars alternate
    int melody[2][2];  // chord tone of the bell on each half bar; bars alternate
};

constexpr int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};

// Degrees outside 0 to 6 move by whole octaves. With root 60, degree 8 is octave 1, step 1: 60 +
// 12 + 2 = 74. Degree -1 is octave -1, step 6: 60 - 12 + 11 = 59. Negative degrees need their own
// formula because integer division rounds towards zero, which would give a negative index into the
// scale.
int DegreeToMidi(int root, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return root + 12 * octave + kMajorScale[degree - 7 * octave];
}

// Chords are stacked in thirds, two scale degrees per tone, so they stay in the key. For degree 4
// on root 60 the tones 0, 1 and 2 give 67, 71 and 74, and tone 3 is the root an octave up, 79.
int ChordTone(int root, int chordDegree, int tone) {
    return tone == 3 ? DegreeToMidi(root, chordDegree) + 12 : DegreeToMidi(root, chordDegree + 2 * tone);
}

// Four beats to the bar: at 100 bpm a beat is 0.6 s and a bar 2.4 s, so four bars last 9.6 s.
float MusicSeconds(const Track& t) {
    const float beat = 60.0f / t.bpm;
    const float bar = 4.0f * beat;
    return bar * t.bars;
}

// Lays the parts bar by bar into one buffer that is exactly the track's bars long, so it can loop
// without a gap. Notes of the last bar ring past its end, which is why each one is added with
// kWrap. The parts sit in separate octaves around the track's root: bass two below, arpeggio one
// above and bell two above.
std::vector<float> Music(const Track& t) {
    const float beat = 60.0f / t.bpm;
    const float bar = 4.0f * beat;
    auto buf = Synth::Silence(MusicSeconds(t));
    constexpr bool kWrap = true;
    for (int b = 0; b < t.bars; ++b) {
        const float at = bar * b;
        const int chord = t.chords[b];
        // Pad: the chord held through the bar, ringing into the next.
        for (int k = 0; k < 3; ++k) {
            Note n;
            n.start = at;
            n.freq = MidiToHz(static_cast<float>(ChordTone(t.root, chord, k)));
            n.amp = 0.10f;
            n.attack = 0.35f;
            // Attack and hold together fill the bar, and the 0.4 s release then fades under the
            // next chord's 0.35 s attack, so the chords blend. At 100 bpm the last pad runs from
            // 7.2 to 10.0 s in a 9.6 s buffer.
            n.hold = bar - 0.35f;
            n.decay = 3.0f;
            n.release = 0.4f;
            n.duration = bar + 0.4f;
            AddNote(buf, n, kWrap);
        }
        // Bass: root on beats 1 and 3, the fifth as a pickup before the next bar.
        const float bassAt[3] = {0.0f, 2.0f * beat, 3.5f * beat};
        const int bassTone[3] = {0, 0, 2};
        for (int k = 0; k < 3; ++k) {
            // The pickup is 0.45 beats long from beat 3.5, so it stops just before the next bar's
            // root at 4.0.
            Note n = Pluck(at + bassAt[k],
                           MidiToHz(static_cast<float>(ChordTone(t.root - 24, chord, bassTone[k]))), 0.25f,
                           k == 2 ? 0.45f * beat : 0.9f * beat);
            n.amp = 0.35f;
            n.attack = 0.006f;
            SetPartials(n, {{1, 1, 1}, {2, 0.35f, 0.5f}, {3, 0.1f, 0.3f}});
            AddNote(buf, n, kWrap);
        }
        // Soft kick on 1 and 3.
        for (float k : {0.0f, 2.0f * beat}) {
            // The fast drop from 110 to 45 Hz is what makes this short note sound like a drum.
            Note n = Pluck(at + k, 110.0f, 0.1f, 0.3f);
            n.glideTo = 45.0f;
            n.glideTime = 0.09f;
            n.amp = 0.28f;
            n.attack = 0.002f;
            AddNote(buf, n, kWrap);
        }
        // Electric-piano arpeggio in eighths.
        for (int e = 0; e < 8; ++e) {
            // An eighth is half a beat, 0.3 s at 100 bpm, and each note lasts 0.35 s, so
            // neighbours overlap slightly at that tempo. Notes on the beat are a little louder
            // than those between.
            Note n = Pluck(at + 0.5f * beat * e,
                           MidiToHz(static_cast<float>(ChordTone(t.root + 12, chord, t.arp[b % 2][e]))), 0.2f,
                           0.35f);
            n.amp = e % 2 == 0 ? 0.16f : 0.12f;
            n.attack = 0.004f;
            n.release = 0.08f;
            n.fmRatio = 1.0f;
            n.fmIndex = 1.5f;
            n.fmDecay = 0.12f;
            AddNote(buf, n, kWrap);
        }
        // A bell on each half bar.
        for (int h = 0; h < 2; ++h) {
            // Half bars are two beats apart, and the low amp keeps the bell in the background.
            Note n = Pluck(at + 2.0f * beat * h,
                           MidiToHz(static_cast<float>(ChordTone(t.root + 24, chord, t.melody[b % 2][h]))),
                           0.25f, 0.75f);
            n.amp = 0.07f;
            n.release = 0.2f;
            SetPartials(n, {{1, 1, 1}, {2, 0.25f, 0.5f}, {3, 0.08f, 0.3f}});
            AddNote(buf, n, kWrap);
        }
    }
    Synth::Normalize(buf, kMusicPeak);
    return buf;
}

constexpr Track kTracks[SoundBank::kMusicTracks] = {
    // C major, I vi IV V.
    {60, 100.0f, 4, {0, 5, 3, 4}, {{0, 1, 2, 3, 2, 1, 2, 1}, {0, 2, 1, 2, 3, 2, 1, 0}}, {{2, 1}, {1, 3}}},
    // F major, I V vi IV, slower.
    {65, 90.0f, 4, {0, 4, 5, 3}, {{0, 2, 1, 2, 3, 2, 1, 2}, {0, 1, 2, 1, 3, 1, 2, 1}}, {{1, 2}, {3, 1}}},
    // D major, I IV vi V I IV V I, brisker.
    {62,
     120.0f,
     8,
     {0, 3, 5, 4, 0, 3, 4, 0},
     {{0, 1, 2, 1, 3, 1, 2, 1}, {0, 2, 3, 2, 1, 2, 0, 2}},
     {{2, 3}, {1, 0}}},
};

// Order matters: the constructor and NameOf index this table by the value of Sound, so a new sound
// needs its name at the same position.
constexpr const char* kNames[SoundBank::kCount] = {
    "product_pickup", "product_putdown", "money_pickup_0", "money_pickup_1", "money_pickup_2",
    "money_pickup_3", "zone_bought",     "sale",           "car_arrive",     "car_leave",
    "upgrade",        "button_click",    "warning",        "thief_alarm",    "thief_caught",
    "music_map_0",    "music_map_1",     "music_map_2"};

std::vector<float> Synthesise(Sound s) {
    switch (s) {
        case Sound::ProductPickUp:
            return ProductPickUp();
        case Sound::ProductPutDown:
            return ProductPutDown();
        case Sound::MoneyPickUp0:
        case Sound::MoneyPickUp1:
        case Sound::MoneyPickUp2:
        case Sound::MoneyPickUp3:
            // The variant is the distance from MoneyPickUp0, so the four money values must stay
            // consecutive in the enum. The music values below rely on the same rule.
            return MoneyPickUp(static_cast<int>(s) - static_cast<int>(Sound::MoneyPickUp0));
        case Sound::ZoneBought:
            return ZoneBought();
        case Sound::Sale:
            return Sale();
        case Sound::CarArrive:
            return CarArrive();
        case Sound::CarLeave:
            return CarLeave();
        case Sound::Upgrade:
            return Upgrade();
        case Sound::ButtonClick:
            return ButtonClick();
        case Sound::Warning:
            return Warning();
        case Sound::ThiefAlarm:
            return ThiefAlarm();
        case Sound::ThiefCaught:
            return ThiefCaught();
        case Sound::MusicMap0:
        case Sound::MusicMap1:
        case Sound::MusicMap2:
            return Music(kTracks[static_cast<int>(s) - static_cast<int>(Sound::MusicMap0)]);
        case Sound::Count:
            break;
    }
    return {};
}

// Gives a clip's length in frames without making any samples, which is what lets the constructor
// stay quick.
int Frames(Sound s) {
    const float seconds =
        SoundBank::IsMusic(s)
            ? MusicSeconds(kTracks[static_cast<int>(s) - static_cast<int>(Sound::MusicMap0)])
            : EffectSeconds(s);
    return Synth::FramesOf(seconds);
}

}  // namespace

SoundBank::SoundBank() {
    // Synthesis is most of start-up; a clip is made when something first mixes it.
    for (int i = 0; i < kCount; ++i) {
        const Sound sound = static_cast<Sound>(i);
        // The callback captures the enum value and not the bank, so a clip can still make its
        // samples after the bank is gone, as happens with the local bank in AudioManager::Create.
        clips_[i] = AudioClip::CreateLazy(kNames[i], Frames(sound), [sound] { return Synthesise(sound); });
    }
}

const char* SoundBank::NameOf(Sound sound) {
    const int i = static_cast<int>(sound);
    // Values outside the table, Count among them, give an empty string rather than reading past
    // its end.
    return i >= 0 && i < kCount ? kNames[i] : "";
}

AudioClipPtr SoundBank::Find(std::string_view name) const {
    // Compares names one by one and needs no samples, so a lookup does not call for synthesis.
    for (const AudioClipPtr& c : clips_)
        if (c->name() == name) return c;
    return nullptr;
}

std::span<const AudioClipPtr> SoundBank::MoneyPickUps() const {
    // A view into the bank's own array: it is valid only as long as the bank lives, so copy the
    // clips to keep them.
    return std::span<const AudioClipPtr>(clips_).subspan(static_cast<int>(Sound::MoneyPickUp0),
                                                         kMoneyVariants);
}

const AudioClipPtr& SoundBank::MapMusic(int map) const {
    // Map numbers repeat through the tracks. With three tracks map 4 takes track 1; the added
    // kMusicTracks handles negative numbers, so -1 gives track 2 instead of a negative index.
    const int track = ((map % kMusicTracks) + kMusicTracks) % kMusicTracks;
    return clips_[static_cast<int>(Sound::MusicMap0) + track];
}

}  // namespace Engine
