#pragma once
// A sound as mono PCM float samples at the game's one sample rate. Clips are immutable once made
// and shared (AudioClipPtr); sources, the sound bank and the audio thread all point at the same
// samples. Identity is GetInstanceID(), unique for the run, so "is this the same clip" never
// depends on names or contents.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace AudioSettings {
// Every clip, every device and the mixer run at this rate; nothing is resampled. 48 kHz is the
// native rate of most current output hardware, so SDL rarely has to convert.
inline constexpr int kSampleRate = 48000;
}  // namespace AudioSettings

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // Takes the samples as they are (mono, AudioSettings::kSampleRate).
    static AudioClipPtr Create(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int GetInstanceID() const { return id_; }
    // Number of sample frames.
    int samples() const { return static_cast<int>(data_.size()); }
    int frequency() const { return AudioSettings::kSampleRate; }
    int channels() const { return 1; }
    // Length in seconds.
    float length() const { return static_cast<float>(data_.size()) / AudioSettings::kSampleRate; }
    const std::vector<float>& data() const { return data_; }

    AudioClip(std::string name, std::vector<float> samples, int id);

private:
    std::string name_;
    std::vector<float> data_;
    int id_ = 0;
};

}  // namespace Engine
