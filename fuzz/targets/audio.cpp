// The audio settings (settings/audio.json), read against the game's sound bank.
#include "FuzzSupport.h"
#include "audio/AudioConfig.h"
#include "audio/SoundBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Engine::SoundBank* bank = nullptr;
    Fuzz::Setup([] { bank = new Engine::SoundBank(); });  // kept to the end, as the game keeps it
    try {
        AudioConfigLoader::Parse(Fuzz::Text(data, size), "audio.json", *bank);
    } catch (const AudioConfigError&) {
    }
    return 0;
}
