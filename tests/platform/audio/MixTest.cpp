// What the renderer puts out: mixer gains, the limiter, loop seams, safe teardown and no allocation.
#include <gtest/gtest.h>

#include <memory>

#include "AllocationCounter.h"
#include "AudioTestSupport.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/MixEngine.h"

using namespace Engine;
using namespace AudioTest;

namespace {
// Tests pull audio by calling Render themselves, so the sound advances by exactly the frames they
// ask for.
class Mix : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Open()); }
    std::vector<float> Render(int frames, int channels = 1) {
        // The -7 fill lies far outside the range the tests expect, so a sample the renderer left
        // unwritten would fail a check instead of passing as silence.
        std::vector<float> out(static_cast<size_t>(frames) * channels, -7.0f);
        device.Render(out.data(), frames, channels);
        return out;
    }
    HeadlessAudioDevice device;
    std::unique_ptr<AudioMixer> mixer = AudioMixer::CreateMain();
};
}  // namespace

// Gains in dB add along the group path and then scale the volume: -6 and -6 with volume 0.5 give
// 10^(-12/20) * 0.5 = 0.125594. The table also pins the edges: volume 2 counts as 1, and a source
// without a group ignores the mixer. At -80 dB plain conversion would leave 0.00005, more than the
// tolerance, so that setting has to mute.
TEST_F(Mix, SourceHeardAtVolumeTimesGroupGains) {
    struct Case {
        float masterDb, musicDb, sfxDb;
        const char* group;  // nullptr: no group
        float volume, gain;
    } cases[] = {
        {0, 0, 0, "SFX", 1.0f, 1.0f},          {-6, 0, 0, "SFX", 1.0f, 0.501187f},
        {0, 0, -20, "SFX", 1.0f, 0.1f},        {0, 0, -20, "Music", 1.0f, 1.0f},
        {-6, -6, 0, "Music", 0.5f, 0.125594f}, {-80, 0, 0, "Music", 1.0f, 0.0f},
        {0, -120, 0, "Music", 1.0f, 0.0f},     {0, 0, 0, "Master", 2.0f, 1.0f},
        {-80, -80, -80, nullptr, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        mixer->SetFloat("MasterVolume", c.masterDb);
        mixer->SetFloat("MusicVolume", c.musicDb);
        mixer->SetFloat("SfxVolume", c.sfxDb);
        AudioSource s;
        s.SetClip(Constant(kRate, 0.5f));
        s.volume = c.volume;
        s.outputAudioMixerGroup = c.group ? mixer->FindFirstMatchingGroup(c.group) : nullptr;
        s.Play();
        // One block is enough for that fade, so the 600 frames checked next hold the new source
        // alone.
        Render(MixEngine::kBlockFrames);  // the previous case's source fades out here
        std::vector<float> out = Render(600, 2);
        for (float x : out) ASSERT_NEAR(x, 0.5f * c.gain, 1e-5f) << c.group << " " << c.masterDb;
    }
}

// All 32 waves are +1 for the first 20 frames, so the unlimited sum there would be 32. The upper
// bound checks the ceiling, the lower one that the limiter doesn't simply silence the mix.
TEST_F(Mix, LimiterKeepsManyLoudSourcesBelowFullScale) {
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < 32; ++i) {
        auto s = std::make_unique<AudioSource>();
        s->SetClip(Square(kRate, 20 + i));  // in phase at first, drifting apart later
        s->loop = true;
        s->outputAudioMixerGroup = mixer->FindFirstMatchingGroup("SFX");
        s->Play();
        sources.push_back(std::move(s));
    }
    float peak = 0.0f;
    // 50 blocks of 1024 frames let the different half periods drift, so the limiter meets changing
    // sums and not just the aligned start.
    for (int block = 0; block < 50; ++block) peak = std::max(peak, Peak(Render(1024, 2)));
    EXPECT_LE(peak, MixEngine::kLimitThreshold);
    EXPECT_GT(peak, 0.8f) << "limited, not muted";
}

// The sum swings between 0.8 and -0.2. Both sources are started before the first Render, so frame
// i of the output is frame i of both clips.
TEST_F(Mix, LimiterLeavesModerateLevelsUntouched) {
    AudioSource a, b;
    a.SetClip(Square(kRate, 37));
    b.SetClip(Constant(kRate, 0.3f));
    a.volume = 0.5f;
    a.Play();
    b.Play();
    std::vector<float> out = Render(4096);
    for (int i = 0; i < 4096; ++i) ASSERT_FLOAT_EQ(out[i], 0.3f + ((i / 37) % 2 ? -0.5f : 0.5f)) << i;
}

TEST_F(Mix, LoopWrapsToTheClipStartWithoutAGap) {
    std::vector<float> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[i] = 0.8f * i / 1000.0f;
    AudioSource s;
    s.SetClip(AudioClip::Create("ramp", ramp));
    s.loop = true;
    s.Play();
    // Moves the play position to frame 300, so the next call has to carry on from there, even with
    // another channel count.
    std::vector<float> out = Render(300);
    std::vector<float> more = Render(2500, 2);
    for (int i = 0; i < 2500; ++i) {
        // Output frame 700 is the first after a seam, (300 + 700) % 1000 = 0, and frame 1700 is
        // the second. Exact equality rules out a gap, a repeated frame or blending at the wrap.
        ASSERT_EQ(more[2 * i], ramp[(300 + i) % 1000]) << i;
        ASSERT_EQ(more[2 * i + 1], more[2 * i]);
    }
}

TEST_F(Mix, StoppingFadesOutWithinOneBlock) {
    AudioSource s;
    s.SetClip(Constant(kRate, 0.5f));
    s.Play();
    Render(1000);
    s.Stop();
    std::vector<float> out = Render(2 * MixEngine::kBlockFrames);
    for (int i = 1; i < MixEngine::kBlockFrames; ++i) {
        // A hard cut would drop by 0.5 in one sample. The fade must fall at each sample, by less
        // than 0.01, and reach exact silence by the second block.
        ASSERT_LT(out[i], out[i - 1]) << i;
        ASSERT_LT(out[i - 1] - out[i], 0.01f) << "no step";
    }
    for (int i = MixEngine::kBlockFrames; i < 2 * MixEngine::kBlockFrames; ++i) ASSERT_EQ(out[i], 0.0f);
}

TEST_F(Mix, DestroyedSourceWithTheLastReferenceToItsClipFadesSafely) {
    {
        // The clip is handed over as a temporary, so the test keeps no reference of its own that
        // could hide a lifetime error.
        auto s = std::make_unique<AudioSource>();
        s->SetClip(Constant(kRate, 0.5f));
        s->Play();
        Render(100);
    }  // source and clip gone on the main thread; the renderer still had the voice
    std::vector<float> out = Render(2 * MixEngine::kBlockFrames);
    // Near 0.5 at first means the voice was still sounding after its source was destroyed; the
    // last sample shows that it ended.
    EXPECT_GT(out[0], 0.4f);
    EXPECT_EQ(out.back(), 0.0f);
}

// Mixes looped and one-shot sources over two groups, then restarts them, overlaps one-shots and
// moves a gain while allocations are counted.
TEST_F(Mix, SteadyStateAllocatesNothing) {
    std::vector<AudioClipPtr> clips = {Square(3000, 25), Constant(kRate, 0.2f), Square(700, 11)};
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < 32; ++i) {
        auto s = std::make_unique<AudioSource>();
        s->SetClip(clips[i % clips.size()]);
        s->loop = i % 2 == 0;
        s->outputAudioMixerGroup = mixer->FindFirstMatchingGroup(i % 3 ? "SFX" : "Music");
        s->Play();
        sources.push_back(std::move(s));
    }
    // Allocated once, outside the counted scope, because the Render helper would create a new
    // vector per call.
    std::vector<float> out(2 * 1024);
    for (int i = 0; i < 5; ++i) device.Render(out.data(), 1024, 2);  // first sight of each clip

    // Counting starts after the setup and the warm-up renders, so what those allocate doesn't
    // matter. Anything added to the loop below must itself be free of allocations.
    AllocationScope scope;
    for (int i = 0; i < 200; ++i) {
        AudioSource& s = *sources[i % sources.size()];
        if (i % 7 == 0) s.Play();
        if (i % 11 == 0) s.PlayOneShot(clips[i % clips.size()], 0.5f);
        if (i % 13 == 0) mixer->SetFloat("SfxVolume", -3.0f * (i % 5));
        device.Render(out.data(), 1024, 2);
        device.Advance(1.0f / 60.0f);
    }
    EXPECT_EQ(scope.count(), 0);
}
