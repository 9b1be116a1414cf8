#pragma once
// Catalogue records of hats and upgrades. They are authored data (data/catalogue/); the game
// never creates or edits them at run time, only the store values behind their accessors.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/render/PrimitiveMesh.h"

namespace Engine {
struct Template;
}

class ItemData {
public:
    virtual ~ItemData() = default;

    std::string ID;  // unique within hats and upgrades together: they share "IS_UNLOCK_UPGRADE"
    std::string Name;
    std::string Avatar;  // picture name

    // "IS_UNLOCK_UPGRADE" + ID.
    bool IsUnlocked() const;
    void SetIsUnlocked(bool value);
};

enum class HatUnlockType { Coin = 0, WatchAds = 1 };

class HatData : public ItemData {
public:
    int Cost = 0;
    std::string Model;  // name of the hat's object template
    HatUnlockType UnlockType = HatUnlockType::Coin;

    // The registered template named by Model, or null.
    const Engine::Template* ModelTemplate() const;
};

// One shape of a hat's model, in head units: the origin is the top of the head, y is up, z points
// where the face looks, and the head is 1 across, so one model fits every head it is put on.
struct HatPart {
    Engine::Render::PrimitiveKind Shape = Engine::Render::PrimitiveKind::Box;
    Engine::Color Color = Engine::Color::white();
    Engine::Vector3 At;
    Engine::Vector3 Size = Engine::Vector3::one();
    Engine::Vector3 Turn;  // Euler degrees
};

// The looks of a hat object template (a HatData's Model names one).
struct HatModel {
    std::string Name;
    std::vector<HatPart> Parts;
};

struct ListHatData {
    std::vector<std::shared_ptr<HatData>> Datas;
    std::vector<HatModel> Models;
};

enum class UpgradeType { Coin = 0, WatchAds = 1 };

struct UpgradeLevel {
    int Cost = 0;
    ::UpgradeType UpgradeType = ::UpgradeType::Coin;
};

class UpgradeData : public ItemData {
public:
    std::string OwnerName;
    std::vector<UpgradeLevel> UpgradeLevelDatas;  // one per purchasable level

    // "UPGRADE_LEVEL" + ID, default 0. Every write raises OnUpgrade with this record.
    int Level() const;
    void SetLevel(int value);

    static inline Engine::Event<UpgradeData*> OnUpgrade;
};

// One tab of the upgrade screen.
struct ListUpgradeDatas {
    std::vector<std::shared_ptr<UpgradeData>> Datas;
};

// The upgrade tabs of one map.
struct MapUpgradeDatas {
    std::vector<ListUpgradeDatas> Datas;
};
