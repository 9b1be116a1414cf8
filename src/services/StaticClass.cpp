/*
 * Builds the game's store page address, opens or shares links, and sorts screens into device types
 * by aspect ratio. The "more games" link is kept in PlayerPrefs, and MoreGame falls back to
 * RateApp when none is stored.
 */
#include "services/StaticClass.h"

#include "platform/core/Log.h"
#include "platform/outside/Links.h"
#include "platform/outside/OutsideServices.h"
#include "platform/store/PlayerPrefs.h"

std::string StaticClass::MoreGameLink() {
    return Engine::PlayerPrefs::GetString(MORE_GAME, "");
}

void StaticClass::SetMoreGameLink(const std::string& value) {
    Engine::PlayerPrefs::SetString(MORE_GAME, value);
}

std::string StaticClass::StorePageAddress(bool secure) {
    return std::string(secure ? "https://" : "http://") + STORE_HOST +
           "/store/apps/details?id=" + APPLICATION_ID;
}

// RATE is set once the page has been requested; it does not show that a rating was given.
// MoreGame's fallback sets it as well.
void StaticClass::RateApp() {
    Engine::OutsideServices::Links().OpenUrl(StorePageAddress(false));
    Engine::PlayerPrefs::SetInt(RATE, 1);
}

void StaticClass::ShareApp() {
    if (!IsAndroid()) return;
    Engine::OutsideServices::Links().ShareText(StorePageAddress(true));
}

void StaticClass::MoreGame() {
    std::string link = MoreGameLink();
    if (link.empty()) {
        RateApp();
        return;
    }
    // The stored address is untrusted text: only a web address goes to the system opener.
    if (!Engine::LinkOpener::IsWebAddress(link)) {
        Engine::Log::Warn("More games: the stored address '{}' is not an http(s) address; not opened",
                          Engine::LinkOpener::ForLog(link));
        return;
    }
    Engine::OutsideServices::Links().OpenUrl(link);
}

// 4:3 and 16:10 give Tablet, 16:9 (about 1.778) lies just past the 1.775 limit and gives Normal,
// and 2.0 upwards gives Long. Ratios below 4:3, portrait ones included, are Normal.
DeviceType StaticClass::GetCurDeviceType(float aspect) {
    if (aspect >= 1.3333334f && aspect < 1.775f) return DeviceType::Tablet;
    if (aspect >= 2.0f) return DeviceType::Long;
    return DeviceType::Normal;
}
