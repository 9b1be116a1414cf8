#pragma once
// A sound as mono PCM float samples at the game's one sample rate. Clips are immutable once made
// and shared (AudioClipPtr); sources, the sound bank and the audio thread all point at the same
// samples. Identity is GetInstanceID(), unique for the run, so "is this the same clip" never
// depends on names or contents.
#include <functional>
#include <memory>
#include <mutex>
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
    // A clip of `frames` frames whose samples `make` produces on first read of data(); runs that
    // never mix (headless) never pay for them. `make` must return exactly `frames` samples.
    static AudioClipPtr CreateLazy(std::string name, int frames, std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int GetInstanceID() const { return id_; }
    // Number of sample frames.
    int samples() const { return frames_; }
    int frequency() const { return AudioSettings::kSampleRate; }
    int channels() const { return 1; }
    // Length in seconds.
    float length() const { return static_cast<float>(frames_) / AudioSettings::kSampleRate; }
    // Safe from any thread; the first read of a lazy clip makes its samples.
    const std::vector<float>& data() const {
        if (make_) std::call_once(made_, [this] { Make(); });
        return data_;
    }
    // Makes a lazy clip's samples now (on the game thread, before the mixer needs them).
    void Prepare() const { (void)data(); }

    AudioClip(std::string name, std::vector<float> samples, int id);
    AudioClip(std::string name, int frames, std::function<std::vector<float>()> make, int id);

private:
    void Make() const;

    std::string name_;
    mutable std::vector<float> data_;
    std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
    int frames_ = 0;
    int id_ = 0;
};

}  // namespace Engine
