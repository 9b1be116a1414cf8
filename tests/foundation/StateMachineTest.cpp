/*
 * Drives a StateMachine through changes of state and checks the order of Exit and Enter calls, the
 * identity of the state objects and the previous-state bookkeeping. The states append to a log in
 * their Owner, which they reach through the owner pointer the machine binds, so one list shows the
 * calls across all states. Each test declares the Owner before its machine, so the log outlives
 * the states that write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/StateMachine.h"

namespace {

// An owner that records every state call in order.
struct Owner {
    std::vector<std::string> log;
};

// Calls the base version first and then logs under the name the concrete state supplies. The owner
// pointer must be bound before Enter runs, as the log is written through it.
struct Recording : BaseState<Owner> {
    virtual const char* Name() const = 0;
    void Enter() override {
        BaseState::Enter();
        ++enters;
        owner->log.push_back(std::string(Name()) + ".Enter");
    }
    void Exit() override {
        BaseState::Exit();
        owner->log.push_back(std::string(Name()) + ".Exit");
    }
    // Both members live in the state object, so their values after a return to the state show
    // whether it was reused or rebuilt.
    int enters = 0;
    int field = 0;
};
struct StateA : Recording {
    const char* Name() const override { return "A"; }
};
struct StateB : Recording {
    const char* Name() const override { return "B"; }
    void Enter() override {
        Recording::Enter();
        // B leaves a mark on A: A must be the same object when it comes back.
        owner->log.push_back("B.sees.A");
    }
};

// The machine starts in a non-null state that has no owner. Leaving it adds nothing to the log, so
// the first entry is A.Enter, yet it is still kept as the previous state.
TEST(StateMachineTest, FirstChangeLeavesTheDoNothingStateAndBindsTheNewOne) {
    Owner owner;
    StateMachine<Owner> machine(&owner);
    BaseState<Owner>* initial = machine.GetCurrentState();
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->Owner(), nullptr);

    machine.ChangeState<StateA>();
    auto* a = dynamic_cast<StateA*>(machine.GetCurrentState());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner(), &owner);
    EXPECT_EQ(machine.GetPrevState(), initial);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"A.Enter"}));
    // Only part of the name is matched, which leaves room for a namespace qualifier around it.
    EXPECT_NE(machine.CurrentStateName.find("StateA"), std::string::npos);
}

TEST(StateMachineTest, StatesAreMadeOnceAndKeepTheirFields) {
    Owner owner;
    StateMachine<Owner> machine(&owner);
    machine.ChangeState<StateA>();
    auto* a = static_cast<StateA*>(machine.GetCurrentState());
    // A marker value: a rebuilt StateA would have field 0 and enters 1 after the return, not 7 and
    // 2.
    a->field = 7;
    machine.ChangeState<StateB>();
    BaseState<Owner>* b = machine.GetCurrentState();
    machine.ChangeState<StateA>();

    EXPECT_EQ(machine.GetCurrentState(), a);
    EXPECT_EQ(a->field, 7);
    EXPECT_EQ(a->enters, 2);
    EXPECT_EQ(machine.GetPrevState(), b);
    // Three changes but two distinct types, so the factory holds two states.
    EXPECT_EQ(machine.Factory().Count(), 2);
    EXPECT_EQ(owner.log,
              (std::vector<std::string>{"A.Enter", "A.Exit", "B.Enter", "B.sees.A", "B.Exit", "A.Enter"}));
}

TEST(StateMachineTest, ChangingToTheCurrentStateExitsEntersAndBecomesItsOwnPrevious) {
    Owner owner;
    StateMachine<Owner> machine(&owner);
    machine.ChangeState<StateA>();
    // Drops the first A.Enter so that the log holds only what the change from A to A causes.
    owner.log.clear();
    machine.ChangeState<StateA>();
    EXPECT_EQ(owner.log, (std::vector<std::string>{"A.Exit", "A.Enter"}));
    EXPECT_EQ(machine.GetPrevState(), machine.GetCurrentState());
}

TEST(StateMachineTest, BackToPrevStateReentersItAndKeepsPrevAndName) {
    Owner owner;
    StateMachine<Owner> machine(&owner);
    machine.ChangeState<StateA>();
    BaseState<Owner>* a = machine.GetCurrentState();
    machine.ChangeState<StateB>();
    BaseState<Owner>* b = machine.GetCurrentState();
    // Taken while B is current. BackToPrevState does not refresh it, so afterwards the machine is
    // in A but still carries B's name.
    std::string name = machine.CurrentStateName;
    owner.log.clear();

    machine.BackToPrevState();
    EXPECT_EQ(owner.log, (std::vector<std::string>{"B.Exit", "A.Enter"}));
    EXPECT_EQ(machine.GetCurrentState(), a);
    // The previous state is not updated: it is still A itself, not B.
    EXPECT_EQ(machine.GetPrevState(), a);
    EXPECT_NE(machine.GetPrevState(), b);
    EXPECT_EQ(machine.CurrentStateName, name);
}

// States are cached per machine, not per type. A shared StateA could be bound to only one of the
// two owners.
TEST(StateMachineTest, EachMachineMakesItsOwnStates) {
    Owner first, second;
    StateMachine<Owner> m1(&first), m2(&second);
    m1.ChangeState<StateA>();
    m2.ChangeState<StateA>();
    EXPECT_NE(m1.GetCurrentState(), m2.GetCurrentState());
    EXPECT_EQ(m1.GetCurrentState()->Owner(), &first);
    EXPECT_EQ(m2.GetCurrentState()->Owner(), &second);
}

}  // namespace
