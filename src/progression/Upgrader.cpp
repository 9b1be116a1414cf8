/*
 * Carries a stored upgrade level to the component that uses it. Start pushes the level once and
 * subscribes; from then on each matching OnUpgrade event pushes it again through the virtual
 * SetUpgradeLevel. The subclasses differ only in the component and setter they reach, and do
 * nothing when their reference is empty.
 */
#include "progression/Upgrader.h"

#include <algorithm>

#include "bots/BotMover.h"
#include "characters/CameraController.h"
#include "characters/Player.h"
#include "characters/PlayerMover.h"
#include "characters/StackCollector.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "stations/ManufacturingMachine.h"
#include "stations/MartManager.h"

namespace {

Player* MapPlayer() {
    if (auto* mart = ServiceLocator::Instance()->GetService<MartManager>(false))
        if (Player* p = mart->MainPlayer()) return p;
    return Engine::Runtime::Get().FindObjectOfType<Player>();
}

}  // namespace

int Upgrader::CurrentLevel() const {
    if (!upgradeData) return 0;
    // With three level entries the result runs from 0 to 3, both included: a stored 7 becomes 3
    // and a stored -1 becomes 0.
    const int max = static_cast<int>(upgradeData->UpgradeLevelDatas.size());
    return std::clamp(upgradeData->Level(), 0, max);
}

void Upgrader::Start() {
    // Hidden before the data test, so an upgrader without an upgrade does not leave its effect
    // showing.
    if (Engine::GameObject* e = effect.Get()) e->SetActive(false);
    if (!upgradeData) return;
    upgradeData->SetIsUnlocked(true);
    SetUpgradeLevel(CurrentLevel());
    UpgradeData::OnUpgrade.Add(this, &Upgrader::OnUpgrade);
    listening = true;
}

void Upgrader::OnDestroy() {
    if (listening) UpgradeData::OnUpgrade.Remove(this, &Upgrader::OnUpgrade);
    listening = false;
}

void Upgrader::OnUpgrade(UpgradeData* data) {
    // Matched by ID, not by pointer; the level applied still comes from this upgrader's own
    // record.
    if (!data || !upgradeData || data->ID != upgradeData->ID) return;
    SetUpgradeLevel(CurrentLevel());
    if (Engine::GameObject* e = effect.Get()) e->SetActive(true);
    auto* cameras = ServiceLocator::Instance()->GetService<CameraController>(false);
    if (cameras) cameras->SetCameraFollow(upgradeCFT.Get(), true);
    const float wait = (cameras ? cameras->TimeChangeCamera() : 0.0f) + kFocusMargin;
    Engine::Ref<Upgrader> self(this);
    Engine::TweenManager::Instance()
        .DelayedCall(
            wait,
            [self] {
                // The upgrader may be gone by now, so only the effect depends on it; the camera
                // goes back to the player either way.
                if (Upgrader* u = self.Get())
                    if (Engine::GameObject* e = u->effect.Get()) e->SetActive(false);
                if (Player* player = MapPlayer()) player->RefocusCamera();
            },
            true)
        .SetId(kTweenId);
}

void BotSpeedUpgrader::SetUpgradeLevel(int level) {
    if (BotMover* m = mover.Get()) m->SetUpgradeLevel(level);
}

void CollectorCapacityUpgrader::SetUpgradeLevel(int level) {
    if (StackCollector* c = collector.Get()) c->SetUpgradeLevel(level);
}

void MachineCapcityUpgrader::SetUpgradeLevel(int level) {
    if (ManufacturingMachine* m = machine.Get()) m->SetCapacityLevel(level);
}

void MachineSpeedUpgrader::SetUpgradeLevel(int level) {
    if (ManufacturingMachine* m = machine.Get()) m->SetManuSpeedLevel(level);
}

void PlayerSpeedUpgrader::SetUpgradeLevel(int level) {
    if (PlayerMover* m = mover.Get()) m->SetUpgradeLevel(level);
}
