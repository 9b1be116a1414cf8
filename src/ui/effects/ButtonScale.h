#pragma once
// The press response every button of the game wears: pointer down on an interactable button plays
// the click sound and marks it pressed, pointer up clears the mark, and after each frame's updates
// the scale closes a fraction `zoomSpeed` of its distance to the target (`zoomInScale` while
// pressed, 1 otherwise): the button shrinks while held and springs back at a per-frame rate.
//
// InstallForAllButtons() makes every button that wakes from then on carry one (and leave its own
// press tween off), so screens built later get it without asking.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

class ButtonScale : public Engine::Behaviour,
                    public Engine::UI::IPointerDownHandler,
                    public Engine::UI::IPointerUpHandler {
public:
    enum class ButtonScaleType { ZoomIn = 0, ZoomOut = 1 };

    ButtonScaleType type = ButtonScaleType::ZoomIn;  // carried; nothing reads it
    float zoomInScale = 0.9f;
    float zoomSpeed = 0.5f;
    bool isPressed = false;

    static void InstallForAllButtons();

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;

private:
    Engine::Ref<Engine::UI::Button> button;
};
