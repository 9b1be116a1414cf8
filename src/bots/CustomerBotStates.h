#pragma once
// The customer's states. Each customer object keeps one of each, across pool reuse.
#include <memory>

#include "characters/ProductRequirement.h"
#include "foundation/BaseState.h"

class CustomerBot;

class CustomerBotBaseState : public BaseState<CustomerBot> {};

// Takes the unfilled lines in list order: at each line's shelf, one product per interaction check.
class BuyingState : public CustomerBotBaseState {
public:
    void Enter() override;
    void LogicUpdate() override;
    void Exit() override;

    int currentOrderIndex = 0;
    const std::shared_ptr<ProductRequirement>& currentOrder() const;

private:
    void FindStore();
    void CompleteOrder();
    void RefreshDisplay();
};

// Joins a cashier desk's queue; the desk moves it forward and ends the state through GoHome.
class QueingState : public CustomerBotBaseState {
public:
    void Enter() override;
    // Only when no desk was active at entry: keeps asking until one is.
    void LogicUpdate() override;

private:
    bool queued = false;
    void TryQueue();
};

// Walks to the nearest exit and goes back to the pool there.
class GoHomeState : public CustomerBotBaseState {
public:
    void Enter() override;
    void LogicUpdate() override;
};
