// The main-thread / renderer hand-over and the choice of device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "AudioTestSupport.h"
#include "platform/audio/AudioBridge.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/MixEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace Engine;
using namespace AudioTest;

namespace {
class FailingDevice final : public AudioDevice {
public:
    const char* name() const override { return "broken"; }
    bool Open() override {
        lastError_ = "no sound card";
        return false;
    }
    void Close() override {}
    bool isOpen() const override { return false; }
    bool producesOutput() const override { return false; }
    void Advance(float) override {}
};
}  // namespace

TEST(AudioDevice, FallsBackToHeadlessWhenTheOutputWillNotOpen) {
    for (bool preferred : {true, false}) {
        auto device = OpenAudioDevice(preferred ? std::make_unique<FailingDevice>() : nullptr);
        ASSERT_NE(device, nullptr);
        EXPECT_STREQ(device->name(), "headless");
        EXPECT_TRUE(device->isOpen());
        // It really drives sources.
        AudioSource s;
        s.SetClip(Constant(800, 0.1f));
        s.Play();
        device->Advance(1.0f / 60.0f);
        EXPECT_FALSE(s.isPlaying());
    }
}

// A renderer on its own thread, as in the SDL callback, while the main thread keeps starting
// sources with clips only they hold and destroying them. Under AddressSanitizer this fails if the
// renderer ever reads a clip that was freed; the playheads must still come back.
// Unlike a sound card this renderer is not paced: in an optimised build it mixes minutes of sound
// while the main thread runs its frames, so a plain 10 s clip would run out and rewind to 0 before
// it is checked. The long-lived source loops instead; its length is not a whole number of blocks,
// so a report almost never lands exactly on the loop point.
TEST(AudioDevice, RendererThreadNeverOutlivesItsClips) {
    AudioBridge bridge;
    MixEngine engine;
    std::atomic<bool> stop{false};
    std::atomic<int> callbacks{0};
    float worst = 0.0f;
    std::thread renderer([&] {
        float out[2 * 256];
        while (!stop.load()) {
            bridge.BeginRender(engine);
            engine.Mix(out, 256, 2);
            bridge.EndRender(engine);
            for (float x : out) worst = std::max(worst, std::fabs(x));
            callbacks.fetch_add(1);
        }
    });
    AudioSource longLived;
    longLived.SetClip(Constant(kRate * 10 + 1, 0.2f));
    longLived.loop = true;
    longLived.Play();
    for (int frame = 0; frame < 200; ++frame) {
        {
            AudioSource brief;
            brief.SetClip(Square(500 + frame, 7));
            brief.Play();
            brief.PlayOneShot(Constant(300, 0.5f));
            bridge.Collect();
            bridge.Publish();
        }
        bridge.Collect();
        bridge.Publish();
        std::this_thread::yield();
    }
    // Wait until the renderer has moved the long-lived source on; the deadline only bounds a
    // failure on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (longLived.timeSamples() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        bridge.Collect();
    }
    stop.store(true);
    renderer.join();
    bridge.ReleaseClips();
    EXPECT_GT(callbacks.load(), 0);
    EXPECT_TRUE(longLived.isPlaying());
    EXPECT_GT(longLived.timeSamples(), 0);
    EXPECT_LE(worst, 1.0f);
}

// The run's output, as the app opens it: the engine's frame hook moves it on by each frame's
// unscaled time (so a paused game still hears its sounds end), and the quit path closes it.
class AudioOutputTest : public TestSupport::EngineTest {};

TEST_F(AudioOutputTest, TheFrameHookAdvancesTheRunsOutputUntilQuit) {
    AudioDevice& device = AudioOutput::Open(std::make_unique<FailingDevice>());
    EXPECT_STREQ(device.name(), "headless");
    EXPECT_EQ(AudioOutput::Device(), &device);
    AudioSourceComponent* source = GameObject::Create("speaker")->AddComponent<AudioSourceComponent>();
    source->SetClip(Constant(kRate / 10, 0.1f));  // 0.1 s
    source->Play();
    Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 5.0f / 60.0f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(source->isPlaying());

    // Deactivating the object silences its source.
    source->Play();
    Frame();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());

    Runtime::Get().Quit();
    EXPECT_EQ(AudioOutput::Device(), nullptr);
    Frame();  // nothing left to advance, nothing fails
}
