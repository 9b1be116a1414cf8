/*
 * Checks the ownership and call rules of a callable wrapper: copies are independent, a move
 * empties its source, and an empty wrapper may still be called. Tracked counts its live instances,
 * so a callable that is leaked or destroyed twice shows up as a wrong count.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/tween/InplaceFunction.h"

using Engine::InplaceFunction;

namespace {
struct Tracked {
    static inline int live = 0;
    int* calls;
    explicit Tracked(int* c) : calls(c) { ++live; }
    Tracked(const Tracked& o) : calls(o.calls) { ++live; }
    Tracked(Tracked&& o) noexcept : calls(o.calls) { ++live; }
    ~Tracked() { --live; }
    void operator()() const { ++*calls; }
};
int Twice(int x) {
    return 2 * x;
}
}  // namespace

TEST(InplaceFunction, CopiesMovesAndDestroysItsCallable) {
    int calls = 0;
    {
        InplaceFunction<void()> a = Tracked(&calls);
        EXPECT_EQ(Tracked::live, 1);
        InplaceFunction<void()> b = a;
        EXPECT_EQ(Tracked::live, 2);
        InplaceFunction<void()> c = std::move(a);
        // Tracked's move constructor counts up too, so staying at 2 means the instance in a was
        // destroyed.
        EXPECT_EQ(Tracked::live, 2);
        EXPECT_FALSE(a);
        a();  // empty: does nothing
        b();
        c();
        EXPECT_EQ(calls, 2);
        b = c;
        EXPECT_EQ(Tracked::live, 2);
        b = nullptr;
        EXPECT_EQ(Tracked::live, 1);
        c = [&calls] { calls += 10; };
        EXPECT_EQ(Tracked::live, 0);
        c();
        EXPECT_EQ(calls, 12);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(InplaceFunction, HoldsFunctionPointersAndStatefulLambdas) {
    InplaceFunction<int(int)> f = &Twice;
    EXPECT_EQ(f(4), 8);
    int (*null)(int) = nullptr;
    InplaceFunction<int(int)> g = null;
    EXPECT_FALSE(g);
    // An empty wrapper returns a zero value.
    EXPECT_EQ(g(4), 0);
    std::array<int, 10> big{};  // 40 bytes fit
    InplaceFunction<int(int)> h = [big, n = 0](int x) mutable {
        big[0] += x;
        return big[0] + ++n;
    };
    // Both captures persist between calls: 1 + 1 = 2, then 2 + 2 = 4, and the copy goes on with 3
    // + 3 = 6.
    EXPECT_EQ(h(1), 2);
    EXPECT_EQ(h(1), 4);
    InplaceFunction<int(int)> copy = h;
    EXPECT_EQ(copy(1), 6);
    EXPECT_EQ(h(1), 6) << "the copy has its own state";
}
