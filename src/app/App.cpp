#include "app/App.h"

#include <cstdio>

namespace Aisles {
int RunApp(int argc, char** argv) {
    std::puts("{\"seconds\":0,\"frames\":0,\"map\":0,\"coin\":0,\"zonesBought\":0,\"customersServed\":0,\"wallMs\":0}");
    return 0;
}
}  // namespace Aisles
