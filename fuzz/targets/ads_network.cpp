// The local ad network's behaviour file (settings/ads-network.json, or the one a run names).
#include "FuzzSupport.h"
#include "platform/outside/AdNetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    Engine::AdNetworkSettings settings;
    Engine::AdNetworkSettings::Load(Fuzz::WriteInputFile(Fuzz::Text(data, size), "ads-network.json"),
                                    settings);
    return 0;
}
