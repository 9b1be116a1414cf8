#include "platform/audio/AudioClip.h"

#include <atomic>

namespace Engine {

namespace {
// Ids count up from 1 in creation order, so a run that makes the same clips in the same order
// gets the same ids.
std::atomic<int> nextClipId{1};
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int id)
    : name_(std::move(name)), data_(std::move(samples)), id_(id) {}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples),
                                             nextClipId.fetch_add(1, std::memory_order_relaxed));
}

}  // namespace Engine
