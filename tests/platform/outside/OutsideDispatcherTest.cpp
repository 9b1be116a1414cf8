// Notifications from outside services reach the game on a later frame, in order.
#include <gtest/gtest.h>

#include "platform/outside/OutsideDispatcher.h"
#include "platform/outside/OutsideTestSupport.h"

using Engine::OutsideDispatcher;

namespace {

// These tests post notifications to OutsideDispatcher and step frames to see when, and in what
// order, they are delivered. A post is tagged with an owner, which is just the address of a local
// here, and waits in a queue until its delay has passed and a frame runs. Cancel drops an owner's
// entries, and an engine reset drops the whole queue. Frame end listeners are registered by owner
// too and are called once per frame until removed.
class OutsideDispatcherTest : public OutsideTest::OutsideFixture {};

TEST_F(OutsideDispatcherTest, DeliversAfterItsDelayInOrderNeverInsideThePost) {
    std::vector<std::string> got;
    int owner = 0;
    // Posted first but due last, so delivery has to follow the delay before the order of posting.
    OutsideDispatcher::Post(&owner, 0.5, [&] { got.push_back("late"); });
    OutsideDispatcher::Post(&owner, 0, [&] { got.push_back("a"); });
    OutsideDispatcher::Post(&owner, 0, [&] { got.push_back("b"); });
    EXPECT_TRUE(got.empty());
    Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
    RunFor(0.45f);
    EXPECT_EQ(got.size(), 2u);
    RunFor(0.1f);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(OutsideDispatcherTest, ANotificationPostedByANotificationWaitsForTheNextFrame) {
    int owner = 0;
    std::vector<int> frames;
    OutsideDispatcher::Post(&owner, 0, [&] {
        frames.push_back(Engine::Time::frameCount());
        OutsideDispatcher::Post(&owner, 0, [&] { frames.push_back(Engine::Time::frameCount()); });
    });
    // Two frames are enough; the third leaves room for a late delivery to show up as a wrong frame
    // number.
    Frames(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(OutsideDispatcherTest, CancelDropsAnOwnersNotificationsEvenMidRound) {
    int a = 0, b = 0;
    int calledA = 0, calledB = 0;
    // The first delivery cancels b while b's own notification is already due in the same round.
    // That one must be skipped, and a's second one, queued behind it, must still run.
    OutsideDispatcher::Post(&a, 0, [&] { OutsideDispatcher::Cancel(&b); });
    OutsideDispatcher::Post(&b, 0, [&] { ++calledB; });
    OutsideDispatcher::Post(&a, 0, [&] { ++calledA; });
    Frame();
    EXPECT_EQ(calledA, 1);
    EXPECT_EQ(calledB, 0);
    EXPECT_EQ(OutsideDispatcher::PendingCount(), 0u);
}

TEST_F(OutsideDispatcherTest, AnEngineResetDropsTheQueue) {
    int owner = 0, called = 0;
    OutsideDispatcher::Post(&owner, 0, [&] { ++called; });
    Engine::Runtime::Get().Reset();
    // The reset also removes the engine systems, so they are installed again before frames are
    // run.
    Engine::InstallEngineSystems();
    Frames(2);
    EXPECT_EQ(called, 0);
    OutsideDispatcher::Post(&owner, 0, [&] { ++called; });
    Frame();
    EXPECT_EQ(called, 1) << "a new dispatcher is made on the next post";
}

}  // namespace

namespace {

TEST_F(OutsideDispatcherTest, FrameEndListenersMayComeAndGoDuringARound) {
    int self = 0, other = 0, added = 0;
    int selfCalls = 0, otherCalls = 0, addedCalls = 0;
    OutsideDispatcher::AddFrameEndListener(&self, [&] {
        ++selfCalls;
        OutsideDispatcher::RemoveFrameEndListener(&self);
        OutsideDispatcher::AddFrameEndListener(&added, [&] { ++addedCalls; });
    });
    OutsideDispatcher::AddFrameEndListener(&other, [&] { ++otherCalls; });
    // Nothing is posted in this test, so the dispatcher has to be brought into being explicitly.
    OutsideDispatcher::Ensure();
    Frames(3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 3);
    // It is added in the first of three rounds, so it hears the second and the third.
    EXPECT_EQ(addedCalls, 2) << "a listener added during a round first hears the next one";
    // The listeners refer to locals of this test, so those still registered are removed before it
    // ends; the first one removed itself.
    OutsideDispatcher::RemoveFrameEndListener(&other);
    OutsideDispatcher::RemoveFrameEndListener(&added);
    Frame();
    EXPECT_EQ(otherCalls, 3);
}

}  // namespace
