#pragma once
// The engine's audio mixer: a tree of groups, each with its own attenuation in decibels, and
// named "exposed parameters" that drive a group's attenuation from game code. A source routed to a
// group is heard at source volume x the gains of the group and every group above it.
//
// CreateMain() builds the game's layout:
//   Master            exposed as "MasterVolume"
//   +- Music          exposed as "MusicVolume"
//   +- SFX            exposed as "SfxVolume"
//
// Groups are owned by their mixer and keep their address for the mixer's life; the mixer lives for
// the whole run, so sources hold plain group pointers. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace Audio {
// At or below this level a gain is exactly zero.
inline constexpr float kSilenceDb = -80.0f;
// Louder than this is clamped: the mixer attenuates, it is no amplifier.
inline constexpr float kMaxDb = 20.0f;
// 10^(dB/20); kSilenceDb and below (and -inf) give 0.
float DecibelToGain(float db);
}  // namespace Audio

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name);
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    // Names from the root down, joined by '/': "Master/SFX".
    const std::string& path() const { return path_; }
    AudioMixerGroup* parent() const { return parent_; }
    AudioMixer* audioMixer() const { return mixer_; }

    // This group's own attenuation.
    float volumeDb = 0.0f;
    // Linear gain of this group alone, and of this group and all groups above it.
    float Gain() const;
    float EffectiveGain() const;

private:
    // Gain() remembers its last answer: devices ask for every source every frame, and pow is slow.
    mutable float cachedDb_ = 0.0f;
    mutable float cachedGain_ = 1.0f;
    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
    std::string name_;
    std::string path_;
};

class AudioMixer {
public:
    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The game's mixer: Master with Music and SFX under it, and their three volume parameters.
    static std::unique_ptr<AudioMixer> CreateMain();

    const std::string& name() const { return name_; }
    // Adds a group under parent (nullptr for a root). Names must not contain '/'.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent);
    // Makes `param` drive group's volumeDb. Returns false when the name is taken or group is null.
    bool ExposeVolume(std::string param, AudioMixerGroup* group);

    // Groups whose path contains subPath as whole names ("SFX", "Master/SFX", "Master" - which also
    // matches the groups under Master), in the order they were added, so a parent comes before its
    // children and the first match is the closest one. An empty subPath matches every group.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    // The first of FindMatchingGroups without building a list; nullptr when none matches.
    AudioMixerGroup* FindFirstMatchingGroup(std::string_view subPath) const;

    // Exposed parameters, in decibels. SetFloat returns false (and changes nothing) for an unknown
    // name or a NaN; values above Audio::kMaxDb are clamped. GetFloat returns false for an unknown
    // name and leaves *value alone.
    bool SetFloat(std::string_view param, float db);
    bool GetFloat(std::string_view param, float* value) const;

    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* FindParam(std::string_view param) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> params_;
};

}  // namespace Engine
