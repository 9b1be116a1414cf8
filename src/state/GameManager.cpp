/*
 * Moves the player from one map to another. LoadMap, reached directly or through the checks of
 * GoToMap, stores the new index and starts a coroutine that swaps the scene, waits for the advert
 * manager and the loading screen, then runs a timed wait. That wait ends in StartGamePlay, either
 * when its time is up or, once an app-open advert was asked for, through CloseLoading. The loading
 * flag spans all of this, and GoToMap refuses while it is set.
 */
#include "state/GameManager.h"

#include <filesystem>
#include <string>

#include "foundation/Vibrator.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "services/AdManager.h"
#include "state/DataManager.h"
#include "state/PlayerSaveKeys.h"
#include "state/map/MapFile.h"
#include "ui/framework/GUIController.h"
#include "ui/framework/GuiName.h"
#include "ui/framework/LoadingGUI.h"

int GameManager::CurrentMapIndex() const {
    return Engine::PlayerPrefs::GetInt(PlayerSaveKeys::CURRENT_MAP, 0);
}

void GameManager::SetCurrentMapIndex(int index) {
    Engine::PlayerPrefs::SetInt(PlayerSaveKeys::CURRENT_MAP, index);
}

void GameManager::Start() {
    Engine::Time::SetTargetFrameRate(screenRefreshRate);
    Engine::Log::Debug(" Application.targetFrameRate{}", Engine::Time::targetFrameRate());
}

void GameManager::LoadMap(int index) {
    // Listeners still get the old map from CurrentMapIndex, so this has to come before the new
    // index is stored.
    OnLeavingMap.Invoke();
    SetCurrentMapIndex(index);
    loading = true;
    StartCoroutine(LoadingRoutine(index));
}

// The first check that fails supplies the text, which completes the "it ..." of GoToMap's warning.
// The range check comes first, so the later ones only see an index the catalogue has.
const char* GameManager::GoToMapRefusal(int index) const {
    DataManager* data = DataManager::Ins();
    if (!data || index < 0 || index >= data->MapCount()) return "is not a map of the game";
    if (!data->IsMapUnlocked(index)) return "is still locked";
    if (!std::filesystem::exists(Maps::MapFilePath(index, Engine::Paths::DataDir())))
        return "has no map file";
    if (loading) return "must wait: a map is still loading";
    if (index == CurrentMapIndex()) return "is the map being played";
    return nullptr;
}

bool GameManager::GoToMap(int index) {
    if (const char* refusal = GoToMapRefusal(index)) {
        Engine::Log::Warn("Go to map {}: it {}", index, refusal);
        return false;
    }
    Engine::Log::Info("Go to map {}", index);
    LoadMap(index);
    return true;
}

Engine::Routine GameManager::LoadingRoutine(int mapIndex) {
    // Tweens of the old map stop here, so their completion callbacks never run.
    Engine::TweenManager::Instance().KillAll();
    if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(std::string(GuiName::Loading));
    auto load = Engine::SceneManager::LoadSceneAsync("Map " + std::to_string(mapIndex));
    while (!load->isDone()) co_await Engine::NextFrame{};
    while (!API::Ads::AdManager::Ins() || !LoadingGUI::Ins()) co_await Engine::NextFrame{};
    LoadingGUI::Ins()->ShowLoadingBarFirst();

    // Up to 15 s for an app-open advert; the first update that finds one ready shows it.
    loadingProgress = 0;
    // Cleared for each load, because OnWaitingUpdate does nothing once it is true.
    appOpenAsked = false;
    GameManager* self = this;
    waitingTween = Engine::TweenManager::Instance()
                       .Float(0, 1, 15.0f, [self](float v) { self->loadingProgress = v; })
                       .SetTarget(this)
                       .OnUpdate([self] { self->OnWaitingUpdate(); })
                       .OnComplete([self] { self->StartGamePlay(); });
}

void GameManager::OnWaitingUpdate() {
    if (appOpenAsked || !API::Ads::AdManager::Ins()->IsAOALoaded()) return;
    // Set before the advert is shown, so a later update cannot ask for a second one.
    appOpenAsked = true;
    // With the timed wait stopped, play starts from CloseLoading and not also from the wait's own
    // completion.
    waitingTween.Kill();
    GameManager* self = this;
    API::Ads::AdManager::Ins()->ShowAppOpen("", [self] { self->CloseLoading(); });
}

void GameManager::CloseLoading() {
    if (LoadingGUI* loading = LoadingGUI::Ins()) {
        loading->KillFillTweens();
        LoadingGUI::TweenFill(loading->loadingBarFill.Get(), 1, 0.3f);
    }
    GameManager* self = this;
    // Runs on from the progress the wait had reached, so the value does not jump to 1 when the
    // advert closes.
    Engine::TweenManager::Instance()
        .Float(loadingProgress, 1, 0.3f, [self](float v) { self->loadingProgress = v; })
        .SetTarget(this)
        .OnComplete([self] { self->StartGamePlay(); });
    Engine::Log::Debug("AOA");
}

void GameManager::StartGamePlay() {
    ++mapsStarted;
    // This is the member; in the next statement the same name is a local pointer to the loading
    // screen.
    loading = false;
    if (LoadingGUI* loading = LoadingGUI::Ins()) loading->OffLoadingBar();
    if (GUIController* gui = GUIController::Ins()) gui->HideGUI(std::string(GuiName::Loading));
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins()) ads->ShowBanner();
}

void GameManager::Vibrate() {
    DataManager* data = DataManager::Ins();
    if (data && data->CanVibrate()) NuxExtension::Vibrator::SoftVibrate();
}
