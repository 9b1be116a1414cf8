// The remote-configuration server file: its values and its simulation switches, read as a fetch
// and a start read them, then every value as the typed getters read it.
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/outside/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    const std::string path = Fuzz::WriteInputFile(Fuzz::Text(data, size), "remote-config.json");
    Engine::LocalRemoteConfigSettings settings;
    Engine::LocalRemoteConfig::ReadSimulation(path, settings);
    std::map<std::string, std::string> values;
    if (!Engine::LocalRemoteConfig::ReadServerFile(path, values)) return 0;
    for (const auto& [key, text] : values) {
        Engine::RemoteConfigValue value;
        value.key = key;
        value.text = text;
        value.BooleanValue();
        value.LongValue();
        value.DoubleValue();
    }
    return 0;
}
