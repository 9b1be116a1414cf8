#include "state/GameManager.h"

#include <string>

#include "foundation/Vibrator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "state/DataManager.h"
#include "state/PlayerSaveKeys.h"

int GameManager::CurrentMapIndex() const { return Engine::PlayerPrefs::GetInt(PlayerSaveKeys::CURRENT_MAP, 0); }

void GameManager::SetCurrentMapIndex(int index) { Engine::PlayerPrefs::SetInt(PlayerSaveKeys::CURRENT_MAP, index); }

void GameManager::Start() {
    Engine::Time::SetTargetFrameRate(screenRefreshRate);
    Engine::Log::Debug(" Application.targetFrameRate{}", Engine::Time::targetFrameRate());
}

void GameManager::LoadMap(int index) {
    SetCurrentMapIndex(index);
    StartCoroutine(LoadingRoutine(index));
}

Engine::Routine GameManager::LoadingRoutine(int mapIndex) {
    // Tweens of the old map stop here, so their completion callbacks never run.
    Engine::TweenManager::Instance().KillAll();
    auto load = Engine::SceneManager::LoadSceneAsync("Map " + std::to_string(mapIndex));
    while (!load->isDone()) co_await Engine::NextFrame{};
    // The loading screen and the app-open advert wait join here once those screens and the ad
    // manager exist; until then play starts as soon as the scene is ready.
    StartGamePlay();
}

void GameManager::StartGamePlay() { ++mapsStarted; }

void GameManager::Vibrate() {
    DataManager* data = DataManager::Ins();
    if (data && data->CanVibrate()) NuxExtension::Vibrator::SoftVibrate();
}
