#pragma once
// A bot's behaviour: the current and the previous state, changed by state class. The machine
// starts in an anonymous do-nothing state; its owner changes to its first real state right after
// creating it. There is no guard against changing to the current state: that state's Exit and
// Enter both run and it becomes its own previous state.
#include <memory>
#include <string>
#include <typeinfo>

#include "foundation/BaseState.h"
#include "foundation/StateFactory.h"

template <typename T>
class StateMachine {
public:
    explicit StateMachine(T* owner)
        : initialPrev(std::make_unique<BaseState<T>>()),
          initialCurrent(std::make_unique<BaseState<T>>()),
          factory(owner) {
        PrevState = initialPrev.get();
        CurrentState = initialCurrent.get();
        CurrentState->Enter();
    }

    template <typename S>
    void ChangeState() {
        CurrentStateName = StateFactory<T>::template KeyOf<S>();
        CurrentState->Exit();
        BaseState<T>* next = factory.template GetState<S>();
        PrevState = CurrentState;
        CurrentState = next;
        next->Enter();
    }

    void BackToPrevState() {
        CurrentState->Exit();
        PrevState->Enter();
        CurrentState = PrevState;
    }

    BaseState<T>* GetCurrentState() const { return CurrentState; }
    BaseState<T>* GetPrevState() const { return PrevState; }
    // Whether the running state is exactly S.
    template <typename S>
    bool IsIn() const {
        return typeid(*CurrentState) == typeid(S);
    }
    StateFactory<T>& Factory() { return factory; }

    // The full name of the class last changed to; for display while debugging.
    std::string CurrentStateName;

private:
    // The two do-nothing states the machine starts with.
    std::unique_ptr<BaseState<T>> initialPrev;
    std::unique_ptr<BaseState<T>> initialCurrent;
    StateFactory<T> factory;
    BaseState<T>* CurrentState = nullptr;
    BaseState<T>* PrevState = nullptr;
};
