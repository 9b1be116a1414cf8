#pragma once
// A reusable sound player: a scene object with an audio source, kept by the AudioManager in its
// free queue between uses. A one-shot watches its clip from a routine and runs the finish action
// once when it is over; the manager uses that to take the player back.
#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Engine {
class AudioMixerGroup;
class AudioSourceComponent;
struct Template;
}  // namespace Engine

class AudioItem : public Engine::Behaviour {
public:
    // The default player template ("AudioItem"): an object with an audio source and an AudioItem.
    static const Engine::Template* DefaultTemplate();

    // The source is playing (a paused source is not).
    bool IsPlaying();

    // Activates the player and plays clip once from the start; when it has finished (its position
    // within 0.01 s of the clip's length, or the source stopped) the finish action runs once and is
    // cleared. Deactivating the player first stops the sound and the watch: no finish action.
    void PlaySoundOnce(Engine::AudioClipPtr clip);
    // Activates the player and loops clip from the start; no finish handling.
    void PlaySoundLoop(Engine::AudioClipPtr clip);
    void Play();
    void StopSound();
    void PauseSound();
    void UnPauseSound();
    void SetFinishAction(std::function<void()> callback);
    void SetMixer(Engine::AudioMixerGroup* group);
    // Back to the audio manager's free queue.
    void Recyle();

private:
    // The audio source on this object, found on first use.
    Engine::AudioSourceComponent* Source();
    Engine::Routine PlayOnce(Engine::AudioClipPtr clip);

    Engine::Ref<Engine::AudioSourceComponent> source;
    std::function<void()> finished;
    Engine::RoutineHandle onceRoutine;
};
