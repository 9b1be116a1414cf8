/*
 * Checks when coroutines run, what they wait for and what ends them. A routine started on a host
 * runs at once up to its first wait and is then resumed by the frame loop, so tests count steps
 * through pointers to their locals and drive time with Frame, Frames or RunFor. Those locals must
 * outlive the routine or it has to be stopped first. Each routine is tied to the game object of
 * its host, whose deactivation or destruction ends it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {
struct Host : Behaviour {};

class Routines : public TestSupport::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
};

// Counts before it waits, so the counter reads one for the start plus one for each resume. It has
// no end of its own and has to be stopped from outside.
Routine CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

Routine WaitGame(float s, bool* done) {
    co_await WaitForSeconds{s};
    *done = true;
}

Routine WaitReal(float s, bool* done) {
    co_await WaitForSecondsRealtime{s};
    *done = true;
}
}  // namespace

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
    int n = 0;
    host->StartCoroutine(CountFrames(&n));
    EXPECT_EQ(n, 1);
    Frames(3);
    EXPECT_EQ(n, 4);
}

// RunFor passes 1.05 s of real time, so a game wait of 1 s sees 1.05, 0, 0.525 and 2.1 s at the
// four scales. The real-time wait ends in all of them.
TEST_F(Routines, GameAndRealTimeWaitsUnderTimeScales) {
    struct Case {
        float timeScale;
        bool gameDone;
        bool realDone;
    } cases[] = {{1.0f, true, true}, {0.0f, false, true}, {0.5f, false, true}, {2.0f, true, true}};
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        bool game = false, real = false;
        host->StartCoroutine(WaitGame(1.0f, &game));
        host->StartCoroutine(WaitReal(1.0f, &real));
        RunFor(1.05f);
        EXPECT_EQ(game, c.gameDone) << "scale " << c.timeScale;
        EXPECT_EQ(real, c.realDone) << "scale " << c.timeScale;
        // Unfinished waits hold pointers to game and real, which go out of scope with this pass.
        host->StopAllCoroutines();
    }
    // The time scale is static, so it is put back to normal once the table is done.
    Time::SetTimeScale(1);
}

// What counts is whether the object is active, not whether the behaviour is enabled. Deactivation
// ends the routine for good, so a host that needs it again has to start it anew.
TEST_F(Routines, StopWhenTheHostIsDeactivatedOrDestroyedButNotWhenDisabled) {
    int n = 0;
    host->StartCoroutine(CountFrames(&n));
    host->SetEnabled(false);
    Frame();
    EXPECT_EQ(n, 2) << "disabling a behaviour leaves its routines running";
    host->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(n, 2);
    host->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(n, 2) << "a stopped routine does not come back";

    int m = 0;
    host->SetEnabled(true);
    host->StartCoroutine(CountFrames(&m));
    Object::Destroy(host->gameObject());
    Frame();  // runs this frame, then the host goes
    Frame();
    // One step at the start and one in the frame that destroys the host; the second frame adds
    // none.
    EXPECT_EQ(m, 2);
    EXPECT_EQ(Runtime::Get().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectFails) {
    int n = 0;
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartCoroutine(CountFrames(&n));
    EXPECT_FALSE(h);
    // Zero shows that calling CountFrames doesn't run its body; a refused start leaves the routine
    // without even its first step.
    EXPECT_EQ(n, 0);
}

TEST_F(Routines, StopByHandleAndChildRoutines) {
    std::vector<int> steps;
    // The vector comes in as a parameter because parameters are copied into the coroutine, while
    // captures stay in the lambda object.
    auto child = [](std::vector<int>* s) -> Routine {
        s->push_back(1);
        co_await WaitForSeconds{0.1f};
        s->push_back(2);
    };
    // Reaches child through a capture, so both lambdas have to stay alive until the routine has
    // finished.
    auto parent = [&](std::vector<int>* s) -> Routine {
        co_await child(s);
        s->push_back(3);
        co_await WaitUntil{[] { return Time::time() > 0.5f; }};
        s->push_back(4);
    };
    RoutineHandle h = host->StartCoroutine(parent(&steps));
    EXPECT_EQ(steps, (std::vector<int>{1}));
    // At about 0.2 s the child's 0.1 s wait is over and the parent has moved on to the condition.
    // After the next 0.4 s the time is near 0.6, past the 0.5 it waits for.
    RunFor(0.2f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(h.IsRunning());
    RunFor(0.4f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(h.IsRunning());

    int n = 0;
    RoutineHandle counting = host->StartCoroutine(CountFrames(&n));
    host->StopCoroutine(counting);
    Frames(2);
    EXPECT_EQ(n, 1);
    host->StopCoroutine(counting);  // stale handle: harmless
}

// The routine stops its own host while it is running, so it can't be torn down on the spot. n is 1
// after the start and 2 after the resume that deactivates the host.
TEST_F(Routines, ARoutineMayDeactivateItsOwnHost) {
    auto selfStop = [](Host* h, int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
            h->gameObject()->SetActive(false);
        }
    };
    int n = 0;
    host->StartCoroutine(selfStop(host, &n));
    Frames(3);
    // The routine runs on to its next wait, then stops for good.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Runtime::Get().Routines().ActiveCount(), 0u);
}

TEST_F(Routines, EndOfFrameWaitResumesAfterLateUpdateInTheSameFrame) {
    struct Late : Behaviour {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
    };
    std::vector<std::string> log;
    host->gameObject()->AddComponent<Late>()->log = &log;
    auto r = [](std::vector<std::string>* l) -> Routine {
        co_await WaitForEndOfFrame{};
        l->push_back("end");
    };
    // Gets the first frame's callbacks out of the way; the "late" it logs is cleared, so the
    // comparison covers a single frame.
    Frame();  // Start of Late
    log.clear();
    host->StartCoroutine(r(&log));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end"}));
}
