/*
 * Resets a money piece when it is placed, then credits it and plays its sound as soon as it is
 * collected, without waiting for its flight to end.
 */
#include "characters/MoneyProduct.h"

#include "audio/AudioManager.h"
#include "foundation/ListExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "state/DataManager.h"

void MoneyProduct::Init(Engine::Vector3 startPosition, Engine::Vector3 startRotation) {
    Place(startPosition, startRotation);
    // A reused piece may still have the body size its last flight left, such as 0.7 after
    // LocalRecyleJump.
    if (Engine::Transform* body = mainRender.Get()) body->SetLocalScale(Engine::Vector3::one());
}

void MoneyProduct::OnPlayerCollect() {
    if (DataManager* data = DataManager::Ins()) {
        data->EarnMoneyInMap(1);
    } else {
        Engine::Log::Error("A money piece was collected with no data store to credit");
    }
    // A random pick needs at least one element.
    if (!collectSound.empty()) {
        Engine::AudioClipPtr clip = NuxExtension::ListExtension::RandomElement(collectSound);
        if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(clip);
    }
}
