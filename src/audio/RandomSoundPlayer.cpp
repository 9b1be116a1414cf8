/*
 * Waits for a randomly drawn game time, plays one random clip through the AudioManager and draws
 * the next time.
 */
#include "audio/RandomSoundPlayer.h"

#include "audio/AudioManager.h"
#include "foundation/ListExtension.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

float RandomSoundPlayer::NextTime() const {
    return Engine::Time::time() + Engine::Random::Range(minTimeDelay, maxTimeDelay);
}

void RandomSoundPlayer::Awake() {
    nextTimePlaySound = NextTime();
}

void RandomSoundPlayer::Update() {
    if (!(Engine::Time::time() > nextTimePlaySound)) return;
    // Drawn from the current time, so a long frame that spans several delays still plays one
    // sound.
    nextTimePlaySound = NextTime();
    // An empty list gives no clip, and no clip plays nothing.
    Engine::AudioClipPtr clip = NuxExtension::ListExtension::RandomElement(soundClips);
    if (AudioManager* manager = AudioManager::Ins()) manager->PlaySFX(clip);
}
