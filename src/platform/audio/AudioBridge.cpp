/*
 * Passes voice commands to a renderer and playheads back through arrays guarded by one spinlock. A
 * source's slot number fixes its run of entries in both arrays, so Publish, Collect and the
 * renderer agree on places without sending a map. A version number tells BeginRender whether there
 * is anything new to apply.
 */
#include "platform/audio/AudioBridge.h"

#include <algorithm>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/MixEngine.h"

namespace Engine {

void SpinLock::lock() {
    // Between attempts it waits on plain reads, which disturb the holder's cache line less than
    // repeated exchanges, and yields so the holder can run.
    while (flag_.test_and_set(std::memory_order_acquire)) {
        while (flag_.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
}

AudioBridge::AudioBridge() {
    // Room for a whole sound bank, so steady play never grows the list.
    keepAlive_.reserve(64);
}

void AudioBridge::Retain(const AudioClipPtr& clip) {
    for (const AudioClipPtr& kept : keepAlive_)
        if (kept.get() == clip.get()) return;
    keepAlive_.push_back(clip);
}

void AudioBridge::Publish() {
    constexpr int V = Audio::kVoicesPerSource;
    const int sources = AudioSource::SlotHighWater();
    const AudioClipPtr* owners[V];
    // Written straight into the shared block: the renderer only try-locks, so holding the lock for
    // this loop (well under a microsecond per source) can at worst delay it by one callback.
    lock_.lock();
    for (int s = 0; s < sources; ++s) {
        VoiceCommand* cmd = sharedCommands_ + s * V;
        const AudioSource* source = AudioSource::AtSlot(s);
        if (!source) {
            // Blank commands replace those of a source that has gone, so the renderer does not go
            // on with them.
            std::fill(cmd, cmd + V, VoiceCommand{});
            continue;
        }
        source->WriteCommands(cmd, owners);
        for (int k = 0; k < V; ++k) {
            const AudioClip* clip = cmd[k].clip;
            // Searching the kept list is needed only when a voice's clip changes. Retaining
            // happens before the unlock, so the renderer never sees a pointer to a clip not yet
            // kept.
            if (clip && clip != lastHanded_[s * V + k]) Retain(*owners[k]);
            lastHanded_[s * V + k] = clip;
        }
    }
    sharedCommandCount_ = sources * V;
    ++commandVersion_;
    lock_.unlock();
}

void AudioBridge::Collect() {
    constexpr int V = Audio::kVoicesPerSource;
    lock_.lock();
    // The renderer may have reported fewer voices than there are slots now; newer sources wait for
    // a later status. Before the first EndRender the count is 0 and nothing is read.
    const int sources = std::min(AudioSource::SlotHighWater(), sharedStatusCount_ / V);
    for (int s = 0; s < sources; ++s)
        if (AudioSource* source = AudioSource::AtSlot(s)) source->ReadStatus(sharedStatus_ + s * V);
    lock_.unlock();
}

void AudioBridge::ReleaseClips() {
    keepAlive_.clear();
    // Must go together with the list: a pointer left here would make Publish skip Retain for a
    // clip no longer kept alive.
    std::fill(std::begin(lastHanded_), std::end(lastHanded_), nullptr);
}

void AudioBridge::BeginRender(MixEngine& engine) {
    if (!lock_.try_lock()) return;
    if (appliedVersion_ != commandVersion_) {
        engine.Apply(sharedCommands_, sharedCommandCount_);
        // When the lock is missed this stays behind, so a later callback still picks up the newest
        // commands.
        appliedVersion_ = commandVersion_;
    }
    lock_.unlock();
}

void AudioBridge::EndRender(const MixEngine& engine) {
    if (!lock_.try_lock()) return;
    sharedStatusCount_ = std::min(engine.voiceCount(), Audio::kMaxVoices);
    engine.ReadStatus(sharedStatus_, sharedStatusCount_);
    lock_.unlock();
}

}  // namespace Engine
