/*
 * Scales the lens once by relative screen height: 720 by 1280 against 1920 by 1080 gives about
 * 3.16.
 */
#include "characters/AutoSizeCamera.h"

float AutoSizeCamera::Ratio(Engine::Vector2 screen, Engine::Vector2 authored) {
    if (!(screen.x > 0) || !(authored.x > 0) || !(authored.y > 0)) return 1.0f;
    return (screen.y / screen.x) / (authored.y / authored.x);
}

void AutoSizeCamera::Start() {
    if (!mainCamera) return;
    mainCamera->lensScale *= Ratio(screenSize(), defaultScreen);
}
