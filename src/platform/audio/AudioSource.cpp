/*
 * Records on the main thread what each source should sound and trades it with a device as arrays
 * of voice entries. Calls that move a playhead take a new serial from one counter shared by all
 * sources, so a number is never handed out twice. WriteCommands turns the current state into
 * entries for the clip and the one-shots, and ReadStatus takes back positions and ends only where
 * the serial still matches. The slot table lets a device reach sources by index.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace Engine {

namespace {
// Main thread only, so plain statics do.
AudioSource* slots[Audio::kMaxSources] = {};
int slotHighWater = 0;
uint64_t lastSerial = 0;

uint64_t NextSerial() {
    return ++lastSerial;
}

int TakeSlot(AudioSource* source) {
    for (int i = 0; i < Audio::kMaxSources; ++i) {
        if (!slots[i]) {
            slots[i] = source;
            slotHighWater = std::max(slotHighWater, i + 1);
            return i;
        }
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warn("Audio: more than {} audio sources; the extra ones stay silent", Audio::kMaxSources);
    }
    return -1;
}

// Lowers the mark past every empty slot at the top, not just this one: with slots 0, 1 and 5
// taken, freeing 5 moves it from 6 to 2.
void FreeSlot(int slot) {
    if (slot < 0) return;
    slots[slot] = nullptr;
    while (slotHighWater > 0 && !slots[slotHighWater - 1]) --slotHighWater;
}
}  // namespace

AudioSource::AudioSource() : serial_(NextSerial()), slot_(TakeSlot(this)) {}

AudioSource::~AudioSource() {
    FreeSlot(slot_);
}

AudioSource* AudioSource::AtSlot(int slot) {
    return slot >= 0 && slot < Audio::kMaxSources ? slots[slot] : nullptr;
}

int AudioSource::SlotHighWater() {
    return slotHighWater;
}

namespace {
// A device that sounds gets the samples made here, on the game thread, and not in its mixer.
void PrepareForOutput(const AudioClip& clip) {
    if (const AudioDevice* device = AudioOutput::Device(); device && device->producesOutput()) clip.Prepare();
}
}  // namespace

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    playing_ = false;
    position_ = startFrame_ = 0;
    serial_ = NextSerial();
}

void AudioSource::Play() {
    if (!clip_ || slot_ < 0) return;
    PrepareForOutput(*clip_);
    // playing_ stays true through a pause, so a paused clip restarts from 0 as well.
    const int64_t start = playing_ ? 0 : position_;
    serial_ = NextSerial();
    position_ = startFrame_ = start;
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    position_ = startFrame_ = 0;
    serial_ = NextSerial();
    for (OneShot& o : oneShots_) {
        o.active = false;
        o.clip.reset();
    }
}

void AudioSource::Pause() {
    // The check keeps a silent source from being marked paused; PlayOneShot does not clear that
    // mark, so later one-shots would be held.
    if (isPlaying()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || slot_ < 0) return;
    PrepareForOutput(*clip);
    // A free voice, else the one started longest ago.
    OneShot* target = &oneShots_[0];
    for (OneShot& o : oneShots_) {
        if (!o.active) {
            target = &o;
            break;
        }
        // Serials only grow, so the smallest is the oldest: with 7, 9 and 8 all active, 7 is
        // replaced.
        if (o.serial < target->serial) target = &o;
    }
    *target = OneShot{std::move(clip), volumeScale, NextSerial(), true};
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (playing_) return true;
    return std::any_of(std::begin(oneShots_), std::end(oneShots_), [](const OneShot& o) { return o.active; });
}

float AudioSource::time() const {
    return static_cast<float>(static_cast<double>(position_) / AudioSettings::kSampleRate);
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || clip_->samples() == 0) return;
    const double frames =
        std::isfinite(seconds) ? std::round(static_cast<double>(seconds) * AudioSettings::kSampleRate) : 0.0;
    // The last valid frame is samples - 1, so in a clip of 1000 samples a seek past the end lands
    // on 999. The early return for an empty clip keeps the upper bound from falling below 0.
    position_ = startFrame_ = static_cast<int64_t>(std::clamp(frames, 0.0, clip_->samples() - 1.0));
    serial_ = NextSerial();
}

float AudioSource::OutputGain() const {
    float gain = Mathf::Clamp01(volume);
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveGain();
    return gain;
}

void AudioSource::WriteCommands(VoiceCommand* commands, const AudioClipPtr** clips) const {
    const float gain = OutputGain();
    auto stateOf = [this](bool on) {
        return !on ? VoiceState::Stopped : paused_ ? VoiceState::Paused : VoiceState::Playing;
    };
    commands[0] = VoiceCommand{clip_.get(), serial_, startFrame_, gain, loop, stateOf(playing_)};
    clips[0] = &clip_;
    for (int k = 0; k < Audio::kMaxOneShotsPerSource; ++k) {
        const OneShot& o = oneShots_[k];
        // Only negative scales are cut; a scale above 1 may lift a one-shot over the source's
        // volume, as 0.5 x 2 gives 1.0.
        commands[k + 1] = VoiceCommand{
            o.clip.get(), o.serial, 0, gain * std::max(o.volumeScale, 0.0f), false, stateOf(o.active)};
        clips[k + 1] = &o.clip;
    }
}

void AudioSource::ReadStatus(const VoiceStatus* status) {
    // After a seek or restart, a status for the earlier serial would drag the playhead back to
    // where it was.
    if (status[0].serial == serial_) {
        position_ = status[0].position;
        if (status[0].ended) playing_ = false;
    }
    for (int k = 0; k < Audio::kMaxOneShotsPerSource; ++k) {
        OneShot& o = oneShots_[k];
        if (o.active && status[k + 1].serial == o.serial && status[k + 1].ended) {
            o.active = false;
            o.clip.reset();
        }
    }
}

}  // namespace Engine
