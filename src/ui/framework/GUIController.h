#pragma once
// Opens and closes the screens by name. A screen is loaded from the template "GUI/<name>" the
// first time its name is asked for, instantiated once under the controller, and kept for the
// rest of the run; afterwards it is only activated and deactivated.
#include <any>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/core/Object.h"
#include "platform/scene/Camera.h"
#include "ui/framework/BaseGUI.h"

class GUIController : public Singleton<GUIController> {
public:
    std::unordered_map<std::string, Engine::Ref<BaseGUI>> listGuis;
    Engine::Ref<Engine::Camera> mainCamera;
    std::string UIPath = "GUI/";

    // Keeps the display awake, then takes the scene's camera.
    void SetUp() override;
    // Takes the current main camera and gives it to every screen's canvas.
    void OnChangeScene();

    // The stored screen, or a fresh one from its template; null when no template has the name.
    BaseGUI* GetGUI(const std::string& guiName);
    void ShowGUI(const std::string& guiName, std::vector<std::any> pars);
    void ShowGUI(const std::string& guiName);
    // Creates a screen never shown before, so it ends up loaded and hidden.
    void HideGUI(const std::string& guiName);
    void HideAllGUI();
};
