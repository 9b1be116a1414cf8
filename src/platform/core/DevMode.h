#pragma once
// The developer switch: the app sets it from --dev at start. Cheats and test shortcuts (the money
// key, AddCoin, ...) are allowed in debug builds, and in any build with the switch on.
namespace Engine::DevMode {

void SetEnabled(bool enabled);
// Whether --dev was given.
bool Enabled();
// A debug build, or --dev.
bool ShortcutsAllowed();

}  // namespace Engine::DevMode
