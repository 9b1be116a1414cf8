#pragma once
// The audio manager's authored values, read from data/settings/audio.json (docs/audio.md): the
// number of sound players made at start, the default volumes, and the game's sounds by name, each
// naming a SoundBank clip, with the effect list, the music list and the button click given by
// those names. Anything wrong stops the load with an AudioConfigError naming the file, the entry
// and the problem.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"

class AudioManager;
namespace Engine {
class SoundBank;
}

class AudioConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AudioConfig {
    int defaultAudioItemAmout = 0;
    float defaultSfxVolume = 1.0f;
    float defaultBGMusicVolume = 1.0f;
    // In file order.
    std::vector<std::pair<std::string, Engine::AudioClipPtr>> sounds;
    std::vector<Engine::AudioClipPtr> SFXClips;
    std::vector<Engine::AudioClipPtr> BGMusicClips;
    Engine::AudioClipPtr buttonClickAudio;

    // Sets the manager's authored fields; call before its object is activated.
    void ApplyTo(AudioManager& manager) const;
};

class AudioConfigLoader {
public:
    // Reads settings/audio.json under dataDir (Engine::Paths::DataDir() when empty).
    static AudioConfig Load(const Engine::SoundBank& bank, const std::string& dataDir = {});
    // The same checks over a text; `file` names the source in messages.
    static AudioConfig Parse(std::string_view text, const std::string& file, const Engine::SoundBank& bank);
};
