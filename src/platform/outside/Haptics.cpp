/*
 * Routes haptics calls to the installed implementation, or to a logging default.
 */
#include "platform/outside/Haptics.h"

#include "platform/core/Log.h"

namespace Engine {
namespace {
class LogHaptics : public Haptics {
public:
    void HeavyImpulse() override { Log::Info("Haptics: heavy impulse"); }
};
LogHaptics gDefault;
// Not owned: it must stay alive until SetCurrent replaces it.
Haptics* gCurrent = nullptr;
}  // namespace

Haptics& Haptics::Current() {
    return gCurrent ? *gCurrent : gDefault;
}
void Haptics::SetCurrent(Haptics* implementation) {
    gCurrent = implementation;
}

}  // namespace Engine
