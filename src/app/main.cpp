/*
 * Hands the command line to RunApp, adding an SDL front end factory when AISLES_HAS_FRONTEND is
 * defined.
 */
#include "app/App.h"

#ifdef AISLES_HAS_FRONTEND
#include "platform/frontend/SdlFrontend.h"
#endif

int main(int argc, char** argv) {
#ifdef AISLES_HAS_FRONTEND
    return Aisles::RunApp(argc, argv, [] { return std::make_unique<Engine::SdlFrontend>(); });
#else
    return Aisles::RunApp(argc, argv);
#endif
}
