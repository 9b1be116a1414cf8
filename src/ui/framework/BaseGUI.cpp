/*
 * Switches a screen's object on and off, with the optional animation in between. isOpenning
 * changes before any animation starts, so a second Open returns at once and its finish never runs.
 */
#include "ui/framework/BaseGUI.h"

#include "platform/core/GameObject.h"

Engine::UI::Canvas* BaseGUI::MainCanvas() {
    if (!mainCanvas)
        mainCanvas = Engine::Ref<Engine::UI::Canvas>(gameObject()->GetComponent<Engine::UI::Canvas>());
    return mainCanvas.Get();
}

void BaseGUI::Open(std::vector<std::any> initParams, std::function<void()> finish) {
    if (isOpenning) return;
    isOpenning = true;
    if (GUIAnim* a = anim.Get()) {
        gameObject()->SetActive(true);
        isAnimating = true;
        // The completion can come after the screen is destroyed, so it checks a Ref first; finish
        // still runs then.
        Engine::Ref<BaseGUI> self(this);
        a->Open([self, finish = std::move(finish)] {
            if (self) self->isAnimating = false;
            if (finish) finish();
        });
        return;
    }
    if (finish) finish();
    gameObject()->SetActive(true);
}

void BaseGUI::Close(std::function<void()> finish) {
    GUIAnim* a = anim.Get();
    // Read before the flag is cleared: closing a screen that isn't open skips the animation.
    const bool wasOpen = isOpenning;
    isOpenning = false;
    if (a && wasOpen) {
        isAnimating = true;
        Engine::Ref<BaseGUI> self(this);
        a->Close([self, finish = std::move(finish)] {
            if (self) {
                self->isAnimating = false;
                self->gameObject()->SetActive(false);
            }
            if (finish) finish();
        });
        return;
    }
    if (finish) finish();
    gameObject()->SetActive(false);
}
