#pragma once
// The scene's audio source: an AudioSource (clip, play, stop, loop, volume, time, mixer group)
// that lives on a GameObject, so game components find it with GetComponent. Deactivating its
// object (or disabling it) stops what it plays, as a sound that nobody can see or reach should
// not go on sounding; activating it again does not restart anything.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

namespace Engine {

class AudioSourceComponent : public Behaviour, public AudioSource {
public:
    void OnDisable() override;
};

}  // namespace Engine
