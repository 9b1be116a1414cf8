/*
 * Checks the list, vector and transform helpers against small inputs with known results. Random
 * helpers get a generator with a fixed seed, so a run can be repeated, and draw often enough to
 * reach the ends of their range. The transform tests build small object trees through a shared
 * fixture and read back names or local positions.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/ListExtension.h"
#include "foundation/ObjectsSort.h"
#include "foundation/TransformExtension.h"
#include "foundation/Vector3Extension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

using namespace Engine;
using namespace NuxExtension;

namespace {

TEST(ListExtensionTest, RandomElementDrawsEveryElementAndNoneFromAnEmptyList) {
    RandomGenerator rng(7);
    // A list of pointers shows that the empty case returns the element type's default value, here
    // null.
    EXPECT_EQ(ListExtension::RandomElement(std::vector<int*>{}, rng), nullptr);
    EXPECT_EQ(ListExtension::RandomElement(std::vector<int>{42}, rng), 42);
    std::vector<int> list{1, 2, 3, 4};
    std::set<int> seen;
    // With four equally likely values, 200 draws all but rule out missing one, so fewer than four
    // seen means an index the draw cannot reach.
    for (int i = 0; i < 200; ++i) {
        int v = ListExtension::RandomElement(list, rng);
        ASSERT_TRUE(v >= 1 && v <= 4) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u) << "the last element is reachable too";
}

// The list is changed in place: the last value is returned and the rest keep their order. An empty
// list gives a default value and stays empty.
TEST(ListExtensionTest, PopLastElementRemovesFromTheEnd) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ListExtension::PopLastElement(list), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    std::vector<std::string> empty;
    EXPECT_EQ(ListExtension::PopLastElement(empty), "");
    EXPECT_TRUE(empty.empty());
}

// The three numbers are half-widths around the position: x is 1 ± 1, z is 5 ± 3, and a half-width
// of 0 pins y at exactly -2.
TEST(Vector3ExtensionTest, RandomPointStaysInItsBoxAndReachesBothEnds) {
    RandomGenerator rng(11);
    const Vector3 pos{1, -2, 5};
    // The bounds start inverted so that the first point replaces both of them.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 2000; ++i) {
        Vector3 p = Vector3Extension::GetRandomInRange(pos, 1, 0, 3, rng);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    EXPECT_GE(lo.x, 0.0f);
    EXPECT_LE(hi.x, 2.0f);
    EXPECT_EQ(lo.y, -2.0f);
    EXPECT_EQ(hi.y, -2.0f);
    EXPECT_GE(lo.z, 2.0f);
    EXPECT_LE(hi.z, 8.0f);
    // An even spread puts about 50 of the 2000 points in each 0.05 strip at the ends of x, which
    // is 2 wide, so the margins are easily met.
    EXPECT_LT(lo.x, 0.05f);
    EXPECT_GT(hi.x, 1.95f);
    EXPECT_LT(lo.z, 2.1f);
    EXPECT_GT(hi.z, 7.9f);
}

// Brackets are optional but must be closed, spaces are ignored and a fourth number is dropped. One
// bad component zeroes the whole vector: "(1, x, 3)" gives 0, 0, 0 and not 1, 0, 3.
TEST(Vector3ExtensionTest, ToVector3ParsesSavedVectors) {
    struct Case {
        const char* text;
        Vector3 expected;
    };
    const Case cases[] = {
        {"(1.50, 2.00, -3.00)", {1.5f, 2, -3}},
        {"1.50, 2.00, -3.00", {1.5f, 2, -3}},
        {"(0.1,0.2,0.3)", {0.1f, 0.2f, 0.3f}},
        {"( 1 , 2 , 3 )", {1, 2, 3}},
        {"1e2, +4, -0.5", {100, 4, -0.5f}},
        {"1, 2, 3, 4", {1, 2, 3}},
        {"(1.50, 2.00)", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"()", {0, 0, 0}},
        {"(1, x, 3)", {0, 0, 0}},
        {"1,,3", {0, 0, 0}},
        {"(1, 2, 3", {0, 0, 0}},
        {"1,5; 2,5; 3,5", {0, 0, 0}},
        {"nan, 1, 2", {0, 0, 0}},
        {"1, 2, 3f", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 v = Vector3Extension::ToVector3(c.text);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.text;
        EXPECT_FLOAT_EQ(v.z, c.expected.z) << c.text;
    }
}

class TransformHelpersTest : public TestSupport::EngineTest {
protected:
    GameObject* Node(const char* name, GameObject* parent, const char* tag = nullptr) {
        // Without a parent the node becomes a root. Siblings keep the order of creation, which the
        // traversal and layout tests rely on.
        auto* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
        if (tag) go->SetTag(tag);
        return go;
    }
    static std::vector<std::string> Names(const std::vector<Transform*>& nodes) {
        std::vector<std::string> out;
        for (Transform* t : nodes) out.push_back(t->gameObject()->name());
        return out;
    }
};

// B is followed by its own child C before the walk moves on to X. X has no tag and is left out,
// yet its subtree is still searched, which yields F ahead of D.
TEST_F(TransformHelpersTest, FindObjectsWithTagIsDepthFirstPreOrderBelowTheParent) {
    GameObject* a = Node("A", nullptr, "ProductSlot");  // the parent itself is not included
    GameObject* b = Node("B", a, "ProductSlot");
    Node("C", b, "ProductSlot");
    GameObject* x = Node("X", a);
    Node("F", x, "ProductSlot");
    Node("G", x, "Other");
    Node("D", a, "ProductSlot");
    EXPECT_EQ(Names(TransformExtensions::FindObjectsWithTag(a->transform(), "ProductSlot")),
              (std::vector<std::string>{"B", "C", "F", "D"}));
    EXPECT_TRUE(TransformExtensions::FindObjectsWithTag(a->transform(), "None").empty());
}

// Three children 2 apart span 4. First starts the row at 0, Middle centres it from -2 to 2, and
// Last ends it at 0.
TEST_F(TransformHelpersTest, SortChildrenLaysOutARowAndKeepsTheOtherCoordinates) {
    struct Case {
        SortMode mode;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {SortMode::First, {0, 2, 4}},
        {SortMode::Middle, {-2, 0, 2}},
        {SortMode::Last, {-4, -2, 0}},
    };
    using Sorter = void (*)(Transform*, SortMode, float);
    // Indexed by axis in the order x, y, z, the same order as got and keep below.
    const Sorter sorters[] = {&TransformExtension::SortChildByX, &TransformExtension::SortChildByY,
                              &TransformExtension::SortChildByZ};
    for (int axis = 0; axis < 3; ++axis) {
        for (const Case& c : cases) {
            GameObject* row = Node("Row", nullptr);
            // Distinct non-zero start values reveal a sorter that writes to the wrong axis or adds
            // to the old position.
            for (int i = 0; i < 3; ++i) Node("Item", row)->transform()->SetLocalPosition({7, 8, 9});
            sorters[axis](row->transform(), c.mode, 2);
            for (int i = 0; i < 3; ++i) {
                Vector3 p = row->transform()->GetChild(i)->localPosition();
                float got[3] = {p.x, p.y, p.z};
                float keep[3] = {7, 8, 9};
                for (int k = 0; k < 3; ++k)
                    EXPECT_FLOAT_EQ(got[k], k == axis ? c.expected[static_cast<size_t>(i)] : keep[k])
                        << "axis " << axis << " mode " << static_cast<int>(c.mode) << " child " << i;
            }
        }
    }
}

// Two children in Middle mode sit half a spacing either side of 0: ±0.5 on x for 1 and ±2 on z for
// 4. The y axis is not flagged, so it stays at 5.
TEST_F(TransformHelpersTest, ObjectsSortAppliesEachFlaggedAxis) {
    GameObject* row = Node("Row", nullptr);
    for (int i = 0; i < 2; ++i) Node("Item", row)->transform()->SetLocalPosition({0, 5, 0});
    auto* sort = row->AddComponent<ObjectsSort>();
    sort->sortMode = SortMode::Middle;
    sort->sortByX = true;
    sort->distanceBetweenX = 1;
    sort->sortByZ = true;
    sort->distanceBetweenZ = 4;
    sort->Sort();
    Vector3 first = row->transform()->GetChild(0)->localPosition();
    Vector3 second = row->transform()->GetChild(1)->localPosition();
    EXPECT_FLOAT_EQ(first.x, -0.5f);
    EXPECT_FLOAT_EQ(second.x, 0.5f);
    EXPECT_FLOAT_EQ(first.z, -2);
    EXPECT_FLOAT_EQ(second.z, 2);
    EXPECT_FLOAT_EQ(second.y, 5);
}

TEST_F(TransformHelpersTest, SetXLocalPosReplacesOnlyX) {
    GameObject* door = Node("Door", nullptr);
    door->transform()->SetLocalPosition({1, 2, 3});
    TransformExtension::SetXLocalPos(door->transform(), -4);
    Vector3 p = door->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, -4);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
}

}  // namespace
