#pragma once
// All of the game's sound: one-shot effects and the looping music, played on reusable sound
// players (AudioItem) from a free queue, through the main mixer's groups, with the player's
// switches and volumes kept in the store.
//
// The mixer's exposed parameters follow the switches: at the first frame each one is set to the
// level of its stored volume when its switch is on and of 0 (-120 dB) when it is off; flipping a
// switch later sets -80 dB (off) or the level of the stored volume (on). Both are silence.
//
// Players only grow in number: an empty free queue makes a new one under the manager, and every
// one-shot's player comes back to the queue by itself when its clip ends. The music player is kept
// for the run.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/AudioConstants.h"
#include "audio/AudioItem.h"
#include "foundation/FifoRing.h"
#include "foundation/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"

namespace Engine {
struct Template;
class Transform;
}  // namespace Engine

class AudioManager : public Singleton<AudioManager> {
public:
    static constexpr const char* IS_SFX_ON_KEY = "IS_SFX_ON_KEY";
    static constexpr const char* IS_MUSIC_ON_KEY = "IS_MUSIC_ON_KEY";
    static constexpr const char* IS_ALL_ON_KEY = "IS_ALL_ON_KEY";
    static constexpr const char* SFX_VOLUME_KEY = "SFX_VOLUME_KEY";
    static constexpr const char* BG_MUSIC_VOLUME_KEY = "BG_MUSIC_VOLUME_KEY";

    // Builds the run's audio for the first scene: opens `preferred` as the run's output (a headless
    // device, with one log line, when it is null or will not open), synthesises the sound bank,
    // reads data/settings/audio.json and adds a kept-for-the-run AudioManager with those authored
    // values under `parent` (null: at the top of the scene). Returns null, with the reason in
    // `error`, when the settings file is missing or wrong.
    static AudioManager* Create(Engine::Transform* parent, std::unique_ptr<Engine::AudioDevice> preferred,
                                std::string& error);

    // Authored (data/settings/audio.json through Create).
    int defaultAudioItemAmout = 0;
    std::shared_ptr<Engine::AudioMixer> mainMixer;
    const Engine::Template* audioItemTemplate = nullptr;
    std::vector<Engine::AudioClipPtr> SFXClips;
    std::vector<Engine::AudioClipPtr> BGMusicClips;
    float defaultSfxVolume = 1.0f;
    float defaultBGMusicVolume = 1.0f;
    Engine::AudioClipPtr buttonClickAudio;
    // Every sound of the settings file by its name, for the authored sound fields of other
    // components (FindClip).
    std::vector<std::pair<std::string, Engine::AudioClipPtr>> namedClips;

    // Run time.
    Engine::Ref<AudioItem> bgAudioItem;
    // Free players, first in first out; cycling them allocates nothing once the ring has grown.
    FifoRing<Engine::Ref<AudioItem>> UnuseAudioItems;
    // Identity (GetInstanceID) of the music clip playing; clip identities start at 1, so 0 is none.
    int playingBGMusicID = 0;

    // Stored switches and volumes, read and written through on every access.
    bool IsSFXOn() const;
    void SetIsSFXOn(bool value);
    bool IsBGMusicOn() const;
    void SetIsBGMusicOn(bool value);
    bool IsAllOn() const;
    void SetIsAllOn(bool value);
    float SFXVolume() const;
    void SetSFXVolume(float value);
    float BGMusicVolume() const;
    void SetBGMusicVolume(float value);

    // Mixer level of a linear volume: 20 log10(v + 1e-6) dB, so 1 is 0 dB and 0 is -120 dB. A value
    // from outside 0..1 (or NaN, from a damaged store) is taken as the nearest end (NaN as 0).
    static float VolumeToDecibel(float volume);

    void Start() override;

    // A one-shot on the effects group; nothing without a clip.
    void PlaySFX(const Engine::AudioClipPtr& clip);
    // Entry `index` of SFXClips; past the end: the debug line "Index out of clips count", nothing.
    void PlaySFX(int index);
    // Plays clip on a free player routed to mixerType's group and returns the player (null without a
    // clip). A one-shot's player returns to the free queue when the clip has finished.
    AudioItem* PlaySound(const Engine::AudioClipPtr& clip, AudioMixerGroupType mixerType, bool isLoop);
    // Switches the looping music; the same clip (by identity) keeps playing, another one restarts the
    // music player from the new clip's beginning.
    void ChangeBGMusic(const Engine::AudioClipPtr& clip);

    // Flip a switch, set its mixer parameter, return the new state.
    bool TurnOnOffSFX();
    bool TurnOnOffBGMusic();
    bool TurnOnOffAll();

    // Back into the free queue, deactivated (which stops its sound).
    void RecycleAudioItem(AudioItem* item);

    // A sound of the settings file by its name; null when there is none.
    Engine::AudioClipPtr FindClip(std::string_view soundName) const;

protected:
    // Makes sure sound has somewhere to go: without an open output, one-shots would never end and
    // their players never come back.
    void SetUp() override;

private:
    AudioItem* GetAudioItem();
    AudioItem* CreateAudioItem();
    void SetMixerLevel(const char* param, float db);
    Engine::AudioMixerGroup* GroupOf(AudioMixerGroupType type) const;
};
