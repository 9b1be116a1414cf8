#pragma once
// The screen shown while a map loads. Its bar fills while the map-loading routine waits for the
// scene and for an app-open advert.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "ui/framework/BaseGUI.h"

class LoadingGUI : public BaseGUI {
public:
    std::vector<Engine::Ref<Engine::UI::Graphic>> graphics;  // faded together by Show and Hide
    float minLoadTime = 0;                                   // carried; nothing reads it
    Engine::Ref<Engine::GameObject> loadingBar;
    Engine::Ref<Engine::UI::Image> loadingBarFill;  // fill amount 0..1 is the progress

    // The first loading screen that was enabled (empty once it is destroyed).
    static LoadingGUI* Ins() { return ins.Get(); }

    // Empties the bar, shows it and fills it over 15 s.
    void ShowLoadingBarFirst();
    // Finishes the fill in 0.3 s.
    void ShowLoadingBarAoaDone();
    // Stops the fill and hides the bar.
    void OffLoadingBar();
    // Alternatives to the controller's open and close that nothing calls: full alpha at once, and
    // a 5 s fade then deactivation on the unscaled clock.
    void Show();
    void Hide();

    // Kills the tweens on the bar's fill image.
    void KillFillTweens();
    // Tweens the fill amount to `to` (targets the fill image, so KillFillTweens stops it).
    static void TweenFill(Engine::UI::Image* image, float to, float duration);

    void OnEnable() override;

private:
    static inline Engine::Ref<LoadingGUI> ins;
};
