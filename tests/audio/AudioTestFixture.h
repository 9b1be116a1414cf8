#pragma once
// A fresh engine per test with an audio manager built as the first scene authors it, minus the data
// file: test clips, a chosen number of players and the game's main mixer.
#include <cmath>
#include <vector>

#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

namespace AudioManagerTestSupport {

inline Engine::AudioClipPtr Tone(float seconds, float level = 0.1f, const char* name = "tone") {
    return Engine::AudioClip::Create(
        name, std::vector<float>(static_cast<size_t>(seconds * Engine::AudioSettings::kSampleRate), level));
}

class AudioTest : public TestSupport::EngineTest {
protected:
    // Authored values go in while the object is inactive; Start runs on the next frame.
    AudioManager* MakeManager(int players = 5, std::vector<Engine::AudioClipPtr> sfx = {},
                              float defaultSfxVolume = 1.0f) {
        auto* go = Engine::GameObject::Create("AudioManager", nullptr, false);
        auto* m = go->AddComponent<AudioManager>();
        m->needDontDestroy = true;
        m->mainMixer = Engine::AudioMixer::CreateMain();
        m->audioItemTemplate = AudioItem::DefaultTemplate();
        m->defaultAudioItemAmout = players;
        m->SFXClips = std::move(sfx);
        m->defaultSfxVolume = defaultSfxVolume;
        go->SetActive(true);
        return m;
    }
    static float Param(const AudioManager* m, const char* name) {
        float db = NAN;
        m->mainMixer->GetFloat(name, &db);
        return db;
    }
    // Every player under the manager, busy or free.
    static std::vector<AudioItem*> Players(const AudioManager* m) {
        std::vector<AudioItem*> out;
        m->gameObject()->GetComponentsInChildren<AudioItem>(out, true);
        return out;
    }
    static Engine::AudioSourceComponent* SourceOf(const AudioItem* item) {
        return item->GetComponent<Engine::AudioSourceComponent>();
    }
};

}  // namespace AudioManagerTestSupport
