#pragma once
// The UI's one font set, loaded on first use (DejaVu from the system). Text measurement for
// layout and the renderer's glyph atlas both come from it, so what is measured is what is drawn.
#include "platform/render/FontSet.h"

namespace Engine::UI {

// Loads the system fonts the first time; when they are missing, text measures as empty (a log
// line says why) and nothing else fails.
Render::FontSet& Fonts();

}  // namespace Engine::UI
