/*
 * Builds the sound system from the settings, hands out pooled players and turns the stored
 * switches and volumes into mixer levels. Create loads the settings, opens the output and fills in
 * the manager before activating it; Start then repairs the stored volumes, sets the mixer and
 * stocks the free queue. A sound takes a player from the queue, or a new one, and a one-shot's
 * finish action brings it back through RecycleAudioItem. Music holds on to one looping player and
 * swaps its clip.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioConfig.h"
#include "audio/SoundBank.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoredRange.h"
#include "state/SaveStoreExtension.h"

namespace {
// A switch turned off later sets this; at the first frame an off switch gives the level of 0.
constexpr float kSwitchedOffDb = -80.0f;
}  // namespace

AudioManager* AudioManager::Create(Engine::Transform* parent, std::unique_ptr<Engine::AudioDevice> preferred,
                                   std::string& error) {
    AudioConfig config;
    {
        // The bank's clips live on in the lists that use them.
        const Engine::SoundBank bank;
        // The settings are read before anything is opened or added to the scene, so a failure here
        // leaves neither an output nor a half-built manager behind.
        try {
            config = AudioConfigLoader::Load(bank);
        } catch (const AudioConfigError& e) {
            error = e.what();
            return nullptr;
        }
    }
    Engine::AudioOutput::Open(std::move(preferred));

    // Authored values go in while the object is inactive, so they are in place at creation.
    Engine::GameObject* go = Engine::GameObject::Create("AudioManager", parent, false);
    auto* manager = go->AddComponent<AudioManager>();
    manager->needDontDestroy = true;
    manager->mainMixer = Engine::AudioMixer::CreateMain();
    manager->audioItemTemplate = AudioItem::DefaultTemplate();
    // ApplyTo comes after the mixer and template are set and before activation, because Start
    // reads the default volumes and the player count from these fields.
    config.ApplyTo(*manager);
    go->SetActive(true);
    return manager;
}

void AudioManager::SetUp() {
    // Create has opened the output before it adds the manager, so in that case the existing device
    // is kept.
    if (!Engine::AudioOutput::Device()) Engine::AudioOutput::Open(nullptr);
}

bool AudioManager::IsSFXOn() const {
    return SaveStoreExtension::GetBool(IS_SFX_ON_KEY, true);
}
void AudioManager::SetIsSFXOn(bool value) {
    SaveStoreExtension::SetBool(IS_SFX_ON_KEY, value);
}
bool AudioManager::IsBGMusicOn() const {
    return SaveStoreExtension::GetBool(IS_MUSIC_ON_KEY, true);
}
void AudioManager::SetIsBGMusicOn(bool value) {
    SaveStoreExtension::SetBool(IS_MUSIC_ON_KEY, value);
}
bool AudioManager::IsAllOn() const {
    return SaveStoreExtension::GetBool(IS_ALL_ON_KEY, true);
}
void AudioManager::SetIsAllOn(bool value) {
    SaveStoreExtension::SetBool(IS_ALL_ON_KEY, value);
}
float AudioManager::SFXVolume() const {
    return Engine::PlayerPrefs::GetFloat(SFX_VOLUME_KEY, defaultSfxVolume);
}
void AudioManager::SetSFXVolume(float value) {
    // Writes the store and leaves the mixer alone; in this class Start and TurnOnOffSFX turn the
    // stored value into a level.
    Engine::PlayerPrefs::SetFloat(SFX_VOLUME_KEY, value);
}
float AudioManager::BGMusicVolume() const {
    return Engine::PlayerPrefs::GetFloat(BG_MUSIC_VOLUME_KEY, defaultBGMusicVolume);
}
void AudioManager::SetBGMusicVolume(float value) {
    Engine::PlayerPrefs::SetFloat(BG_MUSIC_VOLUME_KEY, value);
}

float AudioManager::VolumeToDecibel(float volume) {
    // NaN needs its own test because std::clamp would pass it through. Infinity becomes 1, which
    // gives 0 dB, and 0.5 gives about -6 dB. The small offset in the next line keeps log10 away
    // from 0, where it would be minus infinity.
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    return 20.0f * std::log10(v + 1e-6f);
}

void AudioManager::SetMixerLevel(const char* param, float db) {
    if (mainMixer) mainMixer->SetFloat(param, db);
}

void AudioManager::Start() {
    // Volumes are linear, 0 to 1; a stored Inf or -5 would otherwise sit in the store for ever.
    Engine::StoredRange::ClampFloat(SFX_VOLUME_KEY, 0.0f, 1.0f, defaultSfxVolume);
    // Both clamps come before the levels are set, so the mixer starts from the repaired values.
    Engine::StoredRange::ClampFloat(BG_MUSIC_VOLUME_KEY, 0.0f, 1.0f, defaultBGMusicVolume);
    SetMixerLevel(AudioVolumnParamName::SFX, VolumeToDecibel(IsSFXOn() ? SFXVolume() : 0.0f));
    SetMixerLevel(AudioVolumnParamName::BG_MUSIC, VolumeToDecibel(IsBGMusicOn() ? BGMusicVolume() : 0.0f));
    SetMixerLevel(AudioVolumnParamName::MASTER, VolumeToDecibel(IsAllOn() ? 1.0f : 0.0f));
    // Each new player goes straight into the free queue, deactivated. This is only a starting
    // stock: GetAudioItem makes more when the queue runs out.
    for (int i = 0; i < defaultAudioItemAmout; ++i)
        if (AudioItem* item = CreateAudioItem()) RecycleAudioItem(item);
}

AudioItem* AudioManager::CreateAudioItem() {
    const Engine::Template* tmpl = audioItemTemplate ? audioItemTemplate : AudioItem::DefaultTemplate();
    Engine::GameObject* go = Engine::Instantiate(*tmpl, transform());
    AudioItem* item = go ? go->GetComponent<AudioItem>() : nullptr;
    if (!item) {
        Engine::Log::Error("Audio item template '{}' has no AudioItem", tmpl->name);
        // An object without an AudioItem could never be handed out or recycled, so it is destroyed
        // rather than left under the manager.
        if (go) Engine::Object::Destroy(go);
    }
    return item;
}

AudioItem* AudioManager::GetAudioItem() {
    // Players destroyed while queued read as empty and are skipped.
    while (!UnuseAudioItems.empty()) {
        AudioItem* item = UnuseAudioItems.front().Get();
        UnuseAudioItems.pop_front();
        // A player from the queue is still inactive here; PlaySoundOnce or PlaySoundLoop activates
        // it.
        if (item) return item;
    }
    return CreateAudioItem();
}

void AudioManager::RecycleAudioItem(AudioItem* item) {
    if (!item) return;
    // A player queued twice would be handed to two callers at once.
    bool queued = false;
    for (size_t i = 0; i < UnuseAudioItems.size() && !queued; ++i) queued = UnuseAudioItems.at(i) == item;
    if (!queued) UnuseAudioItems.emplace_back(item);
    // Deactivation runs even when the player was already queued, so recycling twice is harmless to
    // the queue and still leaves the player silent.
    item->gameObject()->SetActive(false);
}

Engine::AudioMixerGroup* AudioManager::GroupOf(AudioMixerGroupType type) const {
    if (!mainMixer) return nullptr;
    // A type other than BgMusic and SFX goes to the master group.
    const char* path = type == AudioMixerGroupType::BgMusic ? AudioGroupName::BG_MUSIC
                       : type == AudioMixerGroupType::SFX   ? AudioGroupName::SFX
                                                            : AudioGroupName::MASTER;
    return mainMixer->FindFirstMatchingGroup(path);
}

AudioItem* AudioManager::PlaySound(const Engine::AudioClipPtr& clip, AudioMixerGroupType mixerType,
                                   bool isLoop) {
    if (!clip) return nullptr;
    AudioItem* item = GetAudioItem();
    if (!item) return nullptr;
    if (isLoop) {
        // A looping player gets no finish action, so it stays out of the queue until someone
        // recycles it.
        item->PlaySoundLoop(clip);
    } else {
        // The player lives under its manager, so the manager is found from it; one handle keeps the
        // action small enough for std::function to hold without allocating.
        Engine::Ref<AudioItem> player(item);
        // The action holds a reference instead of a raw pointer, so a player destroyed before its
        // clip ends reads as empty and is skipped.
        item->SetFinishAction([player] {
            if (AudioItem* p = player.Get())
                if (auto* manager = p->GetComponentInParent<AudioManager>()) manager->RecycleAudioItem(p);
        });
        item->PlaySoundOnce(clip);
    }
    // The group is set on every use, since a reused player may still be routed to the group of its
    // previous sound. Without a mixer the group is null.
    item->SetMixer(GroupOf(mixerType));
    return item;
}

void AudioManager::PlaySFX(const Engine::AudioClipPtr& clip) {
    PlaySound(clip, AudioMixerGroupType::SFX, false);
}

void AudioManager::PlaySFX(int index) {
    if (index < 0 || index >= static_cast<int>(SFXClips.size())) {
        Engine::Log::Debug("Index out of clips count");
        return;
    }
    PlaySFX(SFXClips[static_cast<size_t>(index)]);
}

void AudioManager::ChangeBGMusic(const Engine::AudioClipPtr& clip) {
    if (!clip || clip->GetInstanceID() == playingBGMusicID) return;
    // The identity is kept so that asking again for the same music returns early instead of
    // restarting it.
    playingBGMusicID = clip->GetInstanceID();
    if (AudioItem* player = bgAudioItem.Get()) {
        // The existing player keeps the music group it was given by its first PlaySound, so only
        // the clip changes. If the player was destroyed, the reference is empty and a new one is
        // made below.
        player->PlaySoundLoop(clip);
    } else {
        bgAudioItem = PlaySound(clip, AudioMixerGroupType::BgMusic, true);
    }
}

bool AudioManager::TurnOnOffSFX() {
    const bool on = !IsSFXOn();
    SetIsSFXOn(on);
    // The stored volume is untouched while the switch is off, so turning it on again restores the
    // earlier level.
    SetMixerLevel(AudioVolumnParamName::SFX, on ? VolumeToDecibel(SFXVolume()) : kSwitchedOffDb);
    return on;
}

bool AudioManager::TurnOnOffBGMusic() {
    const bool on = !IsBGMusicOn();
    SetIsBGMusicOn(on);
    SetMixerLevel(AudioVolumnParamName::BG_MUSIC, on ? VolumeToDecibel(BGMusicVolume()) : kSwitchedOffDb);
    return on;
}

bool AudioManager::TurnOnOffAll() {
    const bool on = !IsAllOn();
    SetIsAllOn(on);
    // Only the master level moves; the effects and music switches keep their own states and apply
    // again when everything is turned back on.
    SetMixerLevel(AudioVolumnParamName::MASTER, on ? VolumeToDecibel(1.0f) : kSwitchedOffDb);
    return on;
}

Engine::AudioClipPtr AudioManager::FindClip(std::string_view soundName) const {
    // With duplicate names the first entry wins.
    for (const auto& [name, clip] : namedClips)
        if (name == soundName) return clip;
    return nullptr;
}
