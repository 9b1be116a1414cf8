// The player's trades on the real Map 0: taking from a creator's tray and a machine's output,
// feeding the machine, stocking shelves and throwing goods into the bin, with the counts of the
// containers and of the player's stack followed frame by frame.
#include "e2e/MapZeroFixture.h"

using namespace E2E;

namespace {

constexpr int kApple = 1;
constexpr int kMilk = 2;
constexpr int kJuice = 7;

// Follows one container and the player's stack while they trade: every frame the stack changes
// by at most one product, what one side gains the other loses (a creator or machine may add one
// to its tray on its own), and trades come at most once per interaction tick.
struct TradeWatch {
    ProductContainer* container;
    int lastContainer;
    int lastStack;
    double lastTrade = -1;
    int trades = 0;
    int added = 0;  // products the station made meanwhile
    double shortestGap = 1e9;

    explicit TradeWatch(ProductContainer* c)
        : container(c), lastContainer(c->ProductCount()), lastStack(MapZeroTest::StackCount()) {}

    void operator()() {
        int nowContainer = container->ProductCount(), nowStack = MapZeroTest::StackCount();
        int dStack = nowStack - lastStack, dContainer = nowContainer - lastContainer;
        EXPECT_LE(std::abs(dStack), 1) << "more than one product moved in one frame";
        EXPECT_TRUE(dContainer + dStack == 0 || dContainer + dStack == 1)
            << "container " << lastContainer << "->" << nowContainer << ", stack " << lastStack << "->"
            << nowStack;
        if (dStack != 0) {
            double now = Engine::Time::timeAsDouble();
            if (lastTrade >= 0) shortestGap = std::min(shortestGap, now - lastTrade);
            lastTrade = now;
            ++trades;
        }
        if (dContainer + dStack == 1) ++added;
        lastContainer = nowContainer;
        lastStack = nowStack;
    }
};

}  // namespace

TEST_F(MapZeroTest, GoodsRunFromTheCratesThroughTheJuicerToTheShelvesAndTheBin) {
    Preset(Bought({kZoneJuicer, kZoneJuiceShelf, kZoneBin}));
    StartGame();
    // Only the player moves goods here: no customer may take from the shelves.
    Entry("customers")->SetActive(false);

    ProductContainer* appleCrate = ContainerOf("apple_crate", "Output");
    ProductContainer* milkCrate = ContainerOf("milk_crate", "Output");
    ProductContainer* juicerIn = ContainerOf("juicer", "Input0");
    ProductContainer* juicerOut = ContainerOf("juicer", "Output");
    ProductContainer* appleShelf = ContainerOf("shelf_apples", "Container");
    ProductContainer* juiceShelf = ContainerOf("shelf_juice", "Container");
    ASSERT_TRUE(RunUntil([&] { return !appleCrate->CanPushProduct() && !milkCrate->CanPushProduct(); }, 20))
        << "the crates never filled up";
    const int crateFull = appleCrate->ProductCount();
    ASSERT_EQ(StackCount(), 0);
    ASSERT_EQ(juicerIn->ProductCount() + juicerOut->ProductCount() + appleShelf->ProductCount() +
                  juiceShelf->ProductCount(),
              0);

    // Takes from a tray until the stack holds `count`, then steps out of the tray's volume at once.
    auto takeFrom = [&](ProductContainer* tray, const std::vector<Vector3>& way, int count, Vector3 leaveTo) {
        TradeWatch watch(tray);
        each = std::ref(watch);
        ASSERT_TRUE(WalkThrough(way));
        ASSERT_TRUE(RunUntil([&] { return StackCount() >= count; }, 3)) << "the tray gave " << StackCount();
        PlaceAt(leaveTo);
        each = nullptr;
        EXPECT_EQ(StackCount(), count);
        EXPECT_EQ(watch.trades, count);
        EXPECT_GT(watch.shortestGap, Player::kInteractionDelay) << "two trades within one interaction tick";
    };

    // 1. Three apples from the full crate; the crate is short by exactly what the stack holds.
    const Vector3 byCrates{-1.5f, 0, -3.2f};
    takeFrom(appleCrate, {TradeSpot(appleCrate)}, 3, byCrates);
    EXPECT_EQ(Stack()->CountOf(kApple), 3);
    EXPECT_LE(appleCrate->ProductCount(), crateFull - 3 + 1);

    // 2. The apples into the juicer, which turns each into a juice on its output tray.
    const Vector3 southOfJuicer{0.5f, 0, -6.2f};
    ASSERT_TRUE(WalkThrough({{0, 0, -5.2f}, {6.33f, 0, -5.2f}, TradeSpotFrom(juicerIn, {6.33f, 0, -5.2f})}));
    ASSERT_TRUE(RunUntil([&] { return StackCount() == 0; }, 2))
        << "the juicer's input took " << 3 - StackCount() << " of 3";
    EXPECT_LE(juicerIn->ProductCount(), 3);
    PlaceAt(southOfJuicer);
    ASSERT_TRUE(RunUntil([&] { return juicerOut->ProductCount() == 3; }, 3 * 4.0f + 2))
        << "juices made: " << juicerOut->ProductCount();
    EXPECT_EQ(juicerIn->ProductCount(), 0) << "the apples were not all used";
    RunFor(4.5f);  // a further cycle's time: nothing more comes out of nothing
    EXPECT_EQ(juicerOut->ProductCount(), 3);

    // 3. The juices from the output onto their shelf.
    takeFrom(juicerOut, {{1.2f, 0, -2.2f}, TradeSpot(juicerOut)}, 3, {2.67f, 0, -1.5f});
    EXPECT_EQ(Stack()->CountOf(kJuice), 3);
    EXPECT_EQ(juicerOut->ProductCount(), 0);
    {
        TradeWatch watch(juiceShelf);
        each = std::ref(watch);
        ASSERT_TRUE(
            WalkThrough({{5.6f, 0, -1.5f}, {5.6f, 0, 6.2f}, TradeSpotFrom(juiceShelf, {5.6f, 0, 6.2f})}));
        EXPECT_TRUE(RunUntil([&] { return StackCount() == 0; }, 2));
        each = nullptr;
        EXPECT_EQ(watch.trades, 3);
        EXPECT_EQ(watch.added, 0);
    }
    EXPECT_EQ(juiceShelf->ProductCount(), 3);

    // 4. Milk is not what the apple shelf takes: the stack keeps it.
    ASSERT_TRUE(WalkThrough({{0, 0, 5}, {0, 0, -1.5f}}));
    takeFrom(milkCrate, {TradeSpot(milkCrate)}, 3, byCrates);
    EXPECT_EQ(Stack()->CountOf(kMilk), 3);
    ASSERT_TRUE(WalkThrough({{-1.2f, 0, 0}, {-1.2f, 0, 5}, TradeSpotFrom(appleShelf, {-4.5f, 0, 5})}));
    RunFor(1);
    EXPECT_EQ(StackCount(), 3);
    EXPECT_EQ(appleShelf->ProductCount(), 0);

    // 5. The bin takes the top product of the stack each tick and the products go back to the pool.
    std::vector<Engine::Ref<Product>> carried;
    for (int i = 0; i < StackCount(); ++i) carried.emplace_back(Stack()->At(i));
    std::vector<Product*> thrown;  // in the order they left the stack
    std::vector<Product*> recycled;
    each = [&] {
        for (const auto& p : carried) {
            auto seen = [&](const std::vector<Product*>& v) {
                return std::find(v.begin(), v.end(), p.Get()) != v.end();
            };
            bool stillCarried = false;
            for (int i = 0; i < StackCount(); ++i) stillCarried |= Stack()->At(i) == p.Get();
            if (!stillCarried && !seen(thrown)) thrown.push_back(p.Get());
            // Watched as they land: a crate may take a recycled product out of the pool again.
            if (!p->gameObject()->activeSelf() && !seen(recycled)) recycled.push_back(p.Get());
        }
    };
    ASSERT_TRUE(
        WalkThrough({{-1.2f, 0, 5}, {0, 0, 0}, {0, 0, -6}, {8.3f, 0, -6.5f}, TradeSpot(Entry("bin"))}));
    EXPECT_TRUE(RunUntil([&] { return StackCount() == 0; }, 2));
    RunFor(1);
    each = nullptr;
    ASSERT_EQ(thrown.size(), 3u);
    EXPECT_EQ(thrown[0], carried[2].Get()) << "the newest product goes first";
    EXPECT_EQ(thrown[2], carried[0].Get());
    EXPECT_EQ(recycled.size(), 3u) << "a thrown product never went back to the pool";
    EXPECT_EQ(appleShelf->ProductCount(), 0);
    EXPECT_EQ(juiceShelf->ProductCount(), 3);
}
