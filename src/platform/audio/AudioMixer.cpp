/*
 * Turns decibel levels on a tree of groups into the linear factor a source is scaled by. Levels
 * are written to a group's volumeDb, directly or by parameter name through SetFloat, and nothing
 * is pushed down the tree: EffectiveGain walks up the parents when asked, and Gain converts a
 * level again only after it has changed.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace Engine {

float Audio::DecibelToGain(float db) {
    if (!(db > kSilenceDb)) return 0.0f;  // also catches NaN
    // 20 dB is a factor of ten: -20 gives 0.1, 0 gives 1, and the upper limit of 20 gives 10.
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name)
    : mixer_(mixer), parent_(parent), name_(std::move(name)) {
    // Built once from the parent's finished path, so the parent must exist first. It reads name_
    // because the argument has been moved from.
    path_ = parent ? parent->path() + "/" + name_ : name_;
}

float AudioMixerGroup::Gain() const {
    // A NaN never equals itself, so one written into volumeDb is recomputed (as silence) each time.
    if (!(volumeDb == cachedDb_)) {
        cachedDb_ = volumeDb;
        cachedGain_ = Audio::DecibelToGain(volumeDb);
    }
    return cachedGain_;
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    // With Master and SFX both at -20 dB, a source on SFX gets 0.1 x 0.1 = 0.01. One silent group
    // on the way up silences everything below it.
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= g->Gain();
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

std::unique_ptr<AudioMixer> AudioMixer::CreateMain() {
    auto mixer = std::make_unique<AudioMixer>("MainMixer");
    AudioMixerGroup* master = mixer->AddGroup("Master", nullptr);
    AudioMixerGroup* music = mixer->AddGroup("Music", master);
    AudioMixerGroup* sfx = mixer->AddGroup("SFX", master);
    mixer->ExposeVolume("MasterVolume", master);
    mixer->ExposeVolume("MusicVolume", music);
    mixer->ExposeVolume("SfxVolume", sfx);
    return mixer;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // Each group has its own allocation, so pointers to it stay good when the vector grows.
    groups_.push_back(std::make_unique<AudioMixerGroup>(this, parent, std::move(name)));
    return groups_.back().get();
}

bool AudioMixer::ExposeVolume(std::string param, AudioMixerGroup* group) {
    // Refusing a taken name keeps parameter names unique, so FindParam has one answer.
    if (!group || FindParam(param)) return false;
    params_.push_back({std::move(param), group});
    return true;
}

namespace {
// True when `query` appears in `path` as a run of whole names: "SFX" is in "Master/SFX" but
// "FX" is not.
bool PathContains(std::string_view path, std::string_view query) {
    if (query.empty()) return true;
    // A hit inside a longer name does not end the search: for "SFX" in "ASFX/SFX" the hit at 1
    // fails and the one at 5 passes.
    for (size_t at = path.find(query); at != std::string_view::npos; at = path.find(query, at + 1)) {
        bool startsName = at == 0 || path[at - 1] == '/';
        size_t end = at + query.size();
        bool endsName = end == path.size() || path[end] == '/';
        if (startsName && endsName) return true;
    }
    return false;
}
}  // namespace

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> found;
    for (const auto& g : groups_)
        if (PathContains(g->path(), subPath)) found.push_back(g.get());
    return found;
}

AudioMixerGroup* AudioMixer::FindFirstMatchingGroup(std::string_view subPath) const {
    for (const auto& g : groups_)
        if (PathContains(g->path(), subPath)) return g.get();
    return nullptr;
}

const AudioMixer::Exposed* AudioMixer::FindParam(std::string_view param) const {
    for (const auto& p : params_)
        if (p.name == param) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view param, float db) {
    const Exposed* p = FindParam(param);
    if (!p || std::isnan(db)) return false;
    // Only the top is clamped. A level of -200 is stored and read back as -200, though its gain is
    // 0.
    p->group->volumeDb = std::min(db, Audio::kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view param, float* value) const {
    const Exposed* p = FindParam(param);
    if (!p) return false;
    // A null value is allowed, which lets a caller just ask whether the parameter exists.
    if (value) *value = p->group->volumeDb;
    return true;
}

}  // namespace Engine
