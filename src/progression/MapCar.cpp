/*
 * Runs the wait at a map's exit car and then the trip itself. Start makes the popup, entering the
 * area starts its fill, and leaving the area resets it. Once GoToNextMap has set isGoing, further
 * entries and exits no longer touch the popup or start a second trip.
 */
#include "progression/MapCar.h"

#include "characters/Player.h"
#include "platform/core/Log.h"
#include "state/DataManager.h"
#include "state/GameManager.h"

void MapCar::Start() {
    if (DataManager* data = DataManager::Ins()) data->UnlockMap(mapIndex);
    auto* hud = IFollowerLayer::Current();
    if (hud && popupTemplate)
        currentPopup = Engine::Ref<ProgressUI>(
            hud->SpawnControlPositionUI<ProgressUI>(popupTemplate, popupFollowPosition.Get()));
    if (ProgressUI* popup = currentPopup.Get()) popup->StopProgress();
}

void MapCar::OnDestroy() {
    if (ProgressUI* popup = currentPopup.Get()) popup->Recyle();
}

void MapCar::OnPlayerEnter(Player* player) {
    if (isGoing) return;
    // A car that could not take the player anywhere must not make the player vanish.
    if (GameManager* gm = GameManager::Ins())
        if (const char* refusal = gm->GoToMapRefusal(mapIndex)) {
            Engine::Log::Warn("Map car: map {} {}", mapIndex, refusal);
            return;
        }
    stayingPlayer = Engine::Ref<Player>(player);
    ProgressUI* popup = currentPopup.Get();
    if (!popup) {
        GoToNextMap();
        return;
    }
    popup->ScaleUp();
    Engine::Ref<MapCar> self(this);
    // stayingPlayer is checked again when the fill ends, because OnPlayerExit clears it: a
    // completion arriving after the player stepped out starts no trip.
    popup->StartProgress(timeWait, [self] {
        if (MapCar* m = self.Get(); m && m->stayingPlayer) m->GoToNextMap();
    });
}

void MapCar::OnPlayerExit(Player* player) {
    stayingPlayer = Engine::Ref<Player>();
    if (isGoing) return;
    if (ProgressUI* popup = currentPopup.Get()) {
        popup->ScaleDown();
        popup->StopProgress();
    }
}

void MapCar::GoToNextMap() {
    if (isGoing) return;
    isGoing = true;
    if (ProgressUI* popup = currentPopup.Get()) popup->Recyle();
    // Dropping the reference keeps OnDestroy from recycling the same popup twice.
    currentPopup = Engine::Ref<ProgressUI>();
    if (Player* p = stayingPlayer.Get()) p->GoToNextMap();
    // The index is copied into the callback, so the load does not need this object once the car
    // has driven off.
    const int target = mapIndex;
    auto load = [target] {
        Engine::Log::Info("Map car: to map {}", target);
        if (GameManager* gm = GameManager::Ins()) gm->GoToMap(target);
    };
    if (Car* c = car.Get())
        c->Leave(load);
    else
        load();
}
