/*
 * Checks single tweens from start to finish: how values follow the ease, when the start value is
 * read, and which callbacks run on completion, kill or a lost target. Most tests create tweens on
 * Box values, step the manager by hand and compare the result with the value worked out for that
 * time. Tables of cases use a fresh manager per case so that nothing carries over. Later tests
 * cover the special motions: jumps, paths, shakes and rotations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTestSupport.h"

using namespace Engine;
using namespace TweenTesting;

using TweenBasics = TweenFixture;

TEST_F(TweenBasics, ToFollowsItsEaseAndLandsExactlyOnTheEnd) {
    Box<Vector3> pos;
    Box<float> f;
    Box<Vector2> v2;
    Box<Color> col;
    col.value = Color(0, 0, 0, 1);
    int completed = 0;
    tweens.To(pos.Get(), pos.Set(), Vector3{10, -4, 2}, 1.0f).OnComplete([&] { ++completed; });  // out-quad
    tweens.To(f.Get(), f.Set(), 0.3f, 1.0f).SetEase(Ease::Linear);
    tweens.To(v2.Get(), v2.Set(), Vector2{2, 4}, 1.0f).SetEase(Ease::InQuad);
    tweens.To(col.Get(), col.Set(), Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);

    Frames(2);  // t = 0.5
    // The default out-quad ease gives 0.75 at half time, so x is 7.5 of 10. The in-quad one below
    // gives 0.25, so 2 becomes 0.5.
    ExpectNear(pos.value, {7.5f, -3.0f, 1.5f});
    EXPECT_NEAR(f.value, 0.15f, 1e-6f);
    EXPECT_NEAR(v2.value.x, 0.5f, 1e-6f);
    EXPECT_NEAR(v2.value.y, 1.0f, 1e-6f);
    EXPECT_NEAR(col.value.g, 0.25f, 1e-6f);
    EXPECT_NEAR(col.value.a, 0.5f, 1e-6f);
    EXPECT_EQ(completed, 0);

    Frames(3);  // past the end
    // Exact equality is intended here and below: the end must be the value that was asked for,
    // with no rounding left over from interpolation.
    EXPECT_EQ(pos.value, (Vector3{10, -4, 2}));
    EXPECT_EQ(f.value, 0.3f);
    EXPECT_EQ(v2.value, (Vector2{2, 4}));
    EXPECT_EQ(col.value, Color(1, 0.5f, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenBasics, DelayRunsBeforeTheStartValueIsRead) {
    Box<float> f;
    Tween t = tweens.To(f.Get(), f.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(1);
    EXPECT_EQ(f.writes, 0) << "nothing is written during the delay";
    f.value = 4;  // something else moves the value while the tween waits
    Frames(1);    // delay over: start read now
    EXPECT_EQ(f.value, 4.0f);
    // Half of the 1 s run, counted from the 4 read when the delay ended: 4 + 0.5 * 6 = 7.
    Frames(2);
    EXPECT_NEAR(f.value, 7.0f, 1e-5f);
    // Elapsed leaves the delay out, although 1 s has passed since the tween was made.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6f);
    EXPECT_EQ(t.Duration(), 1.0f);
}

// Kill never runs the completion callback, whichever way it is asked for.
TEST_F(TweenBasics, KillNeverCompletes) {
    enum class Via { Handle, Target, Id, IdName, All };
    struct Case {
        Via via;
        bool bystanderSurvives;
    } cases[] = {
        {Via::Handle, true}, {Via::Target, true}, {Via::Id, true}, {Via::IdName, true}, {Via::All, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.via));
        TweenManager m(rng);
        int target = 0, other = 0;
        Box<float> a, b;
        int completed = 0, killed = 0, otherCompleted = 0;
        Tween t = m.To(a.Get(), a.Set(), 1.0f, 1.0f)
                      .SetTarget(&target)
                      .SetId(c.via == Via::IdName ? TweenIdFromName("door") : 42)
                      .OnComplete([&] { ++completed; })
                      .OnKill([&] { ++killed; });
        m.To(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(&other).SetId(7).OnComplete([&] { ++otherCompleted; });
        m.Update(0.25f, 0.25f);
        // Taken after a quarter of the run, so the value is neither the start nor the end when the
        // kill comes.
        float frozen = a.value;
        int n = 1;
        switch (c.via) {
            case Via::Handle:
                t.Kill();
                break;
            case Via::Target:
                n = m.Kill(&target);
                break;
            case Via::Id:
                n = m.KillById(42);
                break;
            case Via::IdName:
                n = m.KillById("door");
                break;
            case Via::All:
                n = m.KillAll();
                break;
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(m.IsTweening(&target));
        // 2 s is twice the length of both tweens, so a surviving bystander has time to complete.
        for (int i = 0; i < 8; ++i) m.Update(0.25f, 0.25f);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(killed, 1);
        EXPECT_EQ(a.value, frozen) << "a killed tween stays where it was";
        EXPECT_EQ(otherCompleted, c.bystanderSurvives ? 1 : 0);
        // Killing through the handle yields no count, so n is compared only for the manager's
        // calls. KillAll counts the bystander too and gives 2.
        if (c.via != Via::Handle) {
            EXPECT_EQ(n, c.bystanderSurvives ? 1 : 2);
        }
    }
}

TEST_F(TweenBasics, CompleteJumpsToTheEndAndRunsCompletionOnce) {
    Box<Vector3> a, b;
    int aDone = 0, bDone = 0;
    tweens.To(a.Get(), a.Set(), Vector3{1, 2, 3}, 5.0f).SetId(3).OnComplete([&] { ++aDone; });
    // Still in its delay: the start is read, then the end written.
    Tween tb;
    tb = tweens.To(b.Get(), b.Set(), Vector3{4, 5, 6}, 5.0f).SetDelay(10).OnComplete([&] {
        ++bDone;
        tb.Complete();  // re-entrant: already complete, so nothing happens
        tb.Kill();
    });
    Frames(1);
    EXPECT_EQ(tweens.CompleteById(3), 1);
    EXPECT_EQ(a.value, (Vector3{1, 2, 3}));
    EXPECT_EQ(aDone, 1);
    tb.Complete();
    // Neither this second call nor the Kill(true) after it may run the callback again.
    tb.Complete();
    tb.Kill(true);
    EXPECT_EQ(b.value, (Vector3{4, 5, 6}));
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(tweens.CompleteById(3), 0);
    // 7.5 s, longer than either tween's own 5 s run, so one that was still in the pool would
    // complete a second time.
    Frames(30);
    EXPECT_EQ(aDone, 1);
    EXPECT_EQ(bDone, 1);
}

TEST_F(TweenBasics, LoopsRestartFromTheStartValueAndCompleteAfterTheLast) {
    struct Case {
        int loops;
        float at;
        float expected;
        bool done;
    } cases[] = {
        {3, 0.5f, 5.0f, false},  {3, 1.25f, 2.5f, false},    {3, 2.75f, 7.5f, false},
        {3, 3.0f, 10.0f, true},  {1, 1.0f, 10.0f, true},     {0, 1.0f, 10.0f, true},  // 0 plays once
        {-1, 7.5f, 5.0f, false}, {-1, 100.25f, 2.5f, false},
    };
    // Time wraps within each 1 s loop: 1.25 s is a quarter into the second loop, giving 2.5. The
    // last loop does not wrap, so at 3 s the value rests on 10 instead of jumping back to 0.
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops at " << c.at);
        TweenManager m(rng);
        Box<float> f;
        f.value = 0;
        int completed = 0;
        Tween t = m.To(f.Get(), f.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops).OnComplete([&] {
            ++completed;
        });
        // Quarter steps add up exactly, so at = 1.25 makes exactly five updates.
        for (float time = 0; time < c.at; time += 0.25f) m.Update(0.25f, 0.25f);
        EXPECT_NEAR(f.value, c.expected, 1e-4f);
        EXPECT_EQ(completed, c.done ? 1 : 0);
        EXPECT_EQ(t.IsActive(), !c.done);
        // 5 s more is enough for the three-loop cases to finish, even the one stopped at 0.5 s.
        for (int i = 0; i < 20; ++i) m.Update(0.25f, 0.25f);
        EXPECT_EQ(completed, c.loops < 0 ? 0 : 1) << "infinite loops never complete, others exactly once";
    }
}

TEST_F(TweenBasics, ScaledTweensFreezeAtTimeScaleZeroWhileUnscaledRun) {
    Box<float> scaled, unscaled;
    int scaledUpdates = 0;
    Tween s = tweens.To(scaled.Get(), scaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        ++scaledUpdates;
    });
    tweens.To(unscaled.Get(), unscaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // The first argument is game time and the second real time. A zero game step must not even
    // write the start value or call OnUpdate.
    for (int i = 0; i < 2; ++i) tweens.Update(0.0f, 0.25f);
    EXPECT_EQ(scaled.writes, 0);
    EXPECT_EQ(scaledUpdates, 0);
    EXPECT_NEAR(unscaled.value, 0.5f, 1e-6f);
    EXPECT_TRUE(s.IsActive());
    tweens.Update(0.25f, 0.25f);
    EXPECT_NEAR(scaled.value, 0.25f, 1e-6f);
}

TEST_F(TweenBasics, DelayedCallsRunOnGameOrRealTime) {
    struct Case {
        bool realTime;
    } cases[] = {{false}, {true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.realTime);
        TweenManager m(rng);
        int calls = 0;
        m.DelayedCall(
            1.0f, [&] { ++calls; }, c.realTime);
        // The real-time call comes due after four of these steps. The game-time one makes no
        // progress here and needs the four quarter steps that follow.
        for (int i = 0; i < 8; ++i) m.Update(0.0f, 0.25f);  // game paused for two real seconds
        EXPECT_EQ(calls, c.realTime ? 1 : 0);
        for (int i = 0; i < 3; ++i) m.Update(0.25f, 0.25f);
        EXPECT_EQ(calls, c.realTime ? 1 : 0) << "0.75 s of game time is not enough";
        m.Update(0.25f, 0.25f);
        EXPECT_EQ(calls, 1);
        for (int i = 0; i < 8; ++i) m.Update(0.25f, 0.25f);
        EXPECT_EQ(calls, 1);
    }
    // Killing the call cancels it.
    int calls = 0;
    Tween t = tweens.DelayedCall(0.5f, [&] { ++calls; });
    Frames(1);
    t.Kill();
    Frames(4);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenBasics, CallbacksMayKillCompleteAndStartTweens) {
    Box<float> a, b, c;
    int aDone = 0, bDone = 0, cDone = 0;
    // a kills itself from its own update on its second frame.
    int aUpdates = 0;
    // The callback needs the handle of the tween it belongs to, so the handle is declared first
    // and captured by reference.
    Tween ta;
    ta = tweens.To(a.Get(), a.Set(), 1.0f, 1.0f).OnUpdate([&] {
        if (++aUpdates == 2) ta.Kill();
    });
    ta.OnComplete([&] { ++aDone; });
    // b and c would complete on the same frame; b updates first and kills c from its completion.
    Tween tc;
    // tc is still empty here. It is captured by reference and filled in below, long before the
    // callback runs.
    tweens.To(b.Get(), b.Set(), 1.0f, 0.5f).OnComplete([&] {
        ++bDone;
        tc.Kill();
    });
    tc = tweens.To(c.Get(), c.Set(), 1.0f, 0.5f).OnComplete([&] { ++cDone; });
    Frames(10);
    EXPECT_EQ(aUpdates, 2);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(cDone, 0);
    // c was written on the first frame but killed before its second, so it never reached the end.
    EXPECT_LT(c.value, 1.0f);

    // KillAll from inside an update kills everything, the caller included, without completions.
    int done = 0;
    Box<float> d, e;
    tweens.To(d.Get(), d.Set(), 1.0f, 1.0f).OnUpdate([&] { tweens.KillAll(); }).OnComplete([&] { ++done; });
    tweens.To(e.Get(), e.Set(), 1.0f, 1.0f).OnComplete([&] { ++done; });
    Frames(10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_EQ(e.writes, 0) << "e came after the kill in the same update";

    // Update from inside a callback is refused: it would free slots under the running callback.
    Box<float> f;
    Tween lone = tweens.To(f.Get(), f.Set(), 1.0f, 1.0f);
    // Complete runs the callback at once. Had the nested 5 s update gone through, it would have
    // carried the 1 s lone tween to its end and freed it.
    tweens.DelayedCall(10, [&] { tweens.Update(5, 5); }).Complete();
    EXPECT_EQ(f.writes, 0);
    EXPECT_TRUE(lone.IsActive());
}

TEST_F(TweenBasics, CompletionMayStartTheNextTweenOnTheSameTarget) {
    Box<Vector3> pos;
    int target = 0;
    int legs = 0;
    Tween second;
    tweens.To(pos.Get(), pos.Set(), Vector3{1, 0, 0}, 0.5f).SetTarget(&target).OnComplete([&] {
        ++legs;
        // The tween that is completing still carries this target. Killing it from its own callback
        // must neither complete it again nor affect the tween started next.
        tweens.Kill(&target);  // the usual "stop what this object was doing" before starting anew
        second = tweens.To(pos.Get(), pos.Set(), Vector3{1, 2, 0}, 0.5f)
                     .SetTarget(&target)
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { ++legs; });
    });
    // The first leg ends on the second frame, and its callback starts the second leg during that
    // same update.
    Frames(2);
    EXPECT_EQ(legs, 1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(tweens.IsTweening(&target));
    EXPECT_EQ(pos.value, (Vector3{1, 0, 0})) << "created during Update: waits for the next one";
    // Half of the 0.5 s leg: y goes from 0 to 1 on its way to 2.
    Frames(1);
    ExpectNear(pos.value, {1, 1, 0});  // started from where the first leg ended
    Frames(1);
    EXPECT_EQ(pos.value, (Vector3{1, 2, 0}));
    EXPECT_EQ(legs, 2);
    EXPECT_FALSE(tweens.IsTweening(&target));
}

TEST_F(TweenBasics, StaleHandlesAreHarmless) {
    Tween none;
    EXPECT_FALSE(none.IsActive());
    // An empty handle accepts the whole chain, so callers need no check before each setter.
    none.SetEase(Ease::Linear).SetDelay(1).OnComplete([] {}).Kill();
    none.Complete();
    EXPECT_EQ(none.Elapsed(), 0.0f);

    Box<float> a, b;
    Tween old = tweens.To(a.Get(), a.Set(), 1.0f, 0.25f);
    Frames(2);
    EXPECT_FALSE(old.IsActive());
    const int capacity = tweens.PoolCapacity();
    // The freed slot is handed out again; the old handle must not reach the new tween.
    int newDone = 0, oldCallback = 0;
    Tween fresh =
        tweens.To(b.Get(), b.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++newDone; });
    // Each setter would leave a trace on the new tween if it got through: the delay would hold b
    // at its start, and the endless loop would stop newDone from being counted.
    old.SetDelay(5).SetEase(Ease::InBack).SetLoops(-1).OnComplete([&] { ++oldCallback; });
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    Frames(2);
    EXPECT_NEAR(b.value, 0.5f, 1e-6f);
    Frames(2);
    EXPECT_EQ(newDone, 1);
    EXPECT_EQ(oldCallback, 0);
    // Equal capacity means the new tween took over a freed slot, which is the case this test
    // needs.
    EXPECT_EQ(tweens.PoolCapacity(), capacity);
}

TEST_F(TweenBasics, FailedLivenessKillsWithoutCompleting) {
    Box<float> f;
    bool alive = true;
    int completed = 0, killed = 0;
    Tween t = tweens.To(f.Get(), f.Set(), 1.0f, 1.0f)
                  .SetLiveness([&] { return alive; })
                  .OnComplete([&] { ++completed; })
                  .OnKill([&] { ++killed; });
    Frames(1);
    const int writes = f.writes;
    alive = false;
    // The liveness check comes before the write, so this update kills the tween without calling
    // the setter.
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(f.writes, writes) << "no write to a target that is gone";
    EXPECT_EQ(killed, 1);
    // Completing a tween whose target is gone kills it instead.
    Box<float> g;
    bool gAlive = true;
    int gCompleted = 0;
    tweens.To(g.Get(), g.Set(), 1.0f, 1.0f).SetId(9).SetLiveness([&] { return gAlive; }).OnComplete([&] {
        ++gCompleted;
    });
    gAlive = false;
    // Completing would normally write the end value, but with the target gone neither the setter
    // nor the completion callback may run.
    tweens.CompleteById(9);
    EXPECT_EQ(g.writes, 0);
    EXPECT_EQ(gCompleted, 0);
    Frames(8);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenBasics, JumpArcsOverTheStraightLine) {
    struct Case {
        int jumps;
        Ease ease;
        float at;
        Vector3 expected;
    } cases[] = {
        {1, Ease::Linear, 0.5f, {2, 3, 1}},  // the peak: power above the line
        {1, Ease::Linear, 0.25f, {1, 2.25f, 0.5f}},
        {2, Ease::Linear, 0.25f, {1, 3, 0.5f}},  // first hop's peak
        {2, Ease::Linear, 0.5f, {2, 0, 1}},      // landing between hops
        {1, Ease::OutQuad, 0.5f, {3, 3, 1.5f}},  // the ease moves x and z, not the arc
    };
    // Each hop is a parabola over its share of the time, 3 * 4 * h * (1 - h) for a hop fraction h.
    // A quarter into a single jump gives 3 * 0.75 = 2.25, while with two jumps the same moment is
    // a hop's middle and gives the full 3.
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at " << c.at);
        TweenManager m(rng);
        Box<Vector3> pos;
        m.Jump(pos.Get(), pos.Set(), Vector3{4, 0, 2}, 3.0f, c.jumps, 1.0f).SetEase(c.ease);
        for (float t = 0; t < c.at; t += 0.25f) m.Update(0.25f, 0.25f);
        ExpectNear(pos.value, c.expected);
        for (int i = 0; i < 4; ++i) m.Update(0.25f, 0.25f);
        EXPECT_EQ(pos.value, (Vector3{4, 0, 2}));
    }
    // A raised end: the arc rides on the sloped line.
    Box<Vector3> pos;
    tweens.Jump(pos.Get(), pos.Set(), Vector3{0, 2, 0}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // Half way up the slope is 1, plus the full power of 1 at the peak.
    ExpectNear(pos.value, {0, 2.0f, 0});
    Frames(2);
    EXPECT_EQ(pos.value, (Vector3{0, 2, 0}));
}

TEST_F(TweenBasics, PathMovesAtConstantSpeedThroughItsWaypoints) {
    Box<Vector3> pos;
    pos.value = {0, 0, 0};
    // Lengths 3 then 4: 7 units over 7 s.
    tweens.Path(pos.Get(), pos.Set(), {Vector3{3, 0, 0}, Vector3{3, 4, 0}}, 7.0f).SetEase(Ease::Linear);
    struct Sample {
        int frames;  // of 0.25 s since the previous sample
        Vector3 expected;
    } samples[] = {{6, {1.5f, 0, 0}}, {6, {3, 0, 0}}, {8, {3, 2, 0}}, {7, {3, 3.75f, 0}}, {1, {3, 4, 0}}};
    // The speed is 1 unit per second across the corner: 12 frames make 3 s and reach the first
    // waypoint, and 20 frames make 5 s, 2 units up the second leg.
    for (auto& s : samples) {
        Frames(s.frames);
        ExpectNear(pos.value, s.expected);
    }
    EXPECT_EQ(pos.value, (Vector3{3, 4, 0}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenBasics, ShakeStaysWithinStrengthAndReturnsToStart) {
    const Vector3 start{5, 1, -2}, strength{0.5f, 2.0f, 0.0f};
    // Each run gets its own generator and manager, so the trace depends on the seed alone and two
    // runs can be compared.
    auto run = [&](uint64_t seed, std::vector<Vector3>& trace) {
        RandomGenerator r(seed);
        TweenManager m(r);
        Box<Vector3> pos;
        pos.value = start;
        m.Shake(pos.Get(), pos.Set(), 1.0f, strength, 20, 90, true).SetEase(Ease::Linear);
        // 70 frames are about 1.17 s, past the 1 s shake, so the last entry shows where the value
        // comes to rest.
        for (int i = 0; i < 70; ++i) {
            m.Update(1.0f / 60, 1.0f / 60);
            trace.push_back(pos.value);
        }
    };
    std::vector<Vector3> trace;
    run(3, trace);
    float maxX = 0, maxY = 0;
    for (Vector3 v : trace) {
        Vector3 off = v - start;
        EXPECT_LE(std::fabs(off.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(off.y), strength.y + 1e-5f);
        EXPECT_EQ(off.z, 0.0f) << "an axis with no strength never moves";
        maxX = std::max(maxX, std::fabs(off.x));
        maxY = std::max(maxY, std::fabs(off.y));
    }
    // The limits above would also hold for a value that never moved, so these demand a visible
    // swing.
    EXPECT_GT(maxX, 0.2f) << "it does shake";
    EXPECT_GT(maxY, 0.8f);
    EXPECT_EQ(trace.back(), start);

    std::vector<Vector3> again, otherSeed;
    run(3, again);
    run(4, otherSeed);
    EXPECT_EQ(again, trace) << "same seed, same shake";
    EXPECT_NE(otherSeed, trace);
}

TEST_F(TweenBasics, RotationsTakeTheShortWay) {
    Box<Quaternion> q;
    tweens.To(q.Get(), q.Set(), Quaternion::Euler(0, 270, 0), 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // 270 degrees is the same facing as -90, so half way is -45.
    EXPECT_LT(Quaternion::Angle(q.value, Quaternion::Euler(0, -45, 0)), 0.01f) << "turns -90, not +270";
    Frames(2);
    EXPECT_EQ(q.value, Quaternion::Euler(0, 270, 0));

    Box<Vector3> euler;
    euler.value = {0, 350, 90};
    tweens.RotateEuler(euler.Get(), euler.Set(), Vector3{0, 10, -60}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    ExpectNear(euler.value, {0, 360, 15});  // +20 on y across 0, -150 on z
    Frames(2);
    // y ends at 370, not at the 10 that was passed in: the end is the start plus the shortest
    // turn, so the numbers run on without a jump.
    ExpectNear(euler.value, {0, 370, -60});
}

TEST_F(TweenBasics, FloatHandsOutTheValue) {
    std::vector<float> seen;
    tweens.Float(2, 4, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(4);
    // The first value handed out belongs to the first update, so the start value 2 is not in the
    // list. These quarter steps are exact in floats, which allows plain equality.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 3.0f, 3.5f, 4.0f}));
}
