#pragma once
// The invisible touch area of the HUD: a press anywhere moves the joystick widget under the
// finger and hands the touch to it; every frame the joystick's input is raised on
// OnChangeMoveInput (zero while no finger is down).
//
// While an enabled area exists it owns the player's movement: when no finger is down it passes
// the "Horizontal"/"Vertical" input axes (keys, pad, the autoplayer's virtual stick) instead, and
// the player stops reading the axes itself (Player::Update), so nothing drives the player twice.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"

class ControlPositionJoyStick : public Engine::Behaviour,
                                public Engine::UI::IPointerDownHandler,
                                public Engine::UI::IInitializePotentialDragHandler,
                                public Engine::UI::IDragHandler,
                                public Engine::UI::IPointerUpHandler {
public:
    Engine::Ref<Engine::UI::Joystick> _mJoyStick;
    bool disableWhenNotUse = true;
    Engine::Ref<Engine::UI::RectTransform> JoyStickParent;
    Engine::Ref<Engine::UI::RectTransform> JoyStickRect;
    Engine::UI::EventSystem* eventSystem = nullptr;
    Engine::Ref<Engine::UI::Canvas> _mCanvas;
    Engine::Ref<Engine::UI::RectTransform> _mCanvasRect;
    Engine::Ref<Engine::Camera> _mCamera;

    static inline Engine::Event<Engine::Vector2> OnChangeMoveInput;

    // Whether an enabled touch area exists (the player then leaves the axes to it).
    static bool HasActiveArea();

    void SetMainJoyStick(Engine::UI::Joystick* joystick);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnInitializePotentialDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;

protected:
    virtual void Init() {}
    virtual void OnPointerUpCallback() {}
    virtual void OnPointerDownCallback() {}
    virtual void OnDragCallback() {}

private:
    void ShowWhenIdle();
    int pressedPointer = -1;
    // Enabled areas; handles, so areas torn down without OnDisable (engine reset) read as gone.
    static inline std::vector<Engine::Ref<ControlPositionJoyStick>> activeAreas;
};
