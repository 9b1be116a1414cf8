#pragma once
// The debug panel: buttons that drive the ad, analytics and remote-configuration services by hand,
// and three lines telling what they answered. It exists only with --dev (TestPanel::Create), kept
// across maps, folded away behind a small "DEV" tab in the top-left corner.
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/RemoteConfigManager.h"
#include "ui/framework/CanvasManager.h"

class TestPanelController : public API::UI::BaseUIComp {
public:
    static constexpr const char* kPlacement = "show_full_button";

    // Authored.
    Engine::Ref<Engine::UI::Text> RemoteText, AdsText, LogText;
    Engine::Ref<Engine::UI::Button> ShowBanner, HideBanner, ShowFull, ShowReward, ShowFullReward,
        LogStartLevel, LogEndLevel, LogUseItem;

    float levelStartTime = 0;  // game time of the last level-start press

    // Wires the buttons, and listens for the remote configuration's fetch when that manager exists.
    void Start() override;
    void OnDestroy() override;

    void OnShowBanner();
    void OnHideBanner();
    void OnShowFull();
    void OnShowReward();
    void OnShowFullReward();
    void OnLogStartLevel();
    void OnLogEndLevel();
    void OnLogUseItem();
    void OnFetchComplete();

private:
    void SetAds(const char* text);
    void SetLog(const char* text);
    Engine::Ref<API::RemoteConfig::RemoteConfigManager> subscribed;
};

namespace TestPanel {
// Builds the panel in the first scene, kept across maps. Nothing without --dev.
Engine::GameObject* Create();
}  // namespace TestPanel
