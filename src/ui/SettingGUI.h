#pragma once
// The settings popup ("GUI/SettingGUI"), opened from the HUD's settings button: four toggles
// (joystick visibility, sound effects, music, vibration) and a close button. Each toggle flips
// its flag in the data store (sound and music also the audio manager's switch) and its picture
// shows the new value. The pictures are read from the flags once, at the popup's first frame;
// after that only the popup's own toggles change them.
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "ui/framework/BaseGUI.h"

namespace Engine::UI {
struct Sprite;
}

class SettingGUI : public BaseGUI {
public:
    Engine::Ref<Engine::UI::Button> joyStickButton, soundButton, musicButton, vibrateButton, exitButton;
    std::vector<const Engine::UI::Sprite*> buttonSprites;  // 0 = off, 1 = on

    // Wires the buttons, then sets the four pictures from their flags.
    void Start() override;

    void OnJoyStickButton();
    void OnSoundButton();
    void OnMusicButton();
    void OnVibrateButton();

private:
    void SetPicture(Engine::UI::Button* button, bool on);
};
