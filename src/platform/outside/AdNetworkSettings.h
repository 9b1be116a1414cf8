#pragma once
// How the local ad network behaves: per format, the chance a load finds an advert, the chance it
// fails outright, how long loads take, how long an advert runs and what an impression pays.
// Shipped in data/settings/ads-network.json; a run can point at another file or override it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonUtility.h"

namespace Engine {

struct AdFormatBehaviour {
    float fillRate = 1.0f;            // chance a load that did not fail finds an advert
    float failureRate = 0.0f;         // chance a load fails with a network error
    float displayFailureRate = 0.0f;  // chance a show fails
    float latencyMin = 0.5f;          // seconds a load takes, drawn in [min, max]
    float latencyMax = 1.5f;
    float length = 5.0f;     // seconds a full-screen advert runs; banners: seconds between refreshes
    float clickRate = 0.0f;  // chance a shown full-screen advert is clicked
    // Chance the viewer closes a shown full-screen advert halfway: a rewarded one then pays nothing.
    float closeEarlyRate = 0.0f;
    double revenueMin = 0.0;  // US dollars per impression, drawn in [min, max]
    double revenueMax = 0.0;
};
AISLES_JSON_RECORD(AdFormatBehaviour, fillRate, failureRate, displayFailureRate, latencyMin, latencyMax,
                   length, clickRate, closeEarlyRate, revenueMin, revenueMax)

struct AdNetworkSettings {
    float initLatency = 0.5f;  // seconds from InitializeSdk to the initialised notification
    std::string countryCode = "US";
    std::vector<std::string> networks{"LocalNetwork"};  // network names drawn for each advert
    // Every load and show fails: for trying the game without adverts.
    bool failEverything = false;
    AdFormatBehaviour banner;
    AdFormatBehaviour interstitial;
    AdFormatBehaviour rewarded;
    AdFormatBehaviour appOpen;

    // Reads a settings file. A missing or unreadable file, or a value out of range, is logged and
    // leaves `out` at the built-in values; returns whether the file was used.
    static bool Load(const std::string& path, AdNetworkSettings& out);
    // Checks ranges (rates in [0, 1], non-negative times and revenue, min <= max); names the
    // first bad field in `problem`.
    bool Validate(std::string& problem) const;
};
AISLES_JSON_RECORD(AdNetworkSettings, initLatency, countryCode, networks, failEverything, banner,
                   interstitial, rewarded, appOpen)

}  // namespace Engine
