#pragma once
// The map kinds of thieves: ThievesController (the map's thief service) and ThiefPoint (where
// thieves appear and run to), with the thief template and its effects.
#include "platform/core/Template.h"

class ThiefTemplates {
public:
    static constexpr const char* kThief = "Bots/Thief";
    static constexpr const char* kPuff = "Effects/Puff";    // where a thief vanishes
    static constexpr const char* kStars = "Effects/Stars";  // where the net lands on a thief

    // The thief and its effects; returns the thief. Idempotent.
    static const Engine::Template* Register();
};

// Registers the kinds and the templates.
void RegisterThiefKinds();
