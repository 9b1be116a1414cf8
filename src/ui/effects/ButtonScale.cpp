#include "ui/effects/ButtonScale.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {
void Dress(Engine::UI::Button& button) {
    if (!button.GetComponent<ButtonScale>()) button.gameObject()->AddComponent<ButtonScale>();
}
}  // namespace

void ButtonScale::InstallForAllButtons() {
    Engine::UI::Button::SetDresser(&Dress);
}

void ButtonScale::Awake() {
    button = GetComponent<Engine::UI::Button>();
    // Two answers to one press would fight over the scale.
    if (Engine::UI::Button* b = button.Get()) b->animatesPress = false;
}

void ButtonScale::OnDisable() {
    // A button hidden while held comes back at rest, not shrunk.
    isPressed = false;
    transform()->SetLocalScale(Engine::Vector3::one());
}

void ButtonScale::OnPointerDown(Engine::UI::PointerEventData&) {
    Engine::UI::Button* b = button.Get();
    if (b && !b->IsInteractable()) return;
    if (AudioManager* audio = AudioManager::Ins(); audio && audio->buttonClickAudio)
        audio->PlaySound(audio->buttonClickAudio, AudioMixerGroupType::SFX, false);
    isPressed = true;
}

void ButtonScale::OnPointerUp(Engine::UI::PointerEventData&) {
    isPressed = false;
}

void ButtonScale::LateUpdate() {
    // Locked under the finger: it lets go rather than stay shrunk until the finger lifts.
    if (isPressed)
        if (Engine::UI::Button* b = button.Get(); b && !b->IsInteractable()) isPressed = false;
    const float target = isPressed ? zoomInScale : 1.0f;
    const Engine::Vector3 now = transform()->localScale();
    if (now.x == target && now.y == target && now.z == target) return;
    const float t = std::clamp(zoomSpeed, 0.0f, 1.0f);
    Engine::Vector3 next = Engine::Vector3::Lerp(now, Engine::Vector3::one() * target, t);
    // Settle exactly instead of creeping towards the target for ever.
    if (std::abs(next.x - target) < 1e-4f && std::abs(next.y - target) < 1e-4f &&
        std::abs(next.z - target) < 1e-4f)
        next = Engine::Vector3::one() * target;
    transform()->SetLocalScale(next);
}
