// A whole headless game, steered through the input's virtual stick, meeting its adverts: the
// app-open advert while the map loads, then interstitials only once the player walks, paced by
// the interstitial waiter; and the analytics log telling it in order, after the remote fetch.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "foundation/ServiceLocator.h"
#include "platform/input/Input.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/outside/OutsideServices.h"
#include "platform/store/PrefsStore.h"
#include "services/RemoteConfigManager.h"
#include "state/GameManager.h"
#include "state/PlayerSaveKeys.h"
#include "support/TempDir.h"
#include "ui/InterAdsWaiter.h"
#include "ui/PlayGUI.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A network that always fills and never fails, so the run's pacing is the game's alone. Its
// app-open advert is ready before the remote fetch completes.
json CertainNetwork() {
    auto format = [](double latency, double length) {
        return json{{"fillRate", 1.0},       {"failureRate", 0.0},    {"displayFailureRate", 0.0},
                    {"latencyMin", latency}, {"latencyMax", latency}, {"length", length},
                    {"clickRate", 0.0},      {"revenueMin", 0.004},   {"revenueMax", 0.012}};
    };
    return json{{"initLatency", 0.6},          {"countryCode", "SE"},       {"networks", {"LocalExchange"}},
                {"failEverything", false},     {"banner", format(0.3, 30)}, {"interstitial", format(0.8, 5)},
                {"rewarded", format(0.8, 15)}, {"appOpen", format(0.1, 4)}};
}

std::vector<json> ReadLines(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

bool IsEvent(const json& r, const char* name) {
    return r.value("record", "") == "event" && r.value("name", "") == name;
}

// The parameter list as (name, kind) pairs, and one value by name.
std::vector<std::pair<std::string, std::string>> Shape(const json& event) {
    std::vector<std::pair<std::string, std::string>> s;
    for (const json& p : event["parameters"]) s.emplace_back(p["name"], p["kind"]);
    return s;
}
json Param(const json& event, const std::string& name) {
    for (const json& p : event["parameters"])
        if (p["name"] == name) return p["value"];
    return nullptr;
}

class AdvertPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        networkFile = dir.path / "ads-network.json";
        std::ofstream(networkFile) << CertainNetwork().dump();
        setenv("AISLES_ADS_NETWORK", networkFile.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("AISLES_ADS_NETWORK");
        Engine::OutsideServices::Reset();
    }
    TempDir dir;
    fs::path networkFile;
};

}  // namespace

TEST_F(AdvertPacingTest, AWalkingPlayerMeetsInterstitialsAtTheWaitersPaceAndAnalyticsTellsItInOrder) {
    const fs::path saveDir = dir.path / "save";
    Aisles::Options o;
    o.headless = true;
    o.saveDir = saveDir.string();
    o.seed = 5;
    o.logLevel = "warn";
    const double standUntil = 20;  // the player stands still this long after the start
    const json network = CertainNetwork();
    const double interLength = network["interstitial"]["length"];
    float countdown = 0;
    const double walkFor = interLength + InterAdsWaiter::GetTimeDelayShow(1) + 12;

    double fetchedAt = -1, playAt = -1;
    int requestsInStore = 0;
    {
        Aisles::Game game(o);
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        double t = 0;
        constexpr float dt = 1.0f / 60;
        const long frames = std::lround((standUntil + walkFor) / dt);
        for (long i = 0; i < frames; ++i) {
            const double now = game.gameSeconds();
            if (now >= standUntil) {
                // Up and down the aisle by the entrance, turning every second.
                const float dir = std::fmod(now - standUntil, 2.0) < 1.0 ? 1.0f : -1.0f;
                Engine::Input::SetVirtualStick({0, dir});
            }
            game.Tick(dt, t += dt);
            auto* remote = API::RemoteConfig::RemoteConfigManager::Ins();
            if (fetchedAt < 0 && remote && remote->IsFetchedDatas()) fetchedAt = game.gameSeconds();
            if (playAt < 0 && GameManager::Ins() && GameManager::Ins()->MapsStarted() > 0) {
                playAt = game.gameSeconds();
                PlayGUI* hud = ServiceLocator::Instance()->GetService<PlayGUI>(false);
                ASSERT_TRUE(hud && hud->adsWaiter);
                countdown = hud->adsWaiter->timeWaitShow;
            }
        }
        Engine::Input::ClearVirtualStick();
        game.Quit();
    }
    {
        Engine::PrefsStore store;
        ASSERT_TRUE(store.Open(saveDir.string()));
        requestsInStore = store.GetInt(PlayerSaveKeys::NUM_SHOW_INTER, 0);
    }
    ASSERT_GT(fetchedAt, 0);
    ASSERT_GT(playAt, 0);
    ASSERT_LT(playAt, standUntil);

    const std::vector<json> all = ReadLines(saveDir / "analytics.jsonl");
    // Attribution records go out at once; analytics waits for the fetch.
    std::vector<json> lines;
    double appOpenPaidAt = -1;
    for (const json& r : all) {
        if (r.value("record", "") == "ad_revenue") {
            if (appOpenPaidAt < 0 && r["adUnit"].get<std::string>().find("appopen") != std::string::npos)
                appOpenPaidAt = r["gameTime"];
            continue;
        }
        lines.push_back(r);
    }
    ASSERT_GE(appOpenPaidAt, 0);
    ASSERT_LT(appOpenPaidAt, fetchedAt) << "the app-open advert should have been paid before the fetch";
    ASSERT_GE(lines.size(), 4u);
    // Nothing before the fetch; the sign-up property and the login come first.
    EXPECT_EQ(lines[0]["record"], "user_property");
    EXPECT_EQ(lines[0]["name"], "sign_up_method");
    EXPECT_TRUE(IsEvent(lines[1], "login")) << lines[1].dump();
    EXPECT_TRUE(lines[1]["parameters"].empty());
    double last = 0;
    for (const json& r : all) {
        EXPECT_GE(r["gameTime"].get<double>(), last) << "records in the order they happened: " << r.dump();
        last = r["gameTime"];
    }
    for (const json& r : lines) EXPECT_GE(r["gameTime"].get<double>(), fetchedAt - 1e-6) << r.dump();

    // The app-open advert played during the load; the banner's impressions start with play.
    std::vector<std::string> impressionFormats;
    for (const json& r : lines)
        if (IsEvent(r, "ad_impression")) impressionFormats.push_back(Param(r, "ad_format"));
    ASSERT_FALSE(impressionFormats.empty());
    EXPECT_EQ(impressionFormats.front(), "APPOPEN");
    for (const json& r : lines) {
        if (!IsEvent(r, "ad_impression")) continue;
        const std::string format = Param(r, "ad_format");
        if (format == "APPOPEN") {
            EXPECT_LT(r["gameTime"].get<double>(), playAt) << "shown while loading";
        } else if (format == "BANNER") {
            EXPECT_GE(r["gameTime"].get<double>(), playAt) << "shown once play starts";
        }
    }

    // Interstitial requests: none while standing still, then at the waiter's pace.
    const std::vector<std::pair<std::string, std::string>> requestShape = {{"has_ads", "string"},
                                                                           {"placement", "string"}};
    const std::vector<std::pair<std::string, std::string>> impressionShape = {
        {"ad_platform", "string"},  {"ad_source", "string"}, {"ad_unit_name", "string"},
        {"currency", "string"},     {"value", "double"},     {"placement", "string"},
        {"country_code", "string"}, {"ad_format", "string"}};
    std::vector<double> requests;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsEvent(lines[i], "show_interstitial_ads")) continue;
        const json& request = lines[i];
        SCOPED_TRACE(request.dump());
        requests.push_back(request["gameTime"]);
        EXPECT_EQ(Shape(request), requestShape);
        EXPECT_EQ(Param(request, "has_ads"), "True");
        EXPECT_EQ(Param(request, "placement"), "show_full");
        // Its impression follows.
        size_t j = i + 1;
        while (j < lines.size() &&
               !(IsEvent(lines[j], "ad_impression") && Param(lines[j], "ad_format") == "INTER"))
            ++j;
        ASSERT_LT(j, lines.size());
        const json& impression = lines[j];
        EXPECT_EQ(Shape(impression), impressionShape);
        EXPECT_EQ(Param(impression, "placement"), "show_full");
        EXPECT_EQ(Param(impression, "currency"), "USD");
        EXPECT_EQ(Param(impression, "country_code"), network["countryCode"]);
        EXPECT_EQ(Param(impression, "ad_source"), network["networks"][0]);
        // And the attribution service heard of the same impression.
        const bool attributed = std::any_of(all.begin(), all.end(), [&](const json& r) {
            return r.value("record", "") == "ad_revenue" && r["placement"] == "show_full" &&
                   r["adUnit"] == Param(impression, "ad_unit_name") &&
                   r["revenue"].get<double>() == Param(impression, "value").get<double>();
        });
        EXPECT_TRUE(attributed);
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requestsInStore, 2);
    // The first once the player walks (no delay on a fresh install), after the countdown.
    EXPECT_NEAR(requests[0], standUntil + countdown, 0.1);
    // The next after the advert, the waiter's delay after one request and another countdown.
    EXPECT_NEAR(requests[1] - requests[0], interLength + InterAdsWaiter::GetTimeDelayShow(1) + countdown,
                0.25);
}
