/*
 * Checks how car orders are drawn from the unlocked product kinds, saved as JSON text, read back,
 * and judged for validity, completion and price. The fixture fills a ProductsManager while its
 * object is inactive and then activates it; the static ProductRequirementHelper calls find kinds
 * in that catalogue without being handed it. Tests that draw orders pass a RandomGenerator with a
 * fixed seed, so the sampled proportions do not change between runs. Order lines point at products
 * they do not own, and a line whose kind cannot be found carries a null product.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "characters/ProductData.h"
#include "characters/ProductRequirement.h"
#include "characters/ProductsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

class ProductsManagerTest : public TestSupport::EngineTest {
protected:
    // A registered catalogue of kinds 1..count, kind i priced i, none unlocked.
    ProductsManager* Catalogue(int count) {
        // The object starts inactive and is activated only once productDatas is full, so the
        // component never becomes active with a half-built catalogue.
        auto* go = GameObject::Create("Products", nullptr, false);
        auto* m = go->AddComponent<ProductsManager>();
        for (int i = 1; i <= count; ++i) {
            auto kind = std::make_shared<ProductData>();
            kind->ID = i;
            kind->Price = i;
            m->productDatas.push_back(kind);
        }
        go->SetActive(true);
        return m;
    }
    // Every id must be one of the catalogue's kinds: GetProductData gives null for an unknown one,
    // and the result is dereferenced unchecked.
    static void Unlock(ProductsManager* m, std::initializer_list<int> ids) {
        for (int id : ids) m->GetProductData(id)->SetIsUnlocked(true);
    }
    // Copies each line into its own shared object, but the product pointer inside stays borrowed,
    // so the ProductData must outlive the list.
    static ProductRequirementList Lines(std::initializer_list<ProductRequirement> lines) {
        ProductRequirementList list;
        for (const auto& l : lines) list.push_back(std::make_shared<ProductRequirement>(l));
        return list;
    }
};

TEST_F(ProductsManagerTest, AvailableProductsAreTheUnlockedKindsInCatalogueOrder) {
    ProductsManager* m = Catalogue(5);
    EXPECT_TRUE(m->GetAvailableProducts().empty());
    // Unlocked as 4 then 2 on purpose: a list kept in order of unlocking would put 4 first, while
    // catalogue order gives 2, 4.
    Unlock(m, {4, 2});
    auto available = m->GetAvailableProducts();
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[0]->ID, 2);
    EXPECT_EQ(available[1]->ID, 4);
    EXPECT_EQ(m->GetProductData(3)->ID, 3);
    EXPECT_EQ(m->GetProductData(9), nullptr);
}

TEST_F(ProductsManagerTest, CarOrdersNeedTwoUnlockedKinds) {
    ProductsManager* m = Catalogue(3);
    RandomGenerator rng(5);
    EXPECT_TRUE(m->GetCarOrders(rng).empty());
    Unlock(m, {3});
    // One unlocked kind is still too few, and the result is an empty order, not an order of one
    // line.
    EXPECT_TRUE(m->GetCarOrders(rng).empty());
    Unlock(m, {1});
    // Exactly two kinds: both, in random order, 3 or 4 units each, none delivered.
    std::set<int> firstKinds;
    // Repeated so that each of the two kinds gets to lead at least once; firstKinds collects the
    // leaders and must end up holding both.
    for (int i = 0; i < 200; ++i) {
        auto order = m->GetCarOrders(rng);
        // An ASSERT, because the next lines index order[0] and order[1].
        ASSERT_EQ(order.size(), 2u);
        EXPECT_EQ((std::set<int>{order[0]->Product->ID, order[1]->Product->ID}), (std::set<int>{1, 3}));
        firstKinds.insert(order[0]->Product->ID);
        for (auto& line : order) {
            EXPECT_TRUE(line->TotalQuantity == 3 || line->TotalQuantity == 4);
            EXPECT_EQ(line->CurrentQuantity, 0);
        }
    }
    EXPECT_EQ(firstKinds.size(), 2u);
}

TEST_F(ProductsManagerTest, NineKindsGiveTwoToFiveLinesAndFiveInFiveCasesOutOfEight) {
    ProductsManager* m = Catalogue(9);
    Unlock(m, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    RandomGenerator rng(11);
    std::map<size_t, int> lineCounts;
    std::map<int, int> quantities;
    // Large enough for the tolerances below: about 5000 orders of five lines and 1000 each of two,
    // three and four are expected, and 0.02 of 8000 allows a drift of 160 orders.
    const int orders = 8000;
    for (int i = 0; i < orders; ++i) {
        auto order = m->GetCarOrders(rng);
        ++lineCounts[order.size()];
        std::set<int> kinds;
        for (auto& line : order) {
            kinds.insert(line->Product->ID);
            ++quantities[line->TotalQuantity];
        }
        // The set drops duplicates, so a repeated kind would leave it smaller than the order.
        EXPECT_EQ(kinds.size(), order.size()) << "a kind appears once per order";
    }
    // The map is sorted by key, so its ends are the smallest and largest line counts seen. This is
    // read before lineCounts[5] below, since operator[] would insert a count that never occurred.
    EXPECT_EQ(lineCounts.begin()->first, 2u);
    EXPECT_EQ(lineCounts.rbegin()->first, 5u);
    // Counts 2, 3, 4 each 1/8; 5 (capped from 5..9) 5/8.
    EXPECT_NEAR(lineCounts[5] / double(orders), 5.0 / 8.0, 0.02);
    for (size_t n : {2u, 3u, 4u}) EXPECT_NEAR(lineCounts[n] / double(orders), 1.0 / 8.0, 0.015) << n;
    // Only 3 and 4 may occur. The size is taken before the next line, where operator[] would add a
    // missing quantity as a new key.
    EXPECT_EQ(quantities.size(), 2u);
    EXPECT_NEAR(quantities[3] / double(quantities[3] + quantities[4]), 0.5, 0.02);
}

TEST_F(ProductsManagerTest, ASeedGivesTheSameOrder) {
    ProductsManager* m = Catalogue(6);
    Unlock(m, {1, 2, 3, 4, 5, 6});
    // Two generators with one seed, each used for one order: equal results show that the draw
    // depends on nothing but the generator passed in. Comparing the JSON covers kinds, quantities
    // and line order at once.
    RandomGenerator a(77), b(77);
    EXPECT_EQ(ProductRequirementHelper::ToJson(m->GetCarOrders(a)),
              ProductRequirementHelper::ToJson(m->GetCarOrders(b)));
}

// One saved text and what reading it must give. For a valid or empty order the same text is also
// the expected output, so its key order and lack of spaces must match what ToJson writes.
struct RoundTrip {
    const char* name;
    std::vector<ProductRequirementData> lines;  // ProductID 9 is no kind of the catalogue
    const char* text;
    bool valid;
};

TEST_F(ProductsManagerTest, OrderLinesRoundTripThroughTheirSavedForm) {
    ProductsManager* m = Catalogue(5);
    const RoundTrip cases[] = {
        {"two lines",
         {{1, 2, 3}, {4, 0, 4}},
         R"({"Requirements":[{"ProductID":1,"CurrentQuantity":2,"TotalQuantity":3},{"ProductID":4,"CurrentQuantity":0,"TotalQuantity":4}]})",
         true},
        {"empty", {}, R"({"Requirements":[]})", false},
        {"unknown kind",
         {{2, 1, 1}, {9, 0, 3}},
         R"({"Requirements":[{"ProductID":2,"CurrentQuantity":1,"TotalQuantity":1},{"ProductID":9,"CurrentQuantity":0,"TotalQuantity":3}]})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading finds each kind in the registered catalogue.
        ProductRequirementList read = ProductRequirementHelper::FromJson(c.text, "REQUIREMENTSid");
        ASSERT_EQ(read.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // For ProductID 9 the catalogue returns null, so this also checks that an unknown kind
            // leaves a null product while the quantities are still read.
            EXPECT_EQ(read[i]->Product, m->GetProductData(c.lines[i].ProductID));
            EXPECT_EQ(read[i]->CurrentQuantity, c.lines[i].CurrentQuantity);
            EXPECT_EQ(read[i]->TotalQuantity, c.lines[i].TotalQuantity);
        }
        EXPECT_EQ(ProductRequirementHelper::IsValid(read), c.valid);
        // Lines with a kind write back byte for byte; a line without one keeps its place as -1.
        std::string written = ProductRequirementHelper::ToJson(read);
        // An empty order is not valid, yet it still writes back unchanged, so it belongs with the
        // exact comparisons.
        if (c.valid || read.empty()) {
            EXPECT_EQ(written, c.text);
        } else {
            EXPECT_NE(written.find(R"({"ProductID":-1,"CurrentQuantity":0,"TotalQuantity":3})"),
                      std::string::npos)
                << written;
            // Writing replaced the unknown 9 by -1, which matches no kind either, so the order
            // stays invalid after a second trip.
            EXPECT_FALSE(ProductRequirementHelper::IsValid(ProductRequirementHelper::FromJson(written)));
        }
    }
    EXPECT_EQ(ProductRequirementHelper::ToJson({}), R"({"Requirements":[]})");
}

TEST_F(ProductsManagerTest, UnreadableOrderTextIsAnEmptyOrderLoggedWithItsKey) {
    Catalogue(3);
    // Text cut off in the middle, text that is not JSON, an array where an object is expected, and
    // a word where a number is expected. In the last case one bad field empties the whole order.
    for (const char* text : {"{\"Requirements\":[{\"ProductID\":1,", "not json", "[]",
                             R"({"Requirements":[{"ProductID":"one"}]})"}) {
        SCOPED_TRACE(text);
        TestSupport::LogCapture log;
        ProductRequirementList read = ProductRequirementHelper::FromJson(text, "REQUIREMENTSabc");
        EXPECT_TRUE(read.empty());
        EXPECT_FALSE(ProductRequirementHelper::IsValid(read));
        EXPECT_TRUE(log.Contains("REQUIREMENTSabc")) << log.Text();
    }
    // An absent key reads as the empty text: an empty order too.
    EXPECT_TRUE(
        ProductRequirementHelper::FromJson(PlayerPrefs::GetString("REQUIREMENTSnone"), "REQUIREMENTSnone")
            .empty());
}

TEST_F(ProductsManagerTest, ValidityCompletionAndPrice) {
    ProductsManager* m = Catalogue(5);
    const ProductData* five = m->GetProductData(5);
    const ProductData* two = m->GetProductData(2);
    // A null product list is accepted and simply counts as invalid.
    EXPECT_FALSE(ProductRequirementHelper::IsValid(nullptr));
    // With no lines nothing is outstanding, so an empty order counts as met although IsValid
    // refuses it; a caller has to ask both questions.
    EXPECT_TRUE(ProductRequirementHelper::IsMeetRequirements({}));

    auto order = Lines({{five, 0, 3}, {two, 1, 4}});
    EXPECT_TRUE(ProductRequirementHelper::IsValid(order));
    // 5 x 3 + 2 x 4 = 23. Pricing only the undelivered units would give 5 x 3 + 2 x 3 = 21.
    EXPECT_EQ(ProductRequirementHelper::GetTotalPrice(order), 23) << "wanted units, not delivered";
    EXPECT_FALSE(ProductRequirementHelper::IsMeetRequirements(order));
    order[0]->CurrentQuantity = 3;
    // The first line is complete at 3 of 3, but the second is at 1 of 4, and one short line keeps
    // the order open.
    EXPECT_FALSE(ProductRequirementHelper::IsMeetRequirements(order));
    // Five delivered where four are wanted: a surplus still counts as met.
    order[1]->CurrentQuantity = 5;
    EXPECT_TRUE(ProductRequirementHelper::IsMeetRequirements(order));

    // Each line costs 2,000,000,000 x 4 = 8,000,000,000, already past the largest 32-bit int, so
    // one line alone would overflow before the sum does. The result must stop at 2147483647 and
    // not wrap round.
    ProductData dear;
    dear.Price = 2'000'000'000;
    EXPECT_EQ(ProductRequirementHelper::GetTotalPrice(Lines({{&dear, 0, 4}, {&dear, 0, 4}})), 2147483647)
        << "saturates";
}

TEST_F(ProductsManagerTest, ReadingWithoutACatalogueGivesLinesWithNoProduct) {
    TestSupport::LogCapture log;
    auto read = ProductRequirementHelper::FromJson(
        R"({"Requirements":[{"ProductID":1,"CurrentQuantity":0,"TotalQuantity":3}]})", "REQUIREMENTSx");
    // The line is kept with a null product, unlike unreadable text, which empties the order. The
    // count is asserted because read[0] follows.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->Product, nullptr);
    EXPECT_FALSE(ProductRequirementHelper::IsValid(read));
    EXPECT_TRUE(log.Contains("No product catalogue"));
}

}  // namespace
