#pragma once
// A pressable widget: onClick runs when a press and its release land on the button while it is
// interactable (its own flag and every canvas group above it). Pressing shrinks it a little with
// a short tween and releasing springs it back, on unscaled time so paused menus still respond;
// a button that is not interactable is drawn tinted.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Event<> onClick;
    // What the tint applies to; the graphic on the button's own object unless set.
    Ref<Graphic> targetGraphic;
    Color disabledTint = Color(0.62f, 0.62f, 0.66f, 0.85f);
    float pressedScale = 0.92f;
    float pressDuration = 0.08f;
    float releaseDuration = 0.14f;
    // Off when something else answers the press with the button's scale.
    bool animatesPress = true;

    // Runs for every button as it wakes; the game dresses all of its buttons alike through it
    // (a press response and a click sound) without each screen having to.
    using Dresser = void (*)(Button&);
    static void SetDresser(Dresser dresser) { dresser_ = dresser; }
    static Dresser GetDresser() { return dresser_; }

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value);
    // The button's own flag and every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressCount > 0; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void AnimateScale(Vector3 to, float duration, bool springy);
    void RefreshTint();

    bool isInteractable = true;
    int pressCount = 0;  // pointers holding it down
    Vector3 restScale = Vector3::one();
    uint64_t seenGroupVersion = 0;
    bool tintedDisabled = false;
    static inline Dresser dresser_ = nullptr;
};

}  // namespace Engine::UI
