#pragma once
// What the player's net needs of a thief. The thief bot implements it; the net (ThiefCatcher)
// finds it on a collider tagged "Thief".
#include "platform/core/Event.h"

class Character;

class ICatchableThief {
public:
    virtual ~ICatchableThief() = default;
    // The net touched it: it stops where it is and waits to be taken away.
    virtual void OnCaught() = 0;
    // The thief as a character: its animation, the collector holding the stolen money, its pool.
    virtual Character* AsCharacter() = 0;
};

// The two alarms of a running thief. They are the thieves controller's own lists (it names them
// ThievesController::OnThiefAppear and OnThiefEscape); they are kept here, beside the thief's
// interface, so the player can listen without knowing the bots.
struct ThiefAlarms {
    // A thief starts running off with money.
    static inline Engine::Event<> OnThiefAppear;
    // A thief reached its way out; the money is gone.
    static inline Engine::Event<> OnThiefEscape;
};
