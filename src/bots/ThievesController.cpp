#include "bots/ThievesController.h"

#include <cmath>

#include "foundation/PoolObjects.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "state/DataIdentifier.h"
#include "state/DataKeys.h"
#include "state/DataManager.h"
#include "state/GameManager.h"
#include "state/SaveKey.h"
#include "stations/CashierDesk.h"
#include "stations/MartManager.h"

using namespace Engine;

std::string ThievesController::SaveKey() const {
    auto* id = GetComponent<DataIdentifier>();
    return SaveKey::Of(DataKeys::SPAWN_THIEF_TIME_REMAINING,
                       id ? std::string_view(id->UniqueID) : std::string_view());
}

void ThievesController::Start() {
    const float stored = PlayerPrefs::GetFloat(SaveKey(), spawnDelayTime);
    // The store is outside input: a countdown that is not a number, or longer than any this
    // controller sets, would keep thieves away for good.
    if (!std::isfinite(stored) || stored > spawnDelayTime) {
        Log::Warn("ThievesController: {} holds {}; the countdown starts from {} s", SaveKey(), stored,
                  spawnDelayTime);
        remainingTimeToSpawn = spawnDelayTime;
    } else {
        remainingTimeToSpawn = stored;
    }
}

void ThievesController::OnApplicationQuit() {
    PlayerPrefs::SetFloat(SaveKey(), remainingTimeToSpawn);
}

void ThievesController::Update() {
    auto* mart = ServiceLocator::Instance()->GetService<MartManager>(false);
    CashierDesk* desk = mart ? mart->GetRichestCashierDesk() : nullptr;
    DataManager* data = DataManager::Ins();
    GameManager* game = GameManager::Ins();
    const int earned = data ? data->GetCoinEarnedInMap(game ? game->CurrentMapIndex() : 0) : 0;
    remainingTimeToSpawn -= Time::deltaTime();
    // A thief destroyed without going back to its pool (its object went with something else) is
    // not in the mart any more.
    if (isThiefStaying && !currentThief) OnThiefDisapear();
    if (remainingTimeToSpawn < 0 && !isThiefStaying && desk && earned >= coinUsedToAppear) SpawnThief(desk);
}

Transform* ThievesController::GetEscapePosition() const {
    std::vector<Transform*> points;
    for (const auto& p : positions)
        if (Transform* t = p.Get()) points.push_back(t);
    if (points.empty()) return nullptr;
    return points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))];
}

Transform* ThievesController::NearestPos(CashierDesk* desk) const {
    Transform* slot = desk ? desk->ThiefSlot() : nullptr;
    const Vector3 from = slot ? slot->position() : (desk ? desk->transform()->position() : Vector3{});
    Transform* best = nullptr;
    float bestDistance = 0;
    for (const auto& p : positions) {
        Transform* t = p.Get();
        if (!t) continue;
        const float d = (t->position() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    return best;
}

void ThievesController::SpawnThief(CashierDesk* desk) {
    PoolObjects* pool = PoolObjects::Ins();
    Transform* at = NearestPos(desk);
    if (!pool || !thiefTemplate || !at) {
        // Asking again every frame would flood the log; the next try comes a countdown later.
        Log::Error("ThievesController: no {}; no thief comes",
                   !pool ? "object pool" : (!thiefTemplate ? "thief template" : "thief points"));
        remainingTimeToSpawn = spawnDelayTime;
        return;
    }
    auto* thief = pool->SpawnObject<ThiefBot>(thiefTemplate, at);
    if (!thief) {
        Log::Error("ThievesController: template {} has no ThiefBot", thiefTemplate->name);
        remainingTimeToSpawn = spawnDelayTime;
        return;
    }
    isThiefStaying = true;
    currentThief = thief;
    // Named plainly, so scenarios and the developer overlay find it.
    thief->gameObject()->SetName("Thief");
    thief->SetStealDesk(desk);
    // Once per thief, however often the pooled object comes back.
    thief->OnDisapear.Remove(this, &ThievesController::OnThiefDisapear);
    thief->OnDisapear.Add(this, &ThievesController::OnThiefDisapear);
    OnThiefSpawn.Invoke(thief);
}

void ThievesController::OnThiefDisapear() {
    isThiefStaying = false;
    currentThief = nullptr;
    remainingTimeToSpawn = spawnDelayTime;
}
