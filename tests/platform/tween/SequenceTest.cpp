/*
 * Checks how a sequence lays tweens, gaps and callbacks on one timeline and then drives them as
 * their only clock. The tests build a sequence, step the manager by hand and compare values and
 * callback counts with what the timeline predicts at that moment. They also cover looping,
 * nesting, killing, completing early and which tweens a sequence accepts. Steps are mostly quarter
 * seconds, which floats hold exactly, so sums of them can be compared for equality.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTestSupport.h"

using namespace Engine;
using namespace TweenTesting;

class SequenceTest : public TweenFixture {
protected:
    // A linear ease makes expected values plain fractions: a quarter of the way through 0 to 1 is
    // 0.25.
    Tween Linear(Box<float>& box, float to, float duration) {
        return tweens.To(box.Get(), box.Set(), to, duration).SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    Box<float> a, b, c;
    std::vector<float> callbackAt;
    float now = 0;
    int completed = 0;
    Sequence s = tweens.CreateSequence()
                     .Append(Linear(a, 10, 1))       // a: 0..1
                     .Join(Linear(b, 1, 2))          // b: 0..2
                     .Append(Linear(a, 20, 1))       // a again: 2..3, from wherever a is then
                     .Insert(0.5f, Linear(c, 1, 1))  // c: 0.5..1.5
                     .AppendInterval(1)              // nothing: 3..4
                     .AppendCallback([&] { callbackAt.push_back(now); })
                     .InsertCallback(1.25f, [&] { callbackAt.push_back(now); })
                     .OnComplete([&] { ++completed; });
    // The duration is the latest end on the timeline, here the interval's. The inserted c ends at
    // 1.5 and adds nothing.
    EXPECT_EQ(s.Duration(), 4.0f);
    struct Sample {
        float time, a, b, c;
    } samples[] = {
        {0.5f, 5, 0.25f, 0}, {1.0f, 10, 0.5f, 0.5f}, {1.5f, 10, 0.75f, 1},
        {2.5f, 15, 1, 1},    {3.0f, 20, 1, 1},       {3.75f, 20, 1, 1},
    };
    for (auto& smp : samples) {
        while (now < smp.time) {
            // Advanced before the update, so a callback that runs inside it records the time at
            // which this frame ends.
            now += 0.25f;
            tweens.Update(0.25f, 0.25f);
        }
        SCOPED_TRACE(smp.time);
        EXPECT_NEAR(a.value, smp.a, 1e-5f);
        EXPECT_NEAR(b.value, smp.b, 1e-5f);
        EXPECT_NEAR(c.value, smp.c, 1e-5f);
    }
    // The last sample is at 3.75, one step short of the appended callback at 4.
    EXPECT_EQ(callbackAt, (std::vector<float>{1.25f}));
    EXPECT_EQ(completed, 0);
    now += 0.25f;
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(callbackAt, (std::vector<float>{1.25f, 4.0f}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ChildrenPlayOnlyUnderTheSequence) {
    Box<float> a;
    a.value = 0;
    Tween child = Linear(a, 1, 1);
    tweens.CreateSequence().SetDelay(1).Append(child);
    // 0.75 s, still inside the 1 s delay.
    Frames(3);
    EXPECT_EQ(a.writes, 0) << "the child waits for its sequence's delay";
    a.value = 0.5f;  // moved before the sequence reaches the child: the child starts from here
    // The first of these frames uses up the delay and the other two play half of the child: half
    // way from 0.5 to 1 is 0.75.
    Frames(3);
    EXPECT_NEAR(a.value, 0.75f, 1e-6f);
    EXPECT_EQ(tweens.ActiveCount(), 1) << "only the sequence plays on its own";
}

TEST_F(SequenceTest, LargeStepsRunCallbacksInTimelineOrder) {
    std::vector<int> order;
    Box<float> a;
    tweens.CreateSequence()
        .InsertCallback(0.75f, [&] { order.push_back(3); })
        .AppendCallback([&] { order.push_back(2); })  // at 0.75, after the first
        .Insert(0.25f, Linear(a, 1, 0.25f).OnComplete([&] { order.push_back(1); }))
        .InsertCallback(0.0f, [&] { order.push_back(0); })
        .OnComplete([&] { order.push_back(9); });
    // One step covers the whole timeline, so order must come from timeline positions and not from
    // the order of the calls above. The tween ends at 0.5 and so completes before both callbacks
    // at 0.75.
    tweens.Update(5.0f, 5.0f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 2, 9}));
    EXPECT_EQ(a.value, 1.0f);
}

TEST_F(SequenceTest, LoopsRestartTheWholeTimeline) {
    Box<float> a, b;
    a.value = 0;
    b.value = 100;
    int ticks = 0, completed = 0;
    Sequence s = tweens.CreateSequence()
                     .Append(Linear(a, 10, 1))
                     .AppendCallback([&] { ++ticks; })
                     .Append(Linear(b, 200, 1))
                     .SetLoops(3)
                     .OnComplete([&] { ++completed; });
    Frames(6);  // 1.5 s: in b
    EXPECT_EQ(a.value, 10.0f);
    EXPECT_NEAR(b.value, 150.0f, 1e-4f);
    Frames(3);  // 2.25 s: second loop, both back at their starts and a under way
    EXPECT_NEAR(a.value, 2.5f, 1e-5f);
    EXPECT_EQ(b.value, 100.0f) << "rewound, though b's tween has not been reached in this loop";
    // The second loop is only 0.25 s in, and the callback sits at 1 s.
    EXPECT_EQ(ticks, 1);
    // 24 frames in all make 6 s, exactly three loops of 2 s, with ticks at 1, 3 and 5 s.
    Frames(15);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(a.value, 10.0f);
    EXPECT_EQ(b.value, 200.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillStopsTheSequenceAndItsChildrenWithoutCompleting) {
    struct Case {
        bool byId;
    } cases[] = {{false}, {true}};
    for (auto& c : cases) {
        TweenManager m(rng);
        Box<float> a;
        int completions = 0, kills = 0;
        Tween child =
            m.To(a.Get(), a.Set(), 1.0f, 1.0f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
        Sequence s = m.CreateSequence()
                         .Append(child)
                         .AppendCallback([&] { ++completions; })
                         .SetId("intro")
                         .OnComplete([&] { ++completions; });
        m.Update(0.5f, 0.5f);
        const float frozen = a.value;
        if (c.byId) {
            // The count is 1 because the child goes down with its sequence and is not counted
            // separately.
            EXPECT_EQ(m.KillById("intro"), 1);
        } else {
            s.Kill();
        }
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(child.IsActive());
        // Four more seconds, well past the 1 s timeline, so a survivor would move a or complete.
        for (int i = 0; i < 8; ++i) m.Update(0.5f, 0.5f);
        EXPECT_EQ(a.value, frozen);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(SequenceTest, CompleteRunsEverythingLeftOnce) {
    Box<float> a, b;
    int ticks = 0, completed = 0;
    tweens.CreateSequence()
        .Append(Linear(a, 1, 1))
        .AppendCallback([&] { ++ticks; })
        .Append(Linear(b, 1, 1))
        .SetLoops(-1)
        .SetId(5)
        .OnComplete([&] { ++completed; });
    Frames(1);
    // An endless sequence has no last loop to run to, so completing it finishes the current pass
    // once: a, the tick, b, then the completion callback.
    EXPECT_EQ(tweens.CompleteById(5), 1);
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(completed, 1);
    Frames(10);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SequenceTest, SequencesNest) {
    Box<float> a, b;
    Sequence inner = tweens.CreateSequence().AppendInterval(0.5f).Append(Linear(b, 1, 1));  // 1.5 long
    int innerDone = 0;
    inner.OnComplete([&] { ++innerDone; });
    Sequence outer = tweens.CreateSequence().Append(Linear(a, 1, 1)).Append(inner).SetLoops(2);
    // 1 s for a plus the inner sequence's 1.5 s.
    EXPECT_EQ(outer.Duration(), 2.5f);
    Frames(8);  // 2.0 s: inner at 1.0 of its 1.5
    EXPECT_EQ(a.value, 1.0f);
    EXPECT_NEAR(b.value, 0.5f, 1e-5f);
    Frames(4);  // 3.0 s: second loop, inner rewound
    EXPECT_EQ(b.value, 0.0f);
    EXPECT_NEAR(a.value, 0.5f, 1e-5f);
    // 20 frames make 5 s, two full outer loops. The inner sequence completes once in each of them.
    Frames(8);
    EXPECT_EQ(innerDone, 2);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, RefusesTweensItCannotOwn) {
    Box<float> a, b;
    Tween t = Linear(a, 1, 1);
    Sequence first = tweens.CreateSequence().Append(t);
    Sequence second = tweens.CreateSequence();
    second.Append(t).Append(second);  // t is taken; itself: no
    // Both appends were refused, so the timeline is still empty.
    EXPECT_EQ(second.Duration(), 0.0f);
    Frames(1);
    // Once playing, a sequence takes nothing more; the refused tween plays on its own.
    Tween late = Linear(b, 1, 1);
    first.Append(late);
    EXPECT_EQ(first.Duration(), 1.0f);
    // t has now played three frames under first, while late was made a frame later and has played
    // two by itself.
    Frames(2);
    EXPECT_NEAR(a.value, 0.75f, 1e-6f);
    EXPECT_NEAR(b.value, 0.5f, 1e-6f);
}

TEST_F(SequenceTest, ChildWhoseTargetIsGoneIsDroppedAndTheRestPlays) {
    Box<float> a, b;
    bool alive = true;
    int completed = 0;
    tweens.CreateSequence()
        .Append(Linear(a, 1, 1).SetLiveness([&] { return alive; }))
        .Join(Linear(b, 1, 1))
        .OnComplete([&] { ++completed; });
    Frames(1);
    alive = false;
    // The dead child keeps the value of its last write, 0.25, and the sequence still runs to its
    // end and completes.
    Frames(4);
    EXPECT_NEAR(a.value, 0.25f, 1e-6f);
    EXPECT_EQ(b.value, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, TargetQueriesSeeOnlyWhatPlaysAlone) {
    Box<float> a, b;
    int seqTarget = 0, other = 0;
    Tween child = Linear(a, 1, 1);
    tweens.CreateSequence().Append(child).SetTarget(&seqTarget);
    Frames(1);  // the child now plays only under the sequence
    Tween alone = Linear(b, 1, 1).SetTarget(&other);
    child.SetTarget(&other);  // a child's target is its own business
    EXPECT_TRUE(tweens.IsTweening(&seqTarget));
    // Both alone and child carry this target, but the count is 1 because the search passes over
    // tweens owned by a sequence.
    EXPECT_EQ(tweens.Kill(&other), 1);
    EXPECT_FALSE(alone.IsActive());
    EXPECT_TRUE(child.IsActive());
    // Killing the sequence by its own target takes the child with it.
    EXPECT_EQ(tweens.Kill(&seqTarget), 1);
    EXPECT_FALSE(child.IsActive());
}
