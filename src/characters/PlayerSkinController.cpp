#include "characters/PlayerSkinController.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "state/DataManager.h"
#include "state/ItemData.h"

void PlayerSkinController::Awake() {
    if (autoChangeRandomHat) ChangeRandomHat();
}

void PlayerSkinController::ChangeHat(HatData* hat) {
    if (Engine::GameObject* worn = CurrentHat.Get()) Engine::Object::Destroy(worn);
    CurrentHat = nullptr;
    if (!hat) return;
    const Engine::Template* model = hat->ModelTemplate();
    Engine::Transform* root = HatRoot.Get();
    if (!model || !root) {
        Engine::Log::Error("Hat {}: {}", hat->ID,
                           !model ? "no model template named " + hat->Model : "no hat root");
        return;
    }
    Engine::GameObject* copy = Engine::Instantiate(*model, root);
    Engine::Transform* t = copy->transform();
    t->SetLocalPosition(Engine::Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale(Engine::Vector3::one());
    CurrentHat = copy;
}

void PlayerSkinController::ChangeRandomHat() {
    DataManager* data = DataManager::Ins();
    if (!data) return;
    const auto& hats = data->ListHatData().Datas;
    if (hats.empty()) return;
    ChangeHat(hats[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(hats.size())))].get());
}
