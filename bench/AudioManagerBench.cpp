// The audio manager under a steady stream of effects, as a busy mart makes them: three one-shots a
// frame (a coin pickup tick) over the music, on the headless device. Reports the cost of a frame
// and the heap allocations per frame once the free queue has grown to the stream.
// Replacing the global allocation functions trips a false positive in GCC 12.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "audio/AudioManager.h"
#include "platform/EngineSystems.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace {
using namespace Engine;

AudioClipPtr Tone(float seconds) {
    return AudioClip::Create(
        "tone", std::vector<float>(static_cast<size_t>(seconds * AudioSettings::kSampleRate), 0.1f));
}

void BM_EffectStream(benchmark::State& state) {
    ResetEngineSystems();
    Runtime& rt = Runtime::Get();
    rt.Reset();
    InstallEngineSystems();
    AudioOutput::Open(nullptr);
    auto* go = GameObject::Create("AudioManager", nullptr, false);
    auto* manager = go->AddComponent<AudioManager>();
    manager->mainMixer = AudioMixer::CreateMain();
    manager->audioItemTemplate = AudioItem::DefaultTemplate();
    manager->defaultAudioItemAmout = 8;
    go->SetActive(true);
    const std::vector<AudioClipPtr> coins = {Tone(0.18f), Tone(0.2f), Tone(0.22f)};
    manager->ChangeBGMusic(Tone(10.0f));
    constexpr float dt = 1.0f / 60.0f;
    double real = 0;
    auto frame = [&] {
        for (const AudioClipPtr& c : coins) manager->PlaySFX(c);
        real += dt;
        rt.Tick(dt, real);
    };
    // Let the free queue grow to what the stream needs.
    for (int i = 0; i < 120; ++i) frame();
    const uint64_t before = BenchAllocations::Count();
    for (auto _ : state) frame();
    const uint64_t made = BenchAllocations::Count() - before;
    state.counters["allocsPerFrame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    std::vector<AudioItem*> players;
    go->GetComponentsInChildren<AudioItem>(players, true);
    state.counters["players"] = static_cast<double>(players.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(coins.size()));
    ResetEngineSystems();
    rt.Reset();
}
BENCHMARK(BM_EffectStream);
}  // namespace
