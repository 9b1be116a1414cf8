#pragma once
// Object templates spawned by stations during play.
#include "platform/core/Template.h"

class StationTemplates {
public:
    static constexpr const char* kPackagingBox = "Stations/PackagingBox";

    // The packaging box: a cardboard body with a hinged lid, four slots in a 2 x 2 grid, its lid
    // animation. Registers (or replaces) the template and returns it.
    static const Engine::Template* RegisterPackagingBox();
    static void RegisterAll() { RegisterPackagingBox(); }
};
