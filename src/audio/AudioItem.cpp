/*
 * Drives one audio source for one sound at a time. PlaySoundOnce and PlaySoundLoop activate the
 * object and start a clip; the one-shot also starts the PlayOnce routine, which waits for the end
 * and then runs the stored finish action. The playback controls reach the source through Source()
 * and do nothing when there is none.
 */
#include "audio/AudioItem.h"

#include "audio/AudioManager.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

const Engine::Template* AudioItem::DefaultTemplate() {
    // Registration happens on the first call; later calls find the same template by name.
    if (const Engine::Template* found = Engine::Templates::Find("AudioItem")) return found;
    return Engine::Templates::Register({"AudioItem", [](Engine::GameObject& root) {
                                            root.AddComponent<Engine::AudioSourceComponent>();
                                            root.AddComponent<AudioItem>();
                                        }});
}

Engine::AudioSourceComponent* AudioItem::Source() {
    // An empty reference is looked up again, so a source added after an earlier failed call is
    // still found.
    if (!source) source = GetComponent<Engine::AudioSourceComponent>();
    return source.Get();
}

bool AudioItem::IsPlaying() {
    Engine::AudioSourceComponent* s = Source();
    return s && s->isPlaying();
}

void AudioItem::PlaySoundOnce(Engine::AudioClipPtr clip) {
    gameObject()->SetActive(true);
    // One watch per player: a new one-shot replaces the old one's.
    StopCoroutine(onceRoutine);
    onceRoutine = StartCoroutine(PlayOnce(std::move(clip)));
}

Engine::Routine AudioItem::PlayOnce(Engine::AudioClipPtr clip) {
    Engine::AudioSourceComponent* s = Source();
    if (s) {
        // A reused player may still have loop set by PlaySoundLoop, and a looping source does not
        // end by itself.
        s->loop = false;
        s->SetClip(clip);  // also rewinds to 0
        s->Play();
    }
    // Without a clip the length is 0, so the first check ends the wait. A 0.16 s clip counts as
    // over from 0.15 s.
    const float length = clip ? clip->length() : 0.0f;
    co_await Engine::WaitUntil{[this, length] {
        Engine::AudioSourceComponent* src = Source();
        return !src || !src->isPlaying() || src->time() >= length - 0.01f;
    }};
    // Cleared before the call, so an action that sets a new one keeps it.
    std::function<void()> action = std::move(finished);
    finished = nullptr;
    if (action) action();
}

void AudioItem::PlaySoundLoop(Engine::AudioClipPtr clip) {
    gameObject()->SetActive(true);
    if (Engine::AudioSourceComponent* s = Source()) {
        s->SetClip(std::move(clip));
        s->loop = true;
        s->Play();
    }
}

void AudioItem::Play() {
    if (Engine::AudioSourceComponent* s = Source()) s->Play();
}

void AudioItem::StopSound() {
    if (Engine::AudioSourceComponent* s = Source()) s->Stop();
}

void AudioItem::PauseSound() {
    if (Engine::AudioSourceComponent* s = Source()) s->Pause();
}

void AudioItem::UnPauseSound() {
    if (Engine::AudioSourceComponent* s = Source()) s->UnPause();
}

// Replaces any earlier action. On a one-shot from AudioManager::PlaySound that is the action which
// returns the player to the free queue, so the new callback has to recycle the player itself.
void AudioItem::SetFinishAction(std::function<void()> callback) {
    finished = std::move(callback);
}

void AudioItem::SetMixer(Engine::AudioMixerGroup* group) {
    if (Engine::AudioSourceComponent* s = Source()) s->outputAudioMixerGroup = group;
}

void AudioItem::Recyle() {
    if (AudioManager* manager = AudioManager::Ins()) manager->RecycleAudioItem(this);
}
