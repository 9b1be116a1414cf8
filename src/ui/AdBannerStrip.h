#pragma once
// The banner advert as the window shows it: a strip across the screen at the anchor the ad
// network was given (top, middle or bottom; the creative sits left, centred or right in it) with
// the background colour it was given. It follows the local ad network every frame: drawn only
// while the network has a banner shown and loaded. A tap on the creative is a banner click.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/outside/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class AdBannerStrip : public Engine::Behaviour {
public:
    // Canvas units: thin enough to leave the joystick's ground clear, as tall as a phone banner.
    static constexpr float Height = 100;

    // Builds the strip under `parent`, a rectangle stretched over a root canvas.
    static AdBannerStrip* Build(Engine::Transform* parent);

    Engine::Ref<Engine::UI::RectTransform> strip;
    Engine::Ref<Engine::UI::Image> background;
    Engine::Ref<Engine::UI::RectTransform> creative;
    Engine::Ref<Engine::UI::Button> button;

    // The ad unit drawn now; empty when no banner is drawn.
    const std::string& ShownAdUnit() const { return shownUnit; }
    Engine::AdBannerPosition ShownPosition() const { return position; }

    // Screen pixels the drawn banner takes from the top and the bottom edge (0 when none, and
    // for a banner in the middle), so the HUD can keep its buttons clear of it.
    static float CoveredTop() { return coveredTop; }
    static float CoveredBottom() { return coveredBottom; }
    // The drawn banner's box in screen pixels (origin bottom-left); false when none is drawn.
    static bool DrawnBox(Engine::Vector2& min, Engine::Vector2& max) {
        min = drawnMin;
        max = drawnMax;
        return drawn;
    }

    void Update() override;
    void OnDisable() override;

private:
    void Place(Engine::AdBannerPosition at, Engine::Color color);
    void OnClick();

    std::string shownUnit;
    Engine::AdBannerPosition position = Engine::AdBannerPosition::BottomCenter;
    Engine::Color color{0, 0, 0, 1};
    bool placed = false;
    static inline float coveredTop = 0, coveredBottom = 0;
    static inline bool drawn = false;
    static inline Engine::Vector2 drawnMin, drawnMax;
};

// Keeps a HUD rectangle (the HUD's safe area) clear of the banner: its top or bottom edge moves in
// by what the banner covers beyond the device's own safe-area inset.
class BannerClearance : public Engine::Behaviour {
public:
    void LateUpdate() override;
};
