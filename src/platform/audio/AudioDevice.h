#pragma once
// Where the sources' sound goes. The app opens one device for the run and calls Advance once a
// frame on the main thread, after the game's updates; every live AudioSource is heard through it.
//
//   HeadlessAudioDevice  - no output; playheads move by the frame time given to Advance, so
//                          one-shots end on schedule in headless runs and tests.
//   SdlAudioDevice       - the sound card (front-end library); the card's clock moves playheads.
//
// OpenAudioDevice picks: the preferred device if it opens, otherwise a headless one, with one log
// line saying why. Core code never sees SDL.
#include <memory>
#include <string>

namespace Engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // False when no output could be opened; lastError() says why.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;
    // True when sound actually reaches a speaker.
    virtual bool producesOutput() const = 0;
    // Main thread, once a frame: hand the sources' changes over and bring their playheads back.
    // `seconds` is the frame's unscaled time; only the headless device moves playheads by it.
    virtual void Advance(float seconds) = 0;
    const std::string& lastError() const { return lastError_; }

protected:
    std::string lastError_;
};

// Opens `preferred` (may be null); on failure logs one line and returns an open headless device.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::unique_ptr<AudioDevice> preferred);

}  // namespace Engine
