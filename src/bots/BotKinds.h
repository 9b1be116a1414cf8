#pragma once
// The map kinds of the bots: CustomerManager (the map's customer manager, over every StoreShelf of
// the map), CustomerSpawn and CustomerExit (points where customers appear and leave), and the
// customer templates: one customer and several body models of different colours and builds.
#include "platform/core/Template.h"

// Registers the kinds and the templates.
void RegisterBotKinds();

class BotTemplates {
public:
    static constexpr const char* kCustomer = "Bots/Customer";
    static constexpr int kBodyCount = 4;
    // The customer and its body models; returns the customer template.
    static const Engine::Template* RegisterCustomer();
};
