#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cassert>

namespace Engine {

namespace {
// Ids count up from 1 in creation order, so a run that makes the same clips in the same order
// gets the same ids.
std::atomic<int> nextClipId{1};
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int id)
    : name_(std::move(name)), data_(std::move(samples)), frames_(static_cast<int>(data_.size())), id_(id) {}

AudioClip::AudioClip(std::string name, int frames, std::function<std::vector<float>()> make, int id)
    : name_(std::move(name)), make_(std::move(make)), frames_(frames), id_(id) {}

void AudioClip::Make() const {
    data_ = make_();
    assert(static_cast<int>(data_.size()) == frames_);
    // The playhead bounds come from frames_, so the samples must match it.
    data_.resize(static_cast<size_t>(frames_), 0.0f);
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples),
                                             nextClipId.fetch_add(1, std::memory_order_relaxed));
}

AudioClipPtr AudioClip::CreateLazy(std::string name, int frames, std::function<std::vector<float>()> make) {
    return std::make_shared<const AudioClip>(std::move(name), frames, std::move(make),
                                             nextClipId.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace Engine
