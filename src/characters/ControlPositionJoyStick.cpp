/*
 * Turns a press anywhere on this area into joystick input: the stick jumps to the press point,
 * then receives the same press, drag and release events. Update reads the stick, falling back to
 * the input axes, and sends the move vector to the listeners of OnChangeMoveInput. Enabled areas
 * list themselves in activeAreas, which HasActiveArea checks.
 */
#include "characters/ControlPositionJoyStick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void ControlPositionJoyStick::Awake() {
    JoyStickParent = Engine::Ref<Engine::UI::RectTransform>(Engine::UI::RectTransform::Ensure(gameObject()));
    SetMainJoyStick(_mJoyStick.Get());
}

bool ControlPositionJoyStick::HasActiveArea() {
    for (const auto& area : activeAreas)
        if (area) return true;
    return false;
}

void ControlPositionJoyStick::OnEnable() {
    activeAreas.emplace_back(this);
}

void ControlPositionJoyStick::OnDisable() {
    // Clears out references to areas that no longer exist along with this one.
    std::erase_if(activeAreas,
                  [this](const Engine::Ref<ControlPositionJoyStick>& a) { return !a || a.Get() == this; });
    // A finger still down when the area goes must not leave the player running.
    if (Engine::UI::Joystick* j = _mJoyStick.Get()) {
        Engine::UI::PointerEventData release;
        // The release is sent even when nothing is pressed, with pointer 0 in place of -1.
        release.pointerId = pressedPointer < 0 ? 0 : pressedPointer;
        j->OnPointerUp(release);
        ShowWhenIdle();
    }
    pressedPointer = -1;
    // No more frames are raised from here: the last word is "stopped".
    OnChangeMoveInput.Invoke(Engine::Vector2{});
}

void ControlPositionJoyStick::SetMainJoyStick(Engine::UI::Joystick* joystick) {
    // Handlers come off the old stick before any are added, so setting the same stick again, as
    // Awake does with the authored one, does not subscribe twice.
    if (Engine::UI::Joystick* old = _mJoyStick.Get()) {
        old->OnPointerUpEvent.Remove(this, &ControlPositionJoyStick::OnPointerUpCallback);
        old->OnPointerDownEvent.Remove(this, &ControlPositionJoyStick::OnPointerDownCallback);
        old->OnDragEvent.Remove(this, &ControlPositionJoyStick::OnDragCallback);
    }
    _mJoyStick = Engine::Ref<Engine::UI::Joystick>(joystick);
    if (!joystick) return;
    JoyStickRect = Engine::Ref<Engine::UI::RectTransform>(
        joystick->gameObject()->GetComponent<Engine::UI::RectTransform>());
    _mCamera = Engine::Ref<Engine::Camera>(Engine::Camera::main());
    eventSystem = &Engine::UI::EventSystem::Current();
    if (Engine::UI::RectTransform* r = JoyStickParent.Get()) {
        Engine::UI::Canvas* c = r->canvas();
        // When the rect reports no canvas, the nearest one is searched for from this object up
        // through its parents.
        for (Engine::Transform* t = transform(); !c && t; t = t->parent())
            c = t->gameObject()->GetComponent<Engine::UI::Canvas>();
        _mCanvas = Engine::Ref<Engine::UI::Canvas>(c);
        _mCanvasRect = Engine::Ref<Engine::UI::RectTransform>(c ? c->rectTransform() : nullptr);
    }
    joystick->OnPointerUpEvent.Add(this, &ControlPositionJoyStick::OnPointerUpCallback);
    joystick->OnPointerDownEvent.Add(this, &ControlPositionJoyStick::OnPointerDownCallback);
    joystick->OnDragEvent.Add(this, &ControlPositionJoyStick::OnDragCallback);
    Init();
    joystick->SetUp();
    ShowWhenIdle();
}

void ControlPositionJoyStick::ShowWhenIdle() {
    // With disableWhenNotUse the stick's object is inactive between presses, so the press has to
    // land on this area, whose OnPointerDown shows it again.
    if (Engine::UI::Joystick* j = _mJoyStick.Get()) j->gameObject()->SetActive(!disableWhenNotUse);
}

void ControlPositionJoyStick::Update() {
    // With no listeners, neither the stick nor the axes are read.
    if (OnChangeMoveInput.Empty()) return;
    Engine::Vector2 value;
    if (Engine::UI::Joystick* j = _mJoyStick.Get()) value = {j->Horizontal(), j->Vertical()};
    // The axes count only while the stick is centred and no finger is down, so a finger resting at
    // the centre means stop.
    if (value.x == 0 && value.y == 0 && pressedPointer < 0)
        value = {Engine::Input::GetAxis("Horizontal"), Engine::Input::GetAxis("Vertical")};
    OnChangeMoveInput.Invoke(value);
}

void ControlPositionJoyStick::OnPointerDown(Engine::UI::PointerEventData& e) {
    Engine::UI::Joystick* j = _mJoyStick.Get();
    if (!j) return;
    pressedPointer = e.pointerId;
    if (Engine::UI::RectTransform* r = JoyStickRect.Get()) {
        // Overlay canvases place UI in screen pixels: the press point is the world position.
        r->transform()->SetPosition({e.position.x, e.position.y, r->transform()->position().z});
    }
    j->OnPointerDown(e);
    j->gameObject()->SetActive(true);
}

void ControlPositionJoyStick::OnInitializePotentialDrag(Engine::UI::PointerEventData& e) {
    // The stick follows the finger from the first pixel.
    e.useDragThreshold = false;
}

void ControlPositionJoyStick::OnDrag(Engine::UI::PointerEventData& e) {
    if (Engine::UI::Joystick* j = _mJoyStick.Get()) j->OnDrag(e);
}

void ControlPositionJoyStick::OnPointerUp(Engine::UI::PointerEventData& e) {
    // Back to -1, so the axes can drive movement again from the next Update.
    pressedPointer = -1;
    if (Engine::UI::Joystick* j = _mJoyStick.Get()) {
        j->OnPointerUp(e);
        ShowWhenIdle();
    }
}
