// Sources as the headless device moves them: frame by frame, with one-shots ending on schedule.
#include <gtest/gtest.h>

#include <memory>

#include "AudioTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"

using namespace Engine;
using namespace AudioTest;

namespace {
constexpr float kFrame = 1.0f / 60.0f;  // 800 samples
// Kept as an integer so playhead positions can be compared exactly, without rounding.
constexpr int kFrameSamples = kRate / 60;

// Opens a headless device for each test. Sources are never handed to it explicitly, yet advancing
// it moves whichever are playing.
class HeadlessSource : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Open()); }
    // Frames until the source stops; -1 if it still plays after `limit`.
    int FramesUntilStopped(AudioSource& s, int limit) {
        // Counts from 1, so the result is the number of frames advanced, including the one on
        // which the source stopped.
        for (int f = 1; f <= limit; ++f) {
            device.Advance(kFrame);
            if (!s.isPlaying()) return f;
        }
        return -1;
    }
    HeadlessAudioDevice device;
};
}  // namespace

TEST_F(HeadlessSource, OneShotStopsOnTheFrameItsClipEnds) {
    struct Case {
        int samples;
        // The sample count divided by 800, rounded up: 4800 samples end on frame 6, and one more
        // sample needs a seventh.
        int frames;
    } cases[] = {{12000, 15}, {14400, 18}, {4801, 7}, {4800, 6}, {800, 1}, {1, 1}};
    for (const Case& c : cases) {
        AudioSource s;
        s.SetClip(Constant(c.samples, 0.1f));
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(FramesUntilStopped(s, 100), c.frames) << c.samples;
        // Finishing rewinds the playhead, so the time reads 0 and not the clip's length.
        EXPECT_EQ(s.time(), 0.0f);
        device.Advance(kFrame);
        EXPECT_FALSE(s.isPlaying()) << "a finished clip stays finished";
    }
}

TEST_F(HeadlessSource, TimeFollowsFramesAndRenderedSamplesAlike) {
    AudioSource s;
    s.SetClip(Constant(kRate, 0.1f));
    s.Play();
    for (int f = 1; f <= 10; ++f) {
        device.Advance(kFrame);
        EXPECT_EQ(s.timeSamples(), f * kFrameSamples);
    }
    // Pulling samples as a sound card would moves the same playhead.
    std::vector<float> out(2 * kRate);
    // The count is in sample frames, not floats: 1000 stereo frames move the playhead by 1000 and
    // fill 2000 floats.
    device.Render(out.data(), 1000, 2);
    EXPECT_EQ(s.timeSamples(), 10 * kFrameSamples + 1000);
    // The playhead is at 9000 of 48000, so 38999 are rendered and one is left. The source must
    // play until that last one has been taken.
    device.Render(out.data(), kRate - s.timeSamples() - 1, 1);
    EXPECT_TRUE(s.isPlaying());
    device.Render(out.data(), 1, 1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(HeadlessSource, LoopingSourceNeverFinishes) {
    AudioSource s;
    s.SetClip(Constant(1000, 0.1f));
    s.loop = true;
    s.Play();
    // 120 frames are 96000 samples, exactly 96 passes of the clip, so the playhead is back at 0.
    EXPECT_EQ(FramesUntilStopped(s, 120), -1);
    EXPECT_EQ(s.timeSamples(), (120 * kFrameSamples) % 1000);
    // Turning the loop off lets it run out at the end of the current pass.
    s.loop = false;
    // From 0, the 1000 samples left need two frames of 800.
    EXPECT_EQ(FramesUntilStopped(s, 10), 2);
}

TEST_F(HeadlessSource, PauseHoldsThePositionAndUnPauseResumesIt) {
    AudioSource s;
    s.SetClip(Constant(kRate, 0.1f));
    s.Play();
    for (int f = 0; f < 30; ++f) device.Advance(kFrame);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // A full second passes while paused, longer than the half second left, so a running playhead
    // would have finished.
    for (int f = 0; f < 60; ++f) device.Advance(kFrame);
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    for (int f = 0; f < 15; ++f) device.Advance(kFrame);
    EXPECT_FLOAT_EQ(s.time(), 0.75f);
    // A quarter of a second is left, which is 12000 samples or 15 frames.
    EXPECT_EQ(FramesUntilStopped(s, 100), 15);
}

TEST_F(HeadlessSource, PlayStopAndSeekMoveThePlayhead) {
    AudioSource s;
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "no clip, nothing to play";
    s.SetClip(Constant(kRate, 0.1f));
    // Setting the time on a stopped source is remembered, so the next Play starts at sample 12000.
    s.SetTime(0.25f);
    s.Play();  // stopped: starts where it was set
    device.Advance(kFrame);
    EXPECT_EQ(s.timeSamples(), kRate / 4 + kFrameSamples);
    s.Play();  // playing: restarts
    // The restart shows at once, before the device advances again.
    EXPECT_EQ(s.timeSamples(), 0);
    device.Advance(kFrame);
    EXPECT_EQ(s.timeSamples(), kFrameSamples);
    s.SetTime(0.5f);  // seek while playing
    device.Advance(kFrame);
    EXPECT_EQ(s.timeSamples(), kRate / 2 + kFrameSamples);
    s.Stop();
    device.Advance(kFrame);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    s.SetTime(5.0f);  // clamped into the clip
    // The limit is the last sample, 47999, not the length, so the position always lies inside the
    // clip.
    EXPECT_EQ(s.timeSamples(), kRate - 1);
}

TEST_F(HeadlessSource, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    AudioSource s;
    // No clip is set, yet the source counts as playing until the one-shot's 1600 samples, two
    // frames, are over.
    s.PlayOneShot(Constant(1600, 0.1f));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(FramesUntilStopped(s, 10), 2);

    s.SetClip(Constant(1000, 0.1f));
    s.loop = true;
    s.Play();
    s.PlayOneShot(Constant(1600, 0.1f));
    device.Advance(kFrame);
    device.Advance(kFrame);
    EXPECT_TRUE(s.isPlaying()) << "the loop still plays";
    // 1600 samples into a 1000-sample loop is position 600, the same as without the one-shot.
    EXPECT_EQ(s.timeSamples(), (2 * kFrameSamples) % 1000) << "one-shots leave the clip's time alone";
    s.PlayOneShot(Constant(kRate, 0.1f));
    s.Stop();
    EXPECT_FALSE(s.isPlaying()) << "Stop ends one-shots too";
}

TEST_F(HeadlessSource, ClipIdentityIsPerClip) {
    AudioClipPtr a = Constant(10, 0.1f), b = Constant(10, 0.1f);
    // Equal length and content do not make two clips the same; each has its own id, and the source
    // reports that of the clip it was given.
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    AudioSource s;
    s.SetClip(a);
    EXPECT_EQ(s.clip()->GetInstanceID(), a->GetInstanceID());
    EXPECT_FLOAT_EQ(Constant(kRate / 2, 0)->length(), 0.5f);
}
