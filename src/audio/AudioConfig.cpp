/*
 * Turns the audio settings text into an AudioConfig and copies that into the manager. Load reads
 * the file and gives its text to Parse, which checks and converts one field after another. The
 * sounds table is resolved against the sound bank first, because the clip lists and the button
 * click are looked up in it by name. The first problem found throws, so a caller never receives a
 * half-filled config.
 */
#include "audio/AudioConfig.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Paths.h"
#include "platform/json/JsonUtility.h"

// Ordered, so the sounds keep the order they are written in.
using json = nlohmann::ordered_json;

namespace {

// An empty `where` leaves out the middle part of the message. Being noreturn matters to the
// callers: they use the checked value straight after the test, and the `named` lambda ends in this
// call without returning a clip.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& problem) {
    throw AudioConfigError(file + ": " + (where.empty() ? std::string() : where + ": ") + problem);
}

// The result points into `root`, so it is valid only while that document lives.
const json& Field(const json& root, const char* key, const std::string& file) {
    auto it = root.find(key);
    if (it == root.end()) Fail(file, "", std::string("missing field \"") + key + "\"");
    return *it;
}

// A linear volume: 0 (silent) to 1 (full).
float Volume(const json& root, const char* key, const std::string& file) {
    const json& v = Field(root, key, file);
    if (!v.is_number()) Fail(file, key, "must be a number");
    const double d = v.get<double>();
    // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
    // The check is made on the double, before it is narrowed.
    if (!(d >= 0.0 && d <= 1.0)) Fail(file, key, "must be from 0 to 1");
    return static_cast<float>(d);
}

}  // namespace

AudioConfig AudioConfigLoader::Parse(std::string_view text, const std::string& file,
                                     const Engine::SoundBank& bank) {
    json root;
    std::string error;
    if (!Engine::ParseBounded(text, root, error)) Fail(file, "", "not valid JSON: " + error);
    if (!root.is_object()) Fail(file, "", "must be an object");
    // A misspelt field is reported instead of being ignored, so a new field has to be added here
    // as well as read below. The spelling of each name is part of the file format.
    static const char* const kFields[] = {
        "defaultAudioItemAmout", "defaultSfxVolume", "defaultBGMusicVolume", "sounds", "SFXClips",
        "BGMusicClips",          "buttonClickAudio"};
    for (auto it = root.begin(); it != root.end(); ++it)
        if (std::find(std::begin(kFields), std::end(kFields), it.key()) == std::end(kFields))
            Fail(file, "", "unknown field \"" + it.key() + "\"");

    AudioConfig config;
    const json& amount = Field(root, "defaultAudioItemAmout", file);
    // Every player holds one of the engine's source slots; leave most of them for growth.
    constexpr int kMaxPlayersAtStart = Engine::Audio::kMaxSources / 2;
    // A number written as 3.0 is refused, as it isn't stored as an integer. The range is tested in
    // 64 bits, so a huge value fails here and isn't cut down by the cast to int.
    if (!amount.is_number_integer() || amount.get<int64_t>() < 0 ||
        amount.get<int64_t>() > kMaxPlayersAtStart)
        Fail(file, "defaultAudioItemAmout",
             "must be a whole number from 0 to " + std::to_string(kMaxPlayersAtStart));
    config.defaultAudioItemAmout = static_cast<int>(amount.get<int64_t>());
    config.defaultSfxVolume = Volume(root, "defaultSfxVolume", file);
    config.defaultBGMusicVolume = Volume(root, "defaultBGMusicVolume", file);

    const json& sounds = Field(root, "sounds", file);
    if (!sounds.is_object() || sounds.empty()) Fail(file, "sounds", "must be an object of sound names");
    // Several sound names may share one bank clip; each entry only needs its clip to exist.
    for (auto it = sounds.begin(); it != sounds.end(); ++it) {
        const std::string where = "sounds." + it.key();
        if (it.key().empty()) Fail(file, "sounds", "a sound name must not be empty");
        if (!it->is_string()) Fail(file, where, "must be the name of a sound bank clip");
        Engine::AudioClipPtr clip = bank.Find(it->get<std::string>());
        if (!clip) Fail(file, where, "no sound bank clip is named \"" + it->get<std::string>() + "\"");
        config.sounds.emplace_back(it.key(), std::move(clip));
    }
    // Looks only among the names in `sounds`, not in the bank, so a bank clip must be given a
    // sound name before a list can use it. The match is exact, including case.
    auto named = [&](const json& v, const std::string& where) {
        if (!v.is_string()) Fail(file, where, "must be a sound name");
        const std::string name = v.get<std::string>();
        for (const auto& [n, clip] : config.sounds)
            if (n == name) return clip;
        Fail(file, where, "\"" + name + "\" is not one of the sounds");
    };
    // Keeps the file's order and any repeats. An empty list is accepted, unlike an empty sounds
    // table. The index goes into the message, as in "SFXClips[2]".
    auto list = [&](const char* key, std::vector<Engine::AudioClipPtr>& out) {
        const json& v = Field(root, key, file);
        if (!v.is_array()) Fail(file, key, "must be a list of sound names");
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(named(v[i], std::string(key) + "[" + std::to_string(i) + "]"));
    };
    list("SFXClips", config.SFXClips);
    list("BGMusicClips", config.BGMusicClips);
    config.buttonClickAudio = named(Field(root, "buttonClickAudio", file), "buttonClickAudio");
    return config;
}

AudioConfig AudioConfigLoader::Load(const Engine::SoundBank& bank, const std::string& dataDir) {
    const std::string path = (dataDir.empty() ? Engine::Paths::DataDir() : dataDir) + "/settings/audio.json";
    // Opened as binary so that the parser gets the bytes as they are, without line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioConfigError(path + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, bank);
}

// Replaces whatever the manager's fields held and leaves this config unchanged, so it can be
// applied again.
void AudioConfig::ApplyTo(AudioManager& manager) const {
    manager.defaultAudioItemAmout = defaultAudioItemAmout;
    manager.defaultSfxVolume = defaultSfxVolume;
    manager.defaultBGMusicVolume = defaultBGMusicVolume;
    manager.SFXClips = SFXClips;
    manager.BGMusicClips = BGMusicClips;
    manager.buttonClickAudio = buttonClickAudio;
    manager.namedClips = sounds;
}
