#pragma once
// What passes between the main thread and the audio renderer, one entry per voice. A source owns
// kVoicesPerSource consecutive voices: its clip first, then its one-shot clips.
//
// Every action that moves a playhead (Play, Stop, a seek, a new clip, a new one-shot) takes a fresh
// serial. The renderer jumps a voice to startFrame only when its serial changes, and the main
// thread believes a status only when it carries the serial it last sent; so the two sides never
// need to agree on timing, and a status that arrives late for an older command is simply ignored.
#include <cstdint>

namespace Engine {

class AudioClip;

namespace Audio {
inline constexpr int kMaxOneShotsPerSource = 3;
inline constexpr int kVoicesPerSource = 1 + kMaxOneShotsPerSource;
inline constexpr int kMaxSources = 128;
inline constexpr int kMaxVoices = kMaxSources * kVoicesPerSource;
}  // namespace Audio

enum class VoiceState : uint8_t { Stopped, Playing, Paused };

// Main thread -> renderer.
struct VoiceCommand {
    const AudioClip* clip = nullptr;
    uint64_t serial = 0;
    int64_t startFrame = 0;
    // Source volume x volume scale x mixer group gains.
    float gain = 0.0f;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
};

// Renderer -> main thread.
struct VoiceStatus {
    uint64_t serial = 0;
    int64_t position = 0;
    // The clip ran out (non-looping); the voice stopped and rewound to 0.
    bool ended = false;
};

}  // namespace Engine
