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
