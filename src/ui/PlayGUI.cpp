#include "ui/PlayGUI.h"

#include "characters/EmojiBubble.h"
#include "foundation/PoolObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "progression/TimeExtension.h"
#include "state/DataManager.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/GuiName.h"
#include "ui/world/TransformFollowerUI.h"

void PlayGUI::Awake() {
    Service::Awake();

    WireScreenButton(SettingButton.Get(), std::string(GuiName::Setting), false);
    WireScreenButton(UpgradeButton.Get(), std::string(GuiName::Upgrade), true);
    WireScreenButton(ShopButton.Get(), std::string(GuiName::Shop), true);
    WireScreenButton(martIncomeButton.Get(), std::string(GuiName::MartIncome), true);
    if (Engine::UI::Button* car = CarButton.Get()) car->onClick.Add(this, &PlayGUI::OnCarButton);
    // The buff buttons have no action yet.

    for (auto& j : joysticks)
        if (Engine::UI::Joystick* joystick = j.Get()) joystick->gameObject()->SetActive(false);
    SetJoyStick(defaultJoystick);
    OnJoyStickChange();
    DataManager::OnTurnOnOffJoystick.Add(this, &PlayGUI::OnJoyStickChange);
    EmojiBubbles::SetLayer(this);
}

void PlayGUI::OnDestroy() {
    DataManager::OnTurnOnOffJoystick.Remove(this, &PlayGUI::OnJoyStickChange);
    if (EmojiBubbles::Layer() == this) EmojiBubbles::SetLayer(nullptr);
}

void PlayGUI::WireScreenButton(Engine::UI::Button* button, const std::string& screen,
                               bool refuseDuringCountdown) {
    if (!button) return;
    GUIController* controller = GUIController::Ins();
    const bool exists =
        Engine::Resources::Load((controller ? controller->UIPath : std::string("GUI/")) + screen);
    button->gameObject()->SetActive(exists);
    if (!exists) return;
    Engine::Ref<PlayGUI> self(this);
    button->onClick.Add([self, screen, refuseDuringCountdown] {
        if (!self || (refuseDuringCountdown && self->CountdownRuns())) return;
        if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(screen);
    });
}

bool PlayGUI::CountdownRuns() const {
    InterAdsWaiter* waiter = adsWaiter.Get();
    return waiter && waiter->IsWaittingShow();
}

void PlayGUI::OnCarButton() {
    if (CountdownRuns()) return;
    OnShowCarOrderEvent.Invoke();
}

void PlayGUI::OnCarComeIn() {
    if (Engine::UI::Button* b = CarButton.Get()) b->gameObject()->SetActive(true);
}

void PlayGUI::OnCarLeave() {
    if (Engine::UI::Button* b = CarButton.Get()) b->gameObject()->SetActive(false);
}

void PlayGUI::OnStayingTimeReduce(float seconds) {
    if (Engine::UI::Text* t = carStayingTimeText.Get())
        t->SetText(TimeExtension::GetMinuteFormat(static_cast<int>(seconds)));
}

void PlayGUI::SetJoyStick(ControlJoyStickType type) {
    const size_t index = static_cast<size_t>(type);
    ControlPositionJoyStick* controller = joystickController.Get();
    if (!controller || index >= joysticks.size()) return;
    controller->SetMainJoyStick(joysticks[index].Get());
}

void PlayGUI::SetFixed() {
    SetJoyStick(ControlJoyStickType::Fixed);
    if (DataManager* data = DataManager::Ins()) data->SetShowJoystick(true);
}

void PlayGUI::SetDynamic() {
    SetJoyStick(ControlJoyStickType::Dynamic);
    if (DataManager* data = DataManager::Ins()) data->SetShowJoystick(false);
}

void PlayGUI::AddCoin() {
    Engine::Log::Info("Add coin");
    if (DataManager* data = DataManager::Ins()) data->EarnMoneyInMap(10000);
}

void PlayGUI::OnJoyStickChange() {
    DataManager* data = DataManager::Ins();
    const bool show = !data || data->ShowJoystick();
    for (auto& i : joystickImages)
        if (Engine::UI::Image* image = i.Get()) image->SetEnabled(show);
}

Engine::Vector2 PlayGUI::GetAnchorPos(Engine::UI::RectTransform* UIElementParent,
                                      Engine::Vector3 worldPosition) const {
    if (!UIElementParent) return {};
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return {};
    Engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    // Both canvas modes cover the screen, so the screen point converts the same way; a camera
    // canvas only differs in which camera it would hand the conversion.
    UIElementParent->SyncChain();
    Engine::Vector2 local = UIElementParent->ScreenToLocalPoint({screen.x, screen.y});
    // Anchored positions of children pinned at the parent's centre.
    Engine::Vector2 size = UIElementParent->size();
    Engine::Vector2 pivot = UIElementParent->pivot();
    return {local.x - (0.5f - pivot.x) * size.x, local.y - (0.5f - pivot.y) * size.y};
}

TransformFollowerUI* PlayGUI::SpawnControlPositionUI(const Engine::Template* tmpl,
                                                     Engine::Transform* target) {
    PoolObjects* pool = PoolObjects::Ins();
    Engine::UI::RectTransform* layer = worldFollowerParent.Get();
    if (!pool || !tmpl || !layer) return nullptr;
    auto* ui = pool->SpawnObject<TransformFollowerUI>(tmpl, layer->transform());
    if (!ui) return nullptr;
    ui->SetFollowTarget(target)->SetParent(layer)->ResetTransform()->ResetPos();
    return ui;
}
