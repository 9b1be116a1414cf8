// The advertising settings record: the built-in files, the stored "AdsSetting" value and the
// remote-configuration value all go through the same reader, and its text is masked for the log.
// A record read once must write and read back as itself.
#include <cstdlib>

#include "FuzzSupport.h"
#include "services/AdsSetting.h"

using API::Ads::AdsSetting;
using API::Ads::AdsSettingJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    const std::string text = Fuzz::Text(data, size);
    AdsSettingJson::ForLog(text);
    AdsSetting setting;
    if (!AdsSettingJson::TryParse(text, setting, "fuzz")) return 0;
    const std::string saved = AdsSettingJson::ToJson(setting);
    AdsSetting again;
    if (!AdsSettingJson::TryParse(saved, again, "fuzz") || AdsSettingJson::ToJson(again) != saved)
        std::abort();
    return 0;
}
