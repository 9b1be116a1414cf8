/*
 * Loads the shared font set on the first call; a failed load is not retried.
 */
#include "platform/ui/Fonts.h"

namespace Engine::UI {

Render::FontSet& Fonts() {
    static Render::FontSet fonts;
    static bool tried = false;
    if (!tried) {
        tried = true;
        fonts.Load();
    }
    return fonts;
}

}  // namespace Engine::UI
