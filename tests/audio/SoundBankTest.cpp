/*
 * Checks the synthesized clips of the sound bank: that they come out the same each time, report
 * their length in advance, keep to set loudness limits and, for music, loop smoothly. The tests
 * read samples through data() and compare them directly or measure them. Most share one bank,
 * while those about synthesis itself build another, because a clip whose samples were already made
 * would prove nothing there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "audio/SoundBank.h"
#include "platform/audio/AudioTestSupport.h"

using namespace Engine;
using namespace AudioTest;

namespace {
const SoundBank& Bank() {
    static const SoundBank bank;
    return bank;
}
}  // namespace

// Two banks must give equal samples while their clips stay separate objects with their own
// instance IDs.
TEST(SoundBank, SynthesisIsDeterministic) {
    SoundBank again;
    for (int i = 0; i < SoundBank::kCount; ++i) {
        const AudioClip& a = *Bank().all()[i];
        const AudioClip& b = *again.all()[i];
        EXPECT_EQ(a.name(), b.name());
        EXPECT_TRUE(a.data() == b.data()) << a.name();
        EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    }
}

TEST(SoundBank, LengthsAreKnownBeforeSynthesisAndMatchIt) {
    // Clips are made on first mix; their lengths (which game timing reads) must not wait for that.
    SoundBank fresh;
    for (const AudioClipPtr& clip : fresh.all()) {
        // Read before data() is called, as that call is what makes the samples. The length is read
        // once more afterwards to show that synthesis did not change it.
        const int frames = clip->samples();
        EXPECT_GT(frames, 0) << clip->name();
        EXPECT_EQ(static_cast<int>(clip->data().size()), frames) << clip->name();
        EXPECT_EQ(clip->samples(), frames) << clip->name();
    }
}

TEST(SoundBank, EveryClipIsAudibleModerateAndClean) {
    std::set<std::string> names;
    for (int i = 0; i < SoundBank::kCount; ++i) {
        const Sound sound = static_cast<Sound>(i);
        const AudioClip& clip = *Bank().Get(sound);
        const std::vector<float>& s = clip.data();
        ASSERT_FALSE(s.empty()) << clip.name();
        EXPECT_EQ(clip.name(), SoundBank::NameOf(sound));
        EXPECT_EQ(Bank().Find(clip.name()), Bank().Get(sound));
        names.insert(clip.name());
        // Summed in double, because adding hundreds of thousands of small squares in float would
        // lose precision.
        double energy = 0.0;
        for (float x : s) {
            ASSERT_TRUE(std::isfinite(x)) << clip.name();
            energy += double(x) * x;
        }
        const double rms = std::sqrt(energy / s.size());
        const float peak = Peak(s);
        EXPECT_GT(peak, 0.3f) << clip.name();
        EXPECT_LE(peak, 0.55f) << clip.name();
        EXPECT_GT(rms, 0.02) << clip.name();
        // Music is held to a length of 8 to 16 s. Effects must be short and must begin and end
        // near zero, since a jump from or to silence is heard as a click.
        if (SoundBank::IsMusic(sound)) {
            EXPECT_GE(clip.length(), 8.0f) << clip.name();
            EXPECT_LE(clip.length(), 16.0f) << clip.name();
        } else {
            EXPECT_LT(clip.length(), 1.5f) << clip.name();
            EXPECT_LT(std::fabs(s.front()), 1e-3f) << clip.name() << " starts with a click";
            EXPECT_LT(std::fabs(s.back()), 1e-3f) << clip.name() << " ends with a click";
        }
    }
    EXPECT_EQ(names.size(), size_t(SoundBank::kCount));
    EXPECT_EQ(Bank().Find("nope"), nullptr);
}

TEST(SoundBank, MusicLoopsWithoutASeam) {
    std::set<int> lengths;
    for (int map = 0; map < SoundBank::kMusicTracks; ++map) {
        const std::vector<float>& s = Bank().MapMusic(map)->data();
        const size_t n = s.size();
        lengths.insert(int(n));
        // Curvature (second difference) around sample i, reading the clip as a loop. A waveform cut
        // short at the loop point bends sharply there; a seamless one bends no more than anywhere.
        auto bend = [&](size_t i) { return std::fabs(s[(i + 1) % n] - 2.0f * s[i] + s[(i + n - 1) % n]); };
        // The average bend of the whole track is the yardstick, so the limit adapts to how bright
        // the music is. The two samples on either side of the loop point, n - 1 and 0, may bend at
        // most five times as much.
        double meanBend = 0.0;
        for (size_t i = 0; i < n; ++i) meanBend += bend(i);
        meanBend /= double(n);
        EXPECT_LT(std::fabs(s.front() - s.back()), 0.01f) << map;
        EXPECT_LT(bend(n - 1), 5.0 * meanBend) << map;
        EXPECT_LT(bend(0), 5.0 * meanBend) << map;
    }
    EXPECT_EQ(lengths.size(), size_t(SoundBank::kMusicTracks)) << "each map has its own track";
    // Map numbers wrap around in both directions: with three tracks, map 3 gets track 0 and map -1
    // gets track 2. A plain % would give a negative index for -1.
    EXPECT_EQ(Bank().MapMusic(3), Bank().MapMusic(0));
    EXPECT_EQ(Bank().MapMusic(-1), Bank().MapMusic(2));
    EXPECT_EQ(Bank().MoneyPickUps().size(), size_t(SoundBank::kMoneyVariants));
    EXPECT_EQ(Bank().MoneyPickUps()[0], Bank().Get(Sound::MoneyPickUp0));
}
