#pragma once
#include "foundation/AutoInstantiateSingletonNux.h"

namespace NuxExtension {

// The long-lived routine host: components whose routines must keep running while they are
// deactivated start them on NuxExtensionsManager::Instance() instead of on themselves.
class NuxExtensionsManager : public AutoInstantiateSingletonNux<NuxExtensionsManager> {};

}  // namespace NuxExtension
