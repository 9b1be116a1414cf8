// Audio costs: one sound-card buffer of 1024 frames with 32 sources (the full exchange and mix the
// SDL callback and main thread do), a headless frame, and synthesising the whole sound bank.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/SoundBank.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"

using namespace Engine;

namespace {
// Members are destroyed in reverse order, so the sources go first, then the device, then the mixer
// whose groups the sources were routed to. The bank is static and shared by every Scene, so its
// synthesis stays outside the timed loops.
struct Scene {
    explicit Scene(int count) {
        device.Open();
        for (int i = 0; i < count; ++i) {
            auto s = std::make_unique<AudioSource>();
            s->SetClip(bank.all()[i % SoundBank::kCount]);
            // Looping keeps a source from running out of clip, so the load stays the same however
            // many buffers are rendered.
            s->loop = true;
            s->volume = 0.7f;
            // One source in four is music: with 32 sources, i = 0, 4, ... 28 puts 8 on Music and
            // 24 on SFX.
            s->outputAudioMixerGroup = mixer->FindFirstMatchingGroup(i % 4 ? "SFX" : "Music");
            s->Play();
            sources.push_back(std::move(s));
        }
    }
    static inline const SoundBank bank;
    std::unique_ptr<AudioMixer> mixer = AudioMixer::CreateMain();
    HeadlessAudioDevice device;
    std::vector<std::unique_ptr<AudioSource>> sources;
};
}  // namespace

static void BM_Mix1024Frames(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        scene.device.Render(out.data(), 1024, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Mix1024Frames)->Arg(1)->Arg(32)->Arg(128);

static void BM_HeadlessFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.device.Advance(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrame)->Arg(8)->Arg(32);

static void BM_SynthesiseSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        // Built anew in each iteration, unlike the bank in Scene, so construction and destruction
        // are both timed.
        SoundBank bank;
        benchmark::DoNotOptimize(bank.all().data());
    }
}
BENCHMARK(BM_SynthesiseSoundBank)->Unit(benchmark::kMillisecond);
