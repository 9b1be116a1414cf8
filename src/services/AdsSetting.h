#pragma once
// The advertising settings record. Its JSON form (member names and order as declared, no white
// space) is an outside interface: the remote-configuration key carries it and the store keeps
// it under "AdsSetting". The built-in records ship as data/settings/ads-setting-*.json.
#include <string>
#include <string_view>

#include "platform/json/JsonUtility.h"

namespace API::Ads {

enum class BannerColor : int { Black = 0, NoColor = 1 };

struct AdsSetting {
    bool IsUseMediator = false;
    std::string SDK_KEY_MEDIATOR;
    std::string BANNER_ID_MEDIATOR;
    std::string FULL_REWARD_ID_MEDIATOR;  // carried, never used
    std::string FULL_ID_MEDIATOR;
    std::string REWARD_ID_MEDIATOR;
    std::string AOA_ID_MEDIATOR;
    bool IsUseAppOpenAd = false;
    bool IsShowBanner = false;
    bool IsBannerInStart = false;
    int BannerPosition = 0;  // the network's banner anchor, TopLeft 0 ... BottomRight 8
    ::API::Ads::BannerColor BannerColor = ::API::Ads::BannerColor::Black;
    int MaxClickBanner = 0;
    int TimeBetweenRefocusShow = 0;  // seconds
    int TimeBetweenShowFull = 0;     // seconds of game clock between interstitials
    int MaxClickFull = 0;
    int MaxClickVideo = 0;
    bool IsRefocusShowAds = false;
    bool SkipAOAInFirstTimeLogin = false;
};
AISLES_JSON_RECORD(AdsSetting, IsUseMediator, SDK_KEY_MEDIATOR, BANNER_ID_MEDIATOR, FULL_REWARD_ID_MEDIATOR,
                   FULL_ID_MEDIATOR, REWARD_ID_MEDIATOR, AOA_ID_MEDIATOR, IsUseAppOpenAd, IsShowBanner,
                   IsBannerInStart, BannerPosition, BannerColor, MaxClickBanner, TimeBetweenRefocusShow,
                   TimeBetweenShowFull, MaxClickFull, MaxClickVideo, IsRefocusShowAds,
                   SkipAOAInFirstTimeLogin)

// Reading and logging settings text that came from the store or the remote service. The text
// holds the account key, so neither the parse errors nor the log lines ever repeat it.
class AdsSettingJson {
public:
    static std::string ToJson(const AdsSetting& setting) { return Engine::JsonUtility::ToJson(setting); }
    // Parses `text` into `out`; on failure logs one line naming `source` (never the text) and
    // leaves `out` as it was.
    static bool TryParse(std::string_view text, AdsSetting& out, std::string_view source);
    // The text fit for a log line: a settings object with its account key masked, "O" as it
    // stands, anything else only described.
    static std::string ForLog(std::string_view text);
    // Reads a settings file (a built-in record); false, logged, when it is missing or unusable.
    static bool LoadFile(const std::string& path, AdsSetting& out);
};

}  // namespace API::Ads
