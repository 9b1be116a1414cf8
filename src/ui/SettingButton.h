#pragma once
// A self-contained toggle for one setting that any screen can carry: the audio manager's music or
// effects switch, or the utility library's vibration flag ("CAN_VIBRATE"). Its picture is the
// first sprite while on, the second while off (the reverse of the settings popup's order).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

enum class SettingType { Vibrate = 0, Sfx = 1, BGMusic = 2 };

class SettingButton : public Engine::Behaviour {
public:
    // Authored.
    SettingType type = SettingType::Sfx;
    std::vector<const Engine::UI::Sprite*> sprites;  // 0 = on, 1 = off
    Engine::Ref<Engine::UI::Image> mainImage;

    bool IsActive() const { return isActive; }

    // Reads the flag and shows it.
    void OnEnable() override;
    // Finds its own button and listens to it.
    void Start() override;
    void OnClick();

private:
    void ShowState();
    Engine::Ref<Engine::UI::Button> button;
    bool isActive = false;
};
