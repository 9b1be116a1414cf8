/*
 * Checks how Event behaves when its listener list changes, above all while a call is under way.
 * Listeners are behaviours on real game objects, so the event can be tested against destroyed
 * owners. They write to one log shared through the fixture, and comparing it whole checks both who
 * was called and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
struct Listener : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Event<int>* source = nullptr;
    Listener* victim = nullptr;
    void OnValue(int v) { log->push_back(id + std::to_string(v)); }
    // Changes the list from inside Invoke, while the event is still walking it.
    void RemoveSelf(int v) {
        log->push_back(id + "x");
        source->Remove(this, &Listener::RemoveSelf);
    }
    void RemoveOther(int v) {
        log->push_back(id + "y");
        source->Remove(victim, &Listener::OnValue);
    }
};

class Events : public TestSupport::EngineTest {
protected:
    std::vector<std::string> log;
    Event<int> ev;
    // The pointers are set after AddComponent returns, so a listener must not use them in its
    // creation callbacks.
    Listener* Make(const std::string& id) {
        auto* l = GameObject::Create(id)->AddComponent<Listener>();
        l->log = &log;
        l->id = id;
        l->source = &ev;
        return l;
    }
};
}  // namespace

TEST_F(Events, InvokeInOrderAndRemoveByIdentity) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    ev.Add(a, &Listener::OnValue);
    ev.Add(b, &Listener::OnValue);
    ev.Invoke(1);
    ev.Remove(a, &Listener::OnValue);
    // A removal has to match both the object and the method.
    ev.Remove(a, &Listener::RemoveSelf);  // never added: nothing happens
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

// In the first call b removes itself, yet a still gets its turn, and a then removes c before c is
// reached. In the second call a removes c again, which has no effect.
TEST_F(Events, ListenersRemovingThemselvesOrOthersDuringACall) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    a->victim = c;
    ev.Add(b, &Listener::RemoveSelf);
    ev.Add(a, &Listener::RemoveOther);
    ev.Add(c, &Listener::OnValue);
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"bx", "ay", "ay"}));
}

TEST_F(Events, ListenersAddedDuringACallHearTheNextOne) {
    Listener* a = Make("a");
    ev.Add([&](int v) {
        log.push_back("adder");
        // The check on v adds the listener once; without it the second call would add it again.
        if (v == 1) ev.Add(a, &Listener::OnValue);
    });
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "adder", "a2"}));
}

TEST_F(Events, DestroyedListenersAreNeverCalled) {
    Listener* a = Make("a");
    ev.Add(a, &Listener::OnValue);
    Object::Destroy(a->gameObject());
    // Destroy takes effect when the frame ends, so the frame has to run before the listener counts
    // as gone.
    Frame();
    ev.Invoke(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ev.Count(), 0u);
}
