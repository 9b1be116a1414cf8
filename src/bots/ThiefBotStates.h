#pragma once
// The thief's states. Each thief object keeps one of each, across pool reuse.
#include "foundation/BaseState.h"

class ThiefBot;

class ThiefBotBaseState : public BaseState<ThiefBot> {};

// At the desk's thief place, asks the money heap for exactly the thief's amount at every
// interaction check; a heap holding fewer gives nothing and the thief waits.
class StealingState : public ThiefBotBaseState {
public:
    void LogicUpdate() override;
};

// Shows itself (bubble, camera visit, marker), then runs to a way out; there it vanishes with the
// money.
class EscapingState : public ThiefBotBaseState {
public:
    void Enter() override;
    void LogicUpdate() override;
};

// Netted: stands where it was caught; the player's catch does the rest.
class CaughtState : public ThiefBotBaseState {
public:
    void Enter() override;
};
