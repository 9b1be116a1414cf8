#pragma once
// Shared store keys and the application-store actions (rate, share, more games). The store
// actions are hooks for buttons; nothing in the game calls them.
#include <string>

enum class DeviceType { Normal = 0, Long = 1, Tablet = 2 };

class StaticClass {
public:
    static constexpr const char* ADS_SETTING = "AdsSetting";
    static constexpr const char* RATE = "IsRate";
    static constexpr const char* MORE_GAME = "MoreGame";

    // The application's identifier in the store and the store's product-page host.
    static constexpr const char* APPLICATION_ID = "com.aisles.mart";
    static constexpr const char* STORE_HOST = "play.google.com";

    // The desktop build stands in for the Android build: it takes the Android settings.
    static bool IsAndroid() { return true; }
    static bool IsIOS() { return false; }

    // The address of a page with more games ("MoreGame", empty when unset).
    static std::string MoreGameLink();
    static void SetMoreGameLink(const std::string& value);

    // The store's product page of this application, on the plain or the encrypted web scheme.
    static std::string StorePageAddress(bool secure);

    // Opens the store page, then stores 1 under "IsRate".
    static void RateApp();
    // Offers the store page to the share sheet (Android only).
    static void ShareApp();
    // The more-games page when one is stored and it is an http(s) address; the store page (as
    // RateApp) when none is stored; anything else is refused and logged.
    static void MoreGame();

    // The screen's kind by its aspect ratio (width / height).
    static DeviceType GetCurDeviceType(float aspect);
};
