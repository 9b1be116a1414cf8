#pragma once
// Hands source state from the main thread to a renderer (MixEngine) and the playheads back,
// without the renderer ever waiting or allocating.
//
// Both sides meet in one fixed-size shared block guarded by a spinlock. The main thread holds it
// while it writes the sources' commands and reads their statuses (well under a microsecond per
// source); the renderer holds it while it applies the commands to its voices and writes their
// statuses back. The main thread may spin for that long; the renderer only ever try-locks: if the
// main thread holds the lock, the renderer keeps the commands it already has and reports its status
// next time. Serials (see AudioVoice.h) make a skipped exchange harmless.
//
// The renderer reads clips through plain pointers, so the bridge keeps every clip it has handed
// over alive until ReleaseClips(), which a device calls only once its renderer has stopped. The
// game plays a fixed bank of clips, so this costs nothing and the audio thread never frees memory.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"

namespace Engine {

class MixEngine;

class SpinLock {
public:
    bool try_lock() { return !flag_.test_and_set(std::memory_order_acquire); }
    void lock();
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_;
};

class AudioBridge {
public:
    AudioBridge();
    AudioBridge(const AudioBridge&) = delete;
    AudioBridge& operator=(const AudioBridge&) = delete;

    // Main thread: write every live source's commands for the renderer.
    void Publish();
    // Main thread: bring the renderer's last statuses back into the sources.
    void Collect();
    // Main thread, renderer stopped: drop the clips kept alive for it.
    void ReleaseClips();
    int keptClipCount() const { return static_cast<int>(keepAlive_.size()); }

    // Renderer: take the latest commands (if the lock is free and they changed).
    void BeginRender(MixEngine& engine);
    // Renderer: publish where the voices are now (if the lock is free).
    void EndRender(const MixEngine& engine);

private:
    void Retain(const AudioClipPtr& clip);

    SpinLock lock_;
    // Shared, under lock_.
    VoiceCommand sharedCommands_[Audio::kMaxVoices];
    int sharedCommandCount_ = 0;
    uint64_t commandVersion_ = 0;
    VoiceStatus sharedStatus_[Audio::kMaxVoices];
    int sharedStatusCount_ = 0;
    // Main thread only.
    const AudioClip* lastHanded_[Audio::kMaxVoices] = {};
    std::vector<AudioClipPtr> keepAlive_;
    // Renderer only.
    uint64_t appliedVersion_ = 0;
};

}  // namespace Engine
