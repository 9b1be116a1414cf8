#pragma once
// A sound player on the main thread: a clip with play, stop, pause, loop, volume, a playback
// position and a mixer group, plus fire-and-forget one-shots. It is the engine half of the scene's
// audio source component.
//
// The source only records what should sound; the open AudioDevice carries that to its renderer
// once a frame (AudioDevice::Advance) and brings the playhead back. So `time` moves in frame
// steps, and a clip that runs out is noticed at the next Advance: from then on isPlaying() is
// false and time() is 0. Play() takes effect at once on the main-thread view: isPlaying() is true
// straight after it.
//
// Every live source takes one of Audio::kMaxSources slots, which is how devices find it without
// any registration by the caller. Main thread only; not copyable (the slot refers to it).
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"

namespace Engine {

class AudioMixerGroup;

class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Read by the device each frame; changes need no call.
    bool loop = false;
    // 0 to 1 (clamped when used).
    float volume = 1.0f;
    // nullptr plays straight to the output, unaffected by any mixer.
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    const AudioClipPtr& clip() const { return clip_; }
    // Stops the clip (not the one-shots) and rewinds; the next Play() starts the new clip.
    void SetClip(AudioClipPtr clip);

    // Starts the clip: from the beginning when it was playing or paused, from time() when it was
    // stopped (0 unless SetTime moved it). Without a clip nothing happens.
    void Play();
    // Stops the clip and every one-shot, rewinds to 0 and clears a pause.
    void Stop();
    // Holds the clip and the one-shots where they are; isPlaying() reads false meanwhile.
    void Pause();
    void UnPause();
    // Plays clip once over whatever this source plays, at volume x volumeScale, without touching
    // clip(), loop or time(). Up to Audio::kMaxOneShotsPerSource at a time; another replaces the
    // oldest. Stop and Pause apply to one-shots too.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (not paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position of the clip in seconds, and in samples.
    float time() const;
    int64_t timeSamples() const { return position_; }
    // Moves the playhead (clamped into the clip); while stopped it sets where Play() starts.
    void SetTime(float seconds);

    // --- For devices (AudioBridge). ---
    int slot() const { return slot_; }
    static AudioSource* AtSlot(int slot);
    // One past the highest slot in use.
    static int SlotHighWater();
    // Fills this source's Audio::kVoicesPerSource commands and the clips that keep them alive.
    void WriteCommands(VoiceCommand* commands, const AudioClipPtr** clips) const;
    // Takes the renderer's word on this source's voices.
    void ReadStatus(const VoiceStatus* status);

private:
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        uint64_t serial = 0;
        bool active = false;
    };
    float OutputGain() const;

    AudioClipPtr clip_;
    bool playing_ = false;
    bool paused_ = false;
    int64_t position_ = 0;
    int64_t startFrame_ = 0;
    uint64_t serial_ = 0;
    OneShot oneShots_[Audio::kMaxOneShotsPerSource];
    int slot_ = -1;
};

}  // namespace Engine
