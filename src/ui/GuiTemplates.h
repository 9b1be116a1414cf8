#pragma once
// Registers the screen templates under "GUI/<name>" (and the map HUD's recipe).
namespace GuiTemplates {

// Idempotent: registering again replaces the same templates.
void RegisterAll();

}  // namespace GuiTemplates
