// Headless runs of Map 0 with the autoplayer at the stick: it must earn and buy the first zone on
// its own, and a seed must give the same game (the same store) every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/App.h"
#include "platform/store/PrefsStore.h"
#include "support/TempDir.h"

using namespace Aisles;
namespace fs = std::filesystem;

namespace {

struct RunResult {
    RunSummary summary;
    std::vector<Engine::PrefsEntry> store;
};

RunResult PlayMap(const fs::path& saveDir, bool autoplay, double seconds) {
    Options o;
    o.headless = true;
    o.autoplay = autoplay;
    o.saveDir = saveDir.string();
    o.seed = 7;
    o.logLevel = "warn";
    RunResult r;
    {
        Game game(o);
        std::string error;
        EXPECT_TRUE(game.Start(error)) << error;
        const long frames = static_cast<long>(seconds * 60);
        double t = 0;
        for (long i = 0; i < frames; ++i) game.Tick(1.0f / 60, t += 1.0 / 60);
        game.Quit();
        r.summary = game.Summary();
    }
    Engine::PrefsStore reopened;
    EXPECT_TRUE(reopened.Open(saveDir));
    r.store = reopened.Snapshot();
    return r;
}

const Engine::PrefsEntry* Find(const std::vector<Engine::PrefsEntry>& store, const std::string& key) {
    for (const Engine::PrefsEntry& e : store)
        if (e.key == key) return &e;
    return nullptr;
}

TEST(AutoPlayRun, EarnsAndBuysZonesWhereStandingStillBuysNothing) {
    TempDir idle, played;
    const RunResult still = PlayMap(idle.path, false, 60);
    const RunResult run = PlayMap(played.path, true, 150);
    EXPECT_EQ(still.summary.zonesBought, 0);
    EXPECT_EQ(still.summary.customersServed, 0);
    // The starting purse pays for the first zone only; the second needs coins earned at the desk.
    EXPECT_GE(run.summary.zonesBought, 2);
    EXPECT_GE(run.summary.customersServed, 2);
    const Engine::PrefsEntry* used = Find(run.store, "MAP_COIN_USED0");
    ASSERT_NE(used, nullptr);
    EXPECT_GT(std::get<int32_t>(used->value), 50);
    // The purchase is what the store keeps, not only what the run reports.
    const Engine::PrefsEntry* progress = Find(run.store, "MAP_PROGRESS0");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->value == Engine::PrefsValue(static_cast<int32_t>(run.summary.zonesBought)));
    // With a zone bought the map's income is due at once, and the brain collects it.
    EXPECT_NE(Find(run.store, "LAST_TIME_COLLECT_MAP_REWARD0"), nullptr);
    EXPECT_EQ(Find(still.store, "LAST_TIME_COLLECT_MAP_REWARD0"), nullptr);
}

// The mart must keep growing past its first zones: a queue that stops moving (a customer that never
// reaches its place at the till) leaves the brain serving an empty desk for good, three zones in.
TEST(AutoPlayRun, KeepsServingAndBuyingThroughTheFirstMinutes) {
    TempDir played;
    const RunResult run = PlayMap(played.path, true, 450);
    EXPECT_GE(run.summary.zonesBought, 4);
    EXPECT_GE(run.summary.customersServed, 40);
}

TEST(AutoPlayRun, SameSeedLeavesTheSameStore) {
    TempDir a, b;
    const RunResult first = PlayMap(a.path, true, 90);
    const RunResult second = PlayMap(b.path, true, 90);
    EXPECT_EQ(first.summary.coin, second.summary.coin);
    EXPECT_EQ(first.summary.customersServed, second.summary.customersServed);
    ASSERT_EQ(first.store.size(), second.store.size());
    for (size_t i = 0; i < first.store.size(); ++i) {
        EXPECT_EQ(first.store[i].key, second.store[i].key);
        EXPECT_TRUE(first.store[i].value == second.store[i].value) << first.store[i].key;
    }
}

}  // namespace

// A mart with nothing to sell (no zones, no upgraders) and 500 coins: the brain spends them on hats,
// the cheapest it can pay first, and wears the last one bought.
TEST(AutoPlayRun, BuysHatsOnceTheMapHasNothingLeftToSell) {
    TempDir data, save;
    const fs::path source = fs::path(AISLES_SOURCE_DIR);
    fs::copy(source / "data" / "catalogue", data.path / "catalogue", fs::copy_options::recursive);
    fs::copy(source / "data" / "settings", data.path / "settings", fs::copy_options::recursive);
    fs::create_directories(data.path / "maps");
    fs::copy_file(source / "tests" / "scenarios" / "maps" / "short-queue.json",
                  data.path / "maps" / "map0.json");
    {
        Engine::PrefsStore store;
        ASSERT_TRUE(store.Open(save.path));
        store.SetInt("COIN", 500);
        store.Close();
    }
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.saveDir = save.path.string();
    o.dataDir = data.path.string();
    o.seed = 7;
    o.logLevel = "warn";
    {
        Game game(o);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        double t = 0;
        for (int i = 0; i < 30 * 60; ++i) game.Tick(1.0f / 60, t += 1.0 / 60);
        game.Quit();
    }
    Engine::PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(save.path));
    const std::vector<Engine::PrefsEntry> store = reopened.Snapshot();
    auto intOf = [&store](const std::string& key) {
        const Engine::PrefsEntry* e = Find(store, key);
        return e ? std::get<int32_t>(e->value) : -1;
    };
    // 150 for the red cap, then 300 for the beanie; the chef's hat (600) is out of reach.
    EXPECT_EQ(intOf("IS_UNLOCK_UPGRADEhat_cap_red"), 1);
    EXPECT_EQ(intOf("IS_UNLOCK_UPGRADEhat_beanie"), 1);
    EXPECT_EQ(intOf("IS_UNLOCK_UPGRADEhat_chef"), -1);
    EXPECT_EQ(intOf("IS_UNLOCK_UPGRADEhat_straw"), -1) << "never an advert for a hat";
    const Engine::PrefsEntry* worn = Find(store, "CURRENT_SELECTED_HAT_ID");
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->value == Engine::PrefsValue(std::string("hat_beanie")));
    EXPECT_EQ(intOf("MAP_COIN_USED0"), -1) << "hats are spent from the purse, not in the map";
}
