/*
 * Keeps one instance of each screen by name and passes open and close calls to it. Every named
 * call goes through GetGUI, which creates the screen on first use, so showing and hiding share one
 * path for a missing template. The camera is cached in mainCamera and handed to canvases, so
 * OnChangeScene must run again whenever the main camera changes.
 */
#include "ui/framework/GUIController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"

void GUIController::SetUp() {
    Engine::Screen::sleepTimeout = Engine::SleepTimeout::NeverSleep;
    OnChangeScene();
}

void GUIController::OnChangeScene() {
    mainCamera = Engine::Ref<Engine::Camera>(Engine::Camera::main());
    // Screens outlive a scene's camera, so those already created need the new one; destroyed
    // entries are skipped.
    for (auto& [name, gui] : listGuis)
        if (BaseGUI* g = gui.Get())
            if (Engine::UI::Canvas* c = g->MainCanvas()) c->worldCamera = mainCamera;
}

BaseGUI* GUIController::GetGUI(const std::string& guiName) {
    auto it = listGuis.find(guiName);
    // An entry whose screen was destroyed falls through and is instantiated again.
    if (it != listGuis.end() && it->second) return it->second.Get();

    Engine::Log::Info("[GuiController] Instantiate GUI: {}", guiName);
    const Engine::Template* tmpl = Engine::Resources::Load(UIPath + guiName);
    if (!tmpl) return nullptr;
    Engine::GameObject* go = Engine::Instantiate(*tmpl, transform());
    go->SetName(guiName);
    BaseGUI* gui = go->GetComponent<BaseGUI>();
    if (!gui) {
        // A template without a screen component is no screen.
        Engine::Object::Destroy(go);
        return nullptr;
    }
    if (Engine::UI::Canvas* c = gui->MainCanvas()) c->worldCamera = mainCamera;
    // Stored only once the component is found, so a failed lookup leaves no entry and the next
    // call tries again.
    listGuis[guiName] = Engine::Ref<BaseGUI>(gui);
    return gui;
}

void GUIController::ShowGUI(const std::string& guiName, std::vector<std::any> pars) {
    if (BaseGUI* gui = GetGUI(guiName))
        gui->Open(std::move(pars), {});
    else
        Engine::Log::Error("[GuiController] Not exist GUI: {}", guiName);
}

void GUIController::ShowGUI(const std::string& guiName) {
    BaseGUI* gui = GetGUI(guiName);
    if (!gui) {
        Engine::Log::Error("[GuiController] Not exist GUI: {}", guiName);
        return;
    }
    Engine::Log::Info("[GuiController] Open gui: {}", guiName);
    gui->Open({}, {});
}

void GUIController::HideGUI(const std::string& guiName) {
    if (BaseGUI* gui = GetGUI(guiName))
        gui->Close({});
    else
        Engine::Log::Error("[GuiController] Not exist GUI: {}", guiName);
}

void GUIController::HideAllGUI() {
    // Walks only screens already created, so unlike HideGUI it never instantiates one.
    for (auto& [name, gui] : listGuis)
        if (BaseGUI* g = gui.Get()) g->Close({});
}
