/*
 * Loads the stored map through LoadMap, since GoToMap refuses the current one.
 */
#include "state/SplashScene.h"

#include "state/GameManager.h"

void SplashScene::Start() {
    GameManager::Ins()->LoadMap(GameManager::Ins()->CurrentMapIndex());
}
