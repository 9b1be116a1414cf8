#pragma once
// Registers the screen templates under "GUI/<name>" (and the map HUD's recipe).
namespace Engine {
class GameObject;
}

namespace GuiTemplates {

// Idempotent: registering again replaces the same templates.
void RegisterAll();
// Puts a fresh HUD ("GUI/PlayGUI") into the active scene; null before RegisterAll.
Engine::GameObject* SpawnPlayGUI();

}  // namespace GuiTemplates
