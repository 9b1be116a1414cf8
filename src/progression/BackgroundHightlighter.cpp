/*
 * Starts the scale object found on its own game object shrunk, grows it when the player enters and
 * shrinks it on exit.
 */
#include "progression/BackgroundHightlighter.h"

#include "platform/core/GameObject.h"

void BackgroundHightlighter::Awake() {
    bgObject = gameObject()->GetComponent<ScaleObject>();
    if (ScaleObject* s = bgObject.Get()) s->ScaleDown();
}

void BackgroundHightlighter::OnPlayerEnter(Player*) {
    if (ScaleObject* s = bgObject.Get()) s->ScaleUp();
}

void BackgroundHightlighter::OnPlayerExit(Player*) {
    if (ScaleObject* s = bgObject.Get()) s->ScaleDown();
}
