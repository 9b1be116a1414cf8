/*
 * Checks that a tween manager fed a constant mix of work stops touching the heap once it has
 * warmed up. Stream starts new tweens on every call over a fixed set of values, and the
 * steady-state test steps the manager once after each call, comparing the allocation counter and
 * pool capacity before and after the measured stretch. The counter gets its own test first,
 * because one that stayed at zero would let the main check pass without proving anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/AllocationCounter.h"
#include "platform/tween/TweenManager.h"

using namespace Engine;

namespace {

// A frame's worth of the kinds of tweens the game starts all the time: moves with completion
// callbacks, jumps, paths, shakes, fades, delayed calls and small sequences.
struct Stream {
    TweenManager& tweens;
    // Sized once and not resized afterwards, because the getters and setters below hold raw
    // pointers to the elements.
    std::vector<Vector3> positions = std::vector<Vector3>(64);
    std::vector<float> alphas = std::vector<float>(64);
    int completions = 0;
    int frame = 0;

    void StartSome() {
        for (int k = 0; k < 8; ++k) {
            // Each frame takes the next eight slots, so frame 3 with k = 2 gives 26. Slots come
            // round again after 8 frames, while longer tweens on them are still running.
            int i = (frame * 8 + k) % 64;
            Vector3* p = &positions[i];
            float* a = &alphas[i];
            auto get = [p] { return *p; };
            auto set = [p](Vector3 v) { *p = v; };
            switch (k) {
                case 0:
                    tweens.To(get, set, Vector3{1, 2, 3}, 0.4f).SetTarget(p).OnComplete([this] {
                        ++completions;
                    });
                    break;
                case 1:
                    tweens.Jump(get, set, Vector3{0, 0, 4}, 1.0f, 2, 0.5f).SetEase(Ease::Linear);
                    break;
                case 2:
                    tweens.Path(get, set, {Vector3{1, 0, 0}, Vector3{1, 0, 1}, Vector3{0, 0, 1}}, 0.3f);
                    break;
                case 3:
                    tweens.Shake(get, set, 0.3f, Vector3{0.2f, 0.2f, 0}, 10, 90, true);
                    break;
                case 4:
                    tweens.To([a] { return *a; }, [a](float v) { *a = v; }, 0.0f, 0.25f).SetId(frame % 5);
                    break;
                case 5:
                    // The last argument alternates by frame, so both real-time and game-time calls
                    // are in the mix.
                    tweens.DelayedCall(
                        0.2f, [this] { ++completions; }, frame % 2 == 0);
                    break;
                case 6:
                    tweens.CreateSequence()
                        .Append(tweens.To(get, set, Vector3{0, 1, 0}, 0.2f))
                        .Join(tweens.Float(0, 1, 0.1f, [a](float v) { *a = v; }))
                        .AppendCallback([this] { ++completions; })
                        .Append(tweens.To(get, set, Vector3{0, 0, 0}, 0.2f).SetEase(Ease::InBack));
                    break;
                case 7:
                    // Killed before it finishes, as when an object is put away mid-move.
                    if (frame % 3 == 0) tweens.Kill(&positions[(i + 8) % 64]);
                    // Reaches the fades started three frames ago: frame 7 kills id 4, which frame
                    // 4 gave out. A fade lasts about 15 frames, so it is cut off mid-way.
                    tweens.KillById((frame + 2) % 5);
                    break;
            }
        }
        ++frame;
    }
};

}  // namespace

TEST(TweenAllocation, CounterSeesHeapAllocations) {
    uint64_t before = TweenTesting::AllocationCount();
    // Kept reachable through a volatile so the optimiser cannot elide the allocations.
    static std::vector<int>* volatile escape = nullptr;
    escape = new std::vector<int>(100);
    delete escape;
    // One allocation for the vector object and one for its 100 ints.
    EXPECT_GE(TweenTesting::AllocationCount() - before, 2u);
}

TEST(TweenAllocation, SteadyStreamAllocatesNothingAfterWarmUp) {
    RandomGenerator rng(11);
    TweenManager tweens(rng);
    Stream stream{tweens};
    // 120 frames are 2 s, twice the longest tween, so the number of live tweens has levelled off
    // before measuring.
    for (int i = 0; i < 120; ++i) {
        stream.StartSome();
        tweens.Update(1.0f / 60, 1.0f / 60);
    }
    const int capacity = tweens.PoolCapacity();
    const uint64_t before = TweenTesting::AllocationCount();
    for (int i = 0; i < 600; ++i) {
        stream.StartSome();
        tweens.Update(1.0f / 60, 1.0f / 60);
    }
    EXPECT_EQ(TweenTesting::AllocationCount() - before, 0u);
    // An unchanged capacity shows that finished slots are reused.
    EXPECT_EQ(tweens.PoolCapacity(), capacity);
    // Up to three completions per frame over 720 frames give at most 2160.
    EXPECT_GT(stream.completions, 1000) << "the stream really does run tweens to completion";
    EXPECT_GT(tweens.ActiveCount(), 10);
}
