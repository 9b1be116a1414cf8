#pragma once
// Joins the engine's subsystems (tweens, the audio output, ...) to the frame loop. The app calls it
// once at start and tests after each engine reset; calling it again replaces the hooks.
namespace Engine {

void InstallEngineSystems();
// Stops what the subsystems hold (running tweens, the audio device) and removes their hooks.
void ResetEngineSystems();

}  // namespace Engine
