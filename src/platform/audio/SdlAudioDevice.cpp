/*
 * Plays the mix through an SDL output device, with work split between two threads. The main thread
 * opens, closes and calls Advance(), which only trades data with the bridge; SDL's audio thread
 * runs Callback(), the one place here that uses the engine. Close() ends the callback before
 * releasing clips, and may be called again, as the destructor does.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/AudioBridge.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MixEngine.h"
#include "platform/core/Log.h"

namespace Engine {

SdlAudioDevice::SdlAudioDevice()
    : bridge_(std::make_unique<AudioBridge>()), engine_(std::make_unique<MixEngine>()) {}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open() {
    if (device_) return true;
    // The subsystem is shut down later only if it was started here, so other users of SDL audio
    // keep theirs.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            lastError_ = SDL_GetError();
            return false;
        }
        initedSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioSettings::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so the mix stays in our format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        lastError_ = SDL_GetError();
        if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem_ = false;
        return false;
    }
    channels_ = have.channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    speaker_ = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "disk") != 0;
    Log::Info("Audio: {} at {} Hz, {} channels, {} frames per buffer", driver ? driver : "?", have.freq,
              have.channels, have.samples);
    // SDL opens a device paused, so the callback first runs after this call, when channels_ is
    // already set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device_) {
        // Returns once the callback has finished, so the clips can go.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    bridge_->ReleaseClips();
    if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initedSubsystem_ = false;
}

void SdlAudioDevice::Advance(float) {
    if (!device_) return;
    // Collecting first lets a clip that has run out be marked as ended before the sources' state
    // is sent out again.
    bridge_->Collect();
    bridge_->Publish();
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // SDL gives the size in bytes: 4096 bytes of stereo floats are 4096 / (4 x 2) = 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * device->channels_);
    device->bridge_->BeginRender(*device->engine_);
    device->engine_->Mix(reinterpret_cast<float*>(stream), frames, device->channels_);
    device->bridge_->EndRender(*device->engine_);
}

}  // namespace Engine
