/*
 * Runs the movement hint from its first frame to the player's first real input. Start asks
 * HasMoved before anything else, and only on a save without a move does it subscribe, loop the
 * hand and spawn its picture. The input handler stores the key that HasMoved reads next time and
 * turns the object off; OnDisable then ends the tween and the picture.
 */
#include "progression/tutorial/MovingTutorial.h"

#include <cmath>

#include "characters/ControlPositionJoyStick.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "state/DataIdentifier.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "state/SaveStoreExtension.h"
#include "ui/world/TransformFollowerUI.h"

TransformFollowerUI* MovingTutorial::HandPicture() const {
    return handPicture.Get();
}

std::string MovingTutorial::MovedKey() const {
    const DataIdentifier* id = GetComponent<DataIdentifier>();
    return id && !id->UniqueID.empty() ? std::string(DataKeys::IS_SHOWED_TUTORIAL) + id->UniqueID
                                       : std::string();
}

bool MovingTutorial::HasMoved() const {
    const std::string key = MovedKey();
    // Without an identity even earned coins are not consulted, so the hint shows at each start.
    if (key.empty()) return false;
    if (SaveStoreExtension::GetBool(key, false)) return true;
    const DataManager* data = DataManager::Ins();
    return data && data->TotalCoinEarned() > 0;
}

void MovingTutorial::Start() {
    if (HasMoved()) {
        gameObject()->SetActive(false);
        return;
    }
    ControlPositionJoyStick::OnChangeMoveInput.Add(this, &MovingTutorial::OnChangeMoveInput);
    // Tested after subscribing, so a move is still recorded when there is no hand to show.
    Engine::Transform* h = hand.Get();
    if (!h) return;
    std::vector<Engine::Vector3> points;
    for (const auto& p : paths)
        if (Engine::Transform* t = p.Get()) points.push_back(t->localPosition());
    // These are local positions, so the hand and the path points must share a parent for the hand
    // to pass through them.
    if (!points.empty()) {
        h->SetLocalPosition(points.front());
        handTween = Engine::Tweening::DOLocalPath(h, points, time).SetEase(Engine::Ease::Linear).SetLoops(-1);
    }
    if (IFollowerLayer* hud = IFollowerLayer::Current())
        handPicture = hud->SpawnControlPositionUI(handTemplate, h);
}

void MovingTutorial::OnChangeMoveInput(Engine::Vector2 input) {
    // One axis is enough: (0.005, 0.3) counts as a move, (0.01, 0.01) does not.
    if (std::abs(input.x) <= kInputDeadZone && std::abs(input.y) <= kInputDeadZone) return;
    if (const std::string key = MovedKey(); !key.empty()) SaveStoreExtension::SetBool(key, true);
    gameObject()->SetActive(false);
}

void MovingTutorial::OnDisable() {
    handTween.Kill();
    if (TransformFollowerUI* picture = handPicture.Get()) picture->Recyle();
    handPicture = nullptr;
}

void MovingTutorial::OnDestroy() {
    ControlPositionJoyStick::OnChangeMoveInput.Remove(this, &MovingTutorial::OnChangeMoveInput);
}
