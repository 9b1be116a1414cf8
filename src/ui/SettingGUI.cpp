/*
 * Links the popup's toggles to the flags in DataManager. Start adds the button listeners and draws
 * the four pictures; after that each handler flips one flag, reads it back and hands the result to
 * SetPicture. The sound and music handlers also call the audio manager, before they touch the
 * store.
 */
#include "ui/SettingGUI.h"

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "state/DataManager.h"

void SettingGUI::Start() {
    if (Engine::UI::Button* b = joyStickButton.Get()) b->onClick.Add(this, &SettingGUI::OnJoyStickButton);
    if (Engine::UI::Button* b = soundButton.Get()) b->onClick.Add(this, &SettingGUI::OnSoundButton);
    if (Engine::UI::Button* b = musicButton.Get()) b->onClick.Add(this, &SettingGUI::OnMusicButton);
    if (Engine::UI::Button* b = vibrateButton.Get()) b->onClick.Add(this, &SettingGUI::OnVibrateButton);
    if (Engine::UI::Button* b = exitButton.Get()) {
        // The listener holds a Ref and tests it at the press, so Close is not called on a popup
        // that is gone.
        Engine::Ref<SettingGUI> self(this);
        b->onClick.Add([self] {
            if (self) self->Close();
        });
    }
    DataManager* data = DataManager::Ins();
    // Without the store the buttons stay wired but the pictures keep their authored sprites.
    if (!data) return;
    SetPicture(joyStickButton.Get(), data->ShowJoystick());
    SetPicture(soundButton.Get(), data->IsOnSound());
    SetPicture(musicButton.Get(), data->IsOnMusic());
    SetPicture(vibrateButton.Get(), data->CanVibrate());
}

void SettingGUI::OnJoyStickButton() {
    DataManager* data = DataManager::Ins();
    if (!data) return;
    // The store raises OnTurnOnOffJoystick and the HUD shows or hides the stick.
    data->SetShowJoystick(!data->ShowJoystick());
    SetPicture(joyStickButton.Get(), data->ShowJoystick());
}

void SettingGUI::OnSoundButton() {
    // The audio manager is not handed the new value: it is told to switch, and the picture follows
    // the store's flag alone. With no manager the flag still flips.
    if (AudioManager* audio = AudioManager::Ins()) audio->TurnOnOffSFX();
    DataManager* data = DataManager::Ins();
    if (!data) return;
    data->SetIsOnSound(!data->IsOnSound());
    SetPicture(soundButton.Get(), data->IsOnSound());
}

void SettingGUI::OnMusicButton() {
    if (AudioManager* audio = AudioManager::Ins()) audio->TurnOnOffAll();
    DataManager* data = DataManager::Ins();
    if (!data) return;
    data->SetIsOnMusic(!data->IsOnMusic());
    SetPicture(musicButton.Get(), data->IsOnMusic());
}

void SettingGUI::OnVibrateButton() {
    DataManager* data = DataManager::Ins();
    if (!data) return;
    data->SetCanVibrate(!data->CanVibrate());
    SetPicture(vibrateButton.Get(), data->CanVibrate());
}

void SettingGUI::SetPicture(Engine::UI::Button* button, bool on) {
    // Off picks 0 and on picks 1. A missing button, a list too short for the index or a button
    // without an Image leaves things as they are.
    const size_t index = on ? 1 : 0;
    if (!button || index >= buttonSprites.size()) return;
    if (auto* image = button->gameObject()->GetComponent<Engine::UI::Image>())
        image->SetSprite(buttonSprites[index]);
}
