#pragma once
// Ambient noise: plays a random clip of its list as a sound effect at random intervals of game
// time, each drawn from [minTimeDelay, maxTimeDelay] with the run's generator.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

class RandomSoundPlayer : public Engine::Behaviour {
public:
    // Authored.
    float minTimeDelay = 5.0f;
    float maxTimeDelay = 10.0f;
    std::vector<Engine::AudioClipPtr> soundClips;

    // Game time of the next sound.
    float nextTimePlaySound = 0.0f;

    void Awake() override;
    void Update() override;

private:
    float NextTime() const;
};
