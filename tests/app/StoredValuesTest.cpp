// A damaged or hand-edited store: every stored number that sizes memory or work, or that the game
// reads as a count, comes back within range with one warning naming its key, and the game plays.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/store/PrefsStore.h"
#include "stations/DynamicPositionProductContainer.h"
#include "support/TempDir.h"

using namespace Aisles;
namespace fs = std::filesystem;

namespace {

// Reads one of the shipped data files; a missing or damaged one makes the parse throw and ends the
// test.
nlohmann::json ReadJson(const std::string& relative) {
    std::ifstream in(fs::path(AISLES_SOURCE_DIR) / relative);
    return nlohmann::json::parse(in);
}

// The reference points into the map passed in, which has to outlive it.
const nlohmann::json& Entry(const nlohmann::json& map, const std::string& name) {
    for (const auto& e : map["entries"])
        if (e["name"] == name) return e;
    throw std::runtime_error("map0 has no entry " + name);
}

}  // namespace

// Plants values out of range in a store, lets the game run for a second on it, then reopens the
// store and compares. Most upper limits are taken from the shipped data, so a changed price or a
// new zone does not break the test.
TEST(StoredValues, OutOfRangeValuesAreClampedWithAWarningNamingTheKey) {
    const nlohmann::json map = ReadJson("data/maps/map0.json");
    int zones = 0;
    // Progress counts opened zones, so the number of zones in the map is its upper limit.
    for (const auto& e : map["entries"]) zones += e["kind"] == "UnlockFeatureZone" ? 1 : 0;
    const std::string zone = Entry(map, "zone_juicer")["id"];
    const int zonePrice = Entry(map, "zone_juicer")["params"]["price"];
    const std::string till = Entry(map, "till")["id"];
    const std::string customers = Entry(map, "customers")["id"];
    const nlohmann::json upgrades = ReadJson("data/catalogue/upgrades.json");
    // A reference into upgrades, which therefore stays alive for the whole test.
    const nlohmann::json& upgrade = upgrades["maps"][0]["tabs"][0]["upgrades"][0];
    const std::string upgradeKey = "UPGRADE_LEVEL" + upgrade["ID"].get<std::string>();
    const int levels = static_cast<int>(upgrade["levels"].size());

    struct IntCase {
        std::string key;
        int stored;
        int expected;
    };
    // Covers both ends: negative amounts come up to 0, and excessive ones come down to what the
    // data allows. A level of 999, for example, falls to the number of levels listed for that
    // upgrade.
    const IntCase ints[] = {
        {"COIN", INT_MIN, 0},
        {"TOTAL_COIN_EARN", -5, 0},
        {"MAP_COIN_USED0", -1, 0},
        {"MAP_PROGRESS0", INT_MAX, zones},
        {"BUY_ZONE_REMAINNING_PRICE_COUNT" + zone, INT_MAX, zonePrice},
        {"PRODUCT_COUNT" + till, INT_MAX, DynamicPositionProductContainer::kMaxCount},
        {upgradeKey, 999, levels},
    };
    struct FloatCase {
        std::string key;
        float stored;
        float expected;
    };
    // Volumes run from 0 to 1, so infinity becomes 1 and -5 becomes 0.
    const FloatCase floats[] = {
        {"SFX_VOLUME_KEY", std::numeric_limits<float>::infinity(), 1.0f},
        {"BG_MUSIC_VOLUME_KEY", -5.0f, 0.0f},
    };
    // Customers at no place, and lines wanting and holding more than any drawn order.
    const std::string customerKey = "CUSTOMER_STATE" + customers;
    // The backslashes are meant literally: this text sits inside a JSON string, so the quotes
    // within it must be escaped for the outer document to parse.
    const std::string line =
        R"J({\"Requirements\":[{\"ProductID\":1,\"CurrentQuantity\":2147483647,\"TotalQuantity\":2147483647}]})J";
    auto customer = [&line](const char* position) {
        return R"J({"Vector3Position":")J" + std::string(position) +
               R"J(","Vector3LocalEuleurAngle":"(0, 0, 0)","RequirementJson":")J" + line + R"J("})J";
    };
    // The first customer has a position that is not a number, the second an infinite one together
    // with a finite but enormous one. Their order gives the indices 0 and 1 expected in the log.
    const std::string customerState =
        R"J({"Datas":[)J" + customer("(NaN, 0, 0)") + "," + customer("(inf, 0, 1e30)") + "]}";

    TempDir dir;
    const fs::path save = dir.path / "save";
    {
        // Closed before the game starts, since the run opens the same save folder.
        Engine::PrefsStore store;
        ASSERT_TRUE(store.Open(save));
        for (const IntCase& c : ints) store.SetInt(c.key, c.stored);
        for (const FloatCase& c : floats) store.SetFloat(c.key, c.stored);
        store.SetString(customerKey, customerState);
        store.Commit();
        store.Close();
    }
    // The level warn lets the warnings through that are searched for below.
    std::vector<std::string> args{
        "aisles", "--headless", "--log-level", "warn",       "--seconds",
        "1",      "--save-dir", save.string(), "--data-dir", std::string(AISLES_SOURCE_DIR) + "/data"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int rc = RunApp(static_cast<int>(argv.size()), argv.data());
    // Ends the capture; the text itself is not needed, as the warnings are looked for in the error
    // stream.
    testing::internal::GetCapturedStdout();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, 0) << log;

    // Opened again after the run, so the comparison shows that corrected values reached the disk
    // and were not just used in memory.
    Engine::PrefsStore store;
    ASSERT_TRUE(store.Open(save));
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        // The default equals none of the expected values, so a key that has vanished fails too.
        EXPECT_EQ(store.GetInt(c.key, -12345), c.expected);
        // The warning must quote the number as it was stored, not the corrected one.
        EXPECT_NE(log.find(c.key + " = " + std::to_string(c.stored)), std::string::npos) << log;
    }
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetFloat(c.key, -12345), c.expected);
        // Only the key is compared for floats, which leaves the printed form of infinity open.
        EXPECT_NE(log.find("Stored value " + c.key + " = "), std::string::npos) << log;
    }
    for (const char* said : {"customer 0 of CUSTOMER_STATE", "customer 1 of CUSTOMER_STATE"}) {
        // Each customer needs a complaint about its position and another about its order line, so
        // correcting one must not hide the other.
        EXPECT_NE(log.find(std::string(said) + customers + ": position"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string(said) + customers +
                           ", line 0: CurrentQuantity 2147483647 / TotalQuantity "
                           "2147483647 is out of range"),
                  std::string::npos)
            << log;
    }
}
