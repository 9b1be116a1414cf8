/*
 * Keeps one process-wide flag, off until set, that unlocks shortcuts where the build does not
 * already.
 */
#include "platform/core/DevMode.h"

namespace Engine::DevMode {
namespace {
bool devFlag = false;
}

void SetEnabled(bool enabled) {
    devFlag = enabled;
}

bool Enabled() {
    return devFlag;
}

bool ShortcutsAllowed() {
#ifdef AISLES_DEBUG_BUILD
    return true;
#else
    return devFlag;
#endif
}

}  // namespace Engine::DevMode
