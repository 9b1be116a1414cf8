#pragma once
// Upgraders apply the bought level of one upgrade to one object of the mart: how fast the player or
// a bot walks, how much a carrier holds, how large and how fast a machine is. At its first frame an
// upgrader marks its upgrade as found (the upgrade screen shows rows only for upgrades whose
// upgrader has ever started, so rows appear as the mart grows) and applies the stored level; after
// that it applies every level bought, shows its effect and swings the camera to upgradeCFT for the
// rig's blend time plus 0.5 s of real time.
//
// Several upgraders may share one upgrade (two workers, one speed): all of them react.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "state/ItemData.h"

class BotMover;
class ManufacturingMachine;
class PlayerMover;
class StackCollector;

class Upgrader : public Engine::Behaviour {
public:
    // The pending camera returns carry this tween id.
    static constexpr const char* kTweenId = "UPGRADE";
    // How long the camera rests on the upgraded object after its blend, in real seconds.
    static constexpr float kFocusMargin = 0.5f;

    // Authored.
    std::shared_ptr<UpgradeData> upgradeData;
    Engine::Ref<Engine::GameObject> effect;     // shown briefly at each upgrade
    Engine::Ref<Engine::Transform> upgradeCFT;  // what the camera looks at while it is shown

    virtual void SetUpgradeLevel(int level) = 0;
    // Handler of UpgradeData::OnUpgrade: reacts to its own upgrade only.
    void OnUpgrade(UpgradeData* data);

    // Marks the upgrade found, hides the effect, applies the stored level and starts listening.
    void Start() override;
    void OnDestroy() override;

    // The stored level of the upgrade, kept within 0..number of levels: a damaged store must not
    // make a walker run at a thousand units a second.
    int CurrentLevel() const;

private:
    bool listening = false;
};

class BotSpeedUpgrader : public Upgrader {
public:
    Engine::Ref<BotMover> mover;
    void SetUpgradeLevel(int level) override;
};

class CollectorCapacityUpgrader : public Upgrader {
public:
    Engine::Ref<StackCollector> collector;
    void SetUpgradeLevel(int level) override;
};

class MachineCapcityUpgrader : public Upgrader {
public:
    Engine::Ref<ManufacturingMachine> machine;
    void SetUpgradeLevel(int level) override;
};

class MachineSpeedUpgrader : public Upgrader {
public:
    Engine::Ref<ManufacturingMachine> machine;
    void SetUpgradeLevel(int level) override;
};

class PlayerSpeedUpgrader : public Upgrader {
public:
    Engine::Ref<PlayerMover> mover;
    void SetUpgradeLevel(int level) override;
};
