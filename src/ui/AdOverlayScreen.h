#pragma once
// How adverts look in a window. A full-screen advert (interstitial, rewarded or app-open) covers
// everything with a plainly pretend advert card, a countdown and a close button that wakes up
// once closing is allowed; while it is up the game under it gets no input at all (pointers stop
// at the cover, keys and sticks read nothing). The advert closes itself when its length has run,
// so an unattended window keeps playing. Closing a rewarded advert before its end earns nothing.
// The banner strip (AdBannerStrip) lives on the same screen, under the full-screen layer.
//
// The ad network stand-in decides what is shown and when; this screen only draws it and reports
// how it closed. Headless runs keep the network's self-closing overlay instead.
#include <array>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/outside/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class AdBannerStrip;

class AdOverlayScreen : public Engine::Behaviour, public Engine::AdOverlay {
public:
    // Seconds into an advert from which the close button works (capped at the advert's length).
    struct CloseRule {
        float interstitial = 3;
        float rewarded = 5;
        float appOpen = 2;
    };
    CloseRule closeAfter;

    // Builds the screen on an object of its own that survives map loads and makes it the ad
    // network's overlay until it is destroyed.
    static AdOverlayScreen* Create();

    void Show(Engine::AdFormat format, float seconds, std::function<void(bool completed)> onClosed) override;

    bool IsShowing() const { return showing; }
    Engine::AdFormat ShownFormat() const { return format; }
    // Whether the close button works now.
    bool CanClose() const;
    // Seconds until the advert ends by itself.
    float Remaining() const;

    // Widgets, for the builder and tests.
    Engine::Ref<Engine::GameObject> layer;  // the full-screen advert
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::Image> closeRing;  // fills while closing is not allowed yet
    Engine::Ref<Engine::UI::Text> closeLabel;  // seconds until closing is allowed, then "X"
    Engine::Ref<Engine::UI::Image> glow;
    Engine::Ref<Engine::UI::Image> card;
    Engine::Ref<Engine::UI::Image> heroIcon;
    Engine::Ref<Engine::UI::Text> headline;
    Engine::Ref<Engine::UI::Text> tagline;
    Engine::Ref<Engine::UI::Text> callToAction;
    Engine::Ref<Engine::UI::Image> callToActionBack;
    Engine::Ref<Engine::UI::Text> caption;  // what this format means for the player
    Engine::Ref<Engine::UI::Text> status;   // "Reward in 12 s", "Ends in 3 s"
    Engine::Ref<Engine::UI::Image> progressFill;
    Engine::Ref<AdBannerStrip> banner;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCloseButton();
    void Finish(bool completed);
    void Refresh();
    void ApplyCreative();
    float CloseDelay() const;

    bool showing = false;
    Engine::AdFormat format = Engine::AdFormat::Interstitial;
    float length = 0;
    double shownAt = 0;  // real time
    int shownCount = 0;  // picks the pretend creative, in turn
    std::function<void(bool)> pending;
};
