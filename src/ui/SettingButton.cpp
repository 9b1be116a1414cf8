/*
 * Reads one of three settings, picked by `type`, from the service that owns it and draws it as a
 * picture. OnEnable and OnClick both refresh `isActive` from that owner and end in ShowState, so
 * the picture follows what the owner reports and not what the press intended.
 */
#include "ui/SettingButton.h"

#include "audio/AudioManager.h"
#include "foundation/NuxSettings.h"
#include "platform/core/GameObject.h"

void SettingButton::OnEnable() {
    AudioManager* audio = AudioManager::Ins();
    switch (type) {
        case SettingType::BGMusic:
            isActive = audio && audio->IsBGMusicOn();
            break;
        case SettingType::Sfx:
            isActive = audio && audio->IsSFXOn();
            break;
        // Vibration needs no audio manager; the other two cases read as off without one.
        case SettingType::Vibrate:
            isActive = NuxExtension::NuxSettings::CanVibrate();
            break;
    }
    ShowState();
}

void SettingButton::Start() {
    button = gameObject()->GetComponent<Engine::UI::Button>();
    if (Engine::UI::Button* b = button.Get()) b->onClick.Add(this, &SettingButton::OnClick);
}

void SettingButton::OnClick() {
    AudioManager* audio = AudioManager::Ins();
    if (audio) audio->PlaySFX(0);
    switch (type) {
        case SettingType::BGMusic:
            if (audio) {
                audio->TurnOnOffBGMusic();
                isActive = audio->IsBGMusicOn();
            }
            break;
        case SettingType::Sfx:
            if (audio) {
                audio->TurnOnOffSFX();
                isActive = audio->IsSFXOn();
            }
            break;
        case SettingType::Vibrate:
            // Writes the opposite of the value last read into `isActive`, then reads the flag
            // back.
            NuxExtension::NuxSettings::SetCanVibrate(!isActive);
            isActive = NuxExtension::NuxSettings::CanVibrate();
            break;
    }
    ShowState();
}

void SettingButton::ShowState() {
    Engine::UI::Image* image = mainImage.Get();
    // On gives 0 and off gives 1; with a single sprite authored, off leaves the old picture.
    const size_t index = isActive ? 0 : 1;
    if (!image || index >= sprites.size()) return;
    image->SetSprite(sprites[index]);
    image->SetNativeSize();
}
