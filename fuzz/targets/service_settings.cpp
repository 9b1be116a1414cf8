// The authored settings of the ad, analytics and remote-configuration managers
// (settings/ads-manager.json, log-event-manager.json, remote-config-manager.json): the input goes
// through each of the three records' readers.
#include "FuzzSupport.h"
#include "platform/json/JsonUtility.h"
#include "services/ServicesSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    const std::string text = Fuzz::Text(data, size);
    API::AdManagerAuthored ads;
    Engine::JsonUtility::TryFromJson(text, ads, "ads-manager.json");
    API::LogEventManagerAuthored logEvents;
    Engine::JsonUtility::TryFromJson(text, logEvents, "log-event-manager.json");
    API::RemoteConfigManagerAuthored remote;
    Engine::JsonUtility::TryFromJson(text, remote, "remote-config-manager.json");
    return 0;
}
