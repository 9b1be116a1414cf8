#pragma once
// The base of every bot state. A state is a plain object bound to its owner (a bot of type T)
// once, when its machine first makes it; every operation is empty here. Overrides call the
// base first.
template <typename T>
class BaseState {
public:
    BaseState() = default;
    virtual ~BaseState() = default;
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    virtual void SetOwner(T* target) { owner = target; }
    virtual void Enter() {}
    virtual void HandleInput() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void Exit() {}

    T* Owner() const { return owner; }

protected:
    T* owner = nullptr;
};
