#include "characters/PlayerSkinController.h"

#include "characters/RandomSkin.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "state/DataManager.h"
#include "state/ItemData.h"

namespace {

void SetLayer(Engine::GameObject* object, int layer) {
    object->SetLayer(layer);
    for (Engine::Transform* c : object->transform()->Children()) SetLayer(c->gameObject(), layer);
}

}  // namespace

Engine::Transform* PlayerSkinController::AnchorOnHead(Engine::Transform* head, float headWidth) {
    if (!head) return nullptr;
    Engine::GameObject* anchor = Engine::GameObject::Create("HatRoot", head);
    anchor->SetLayer(head->gameObject()->layer());
    Engine::Transform* t = anchor->transform();
    t->SetLocalPosition({0, headWidth * 0.5f, 0});
    t->SetLocalScale(Engine::Vector3::one() * headWidth);
    return t;
}

Engine::Transform* PlayerSkinController::AnchorOnHead(const CharacterLook::Rig& rig) {
    // The skull is 0.46 across and the hair reaches a little past it: hats are sized to the head
    // with its hair and their crown sits on top of the hair, so no hair shows through a hat.
    constexpr float kHeadWithHair = 0.52f;
    Engine::Transform* head = rig.hatRoot ? rig.hatRoot : rig.head;
    Engine::Transform* anchor = AnchorOnHead(head, kHeadWithHair);
    if (anchor && rig.hatRoot) anchor->SetLocalPosition({0, 0.08f, 0});
    return anchor;
}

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
    copy->SetName(hat->ID);  // the worn hat is found by its ID
    SetLayer(copy, root->gameObject()->layer());
    CurrentHat = copy;
}

void PlayerSkinController::ChangeRandomHat() {
    DataManager* data = DataManager::Ins();
    if (!data) return;
    const auto& hats = data->ListHatData().Datas;
    if (hats.empty()) return;
    // A look, not a game draw: from the looks' own generator.
    ChangeHat(hats[static_cast<size_t>(RandomSkin::Looks().Range(0, static_cast<int>(hats.size())))].get());
}
