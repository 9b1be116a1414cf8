// The three service managers built from the shipped settings over the local stand-ins, as the
// first scene starts them.
#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "platform/outside/JsonlAnalytics.h"
#include "platform/outside/LocalAdNetwork.h"
#include "platform/store/PlayerPrefs.h"
#include "services/ServicesSetup.h"
#include "services/ServicesTestSupport.h"
#include "support/LogCapture.h"

using namespace ServicesTest;

namespace {

// Each test gets local services that write analytics into a folder of its own, so a test can read
// its records back without meeting those of another.
class ServicesStartUpTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        Engine::OutsideSettings s;
        s.analyticsFile = dir.File("analytics.jsonl");
        Engine::OutsideServices::Configure(s);
    }
    void TearDown() override {
        // The engine is torn down first, while the services are still configured, and only then
        // are they reset for the next test.
        TestSupport::EngineTest::TearDown();
        Engine::OutsideServices::Reset();
        Engine::Log::SetEnabled(true);
    }
    // The folder lasts as long as the fixture object, so the analytics file can still be read
    // after the engine has quit.
    TempDir dir;
};

TEST_F(ServicesStartUpTest, ShippedSettingsStartEveryServiceInOrder) {
    // The settings file is also read directly, so that the key searched for in the log below is
    // the shipped one and need not be written here.
    API::Ads::AdsSetting android;
    ASSERT_TRUE(API::Ads::AdsSettingJson::LoadFile(
        Engine::Paths::DataFile("settings/ads-setting-android.json"), android));
    // Capture begins before the managers exist, so lines logged during their creation are searched
    // too.
    TestSupport::LogCapture log;
    API::ServiceManagers m = API::CreateServiceManagers();
    ASSERT_TRUE(m.ads && m.logEvents && m.remoteConfig);
    EXPECT_EQ(m.ads->GetKey(), "test_android");
    EXPECT_EQ(m.remoteConfig->RemoteDatas.size(), 4u);
    RunFor(20);

    EXPECT_TRUE(m.ads->IsAdsInited);
    EXPECT_TRUE(m.remoteConfig->IsFetchedDatas());
    EXPECT_TRUE(m.logEvents->IsNimbusInitialized());
    EXPECT_EQ(m.ads->curSetting.TimeBetweenShowFull, 45) << "the shipped remote value is in force";
    EXPECT_EQ(m.remoteConfig->GetValue("income_multiplier")->Data, "1.5");
    EXPECT_EQ(m.remoteConfig->GetValue("show_rate_popup")->Data, "True");
    EXPECT_FALSE(log.Contains(android.SDK_KEY_MEDIATOR)) << "the account key is never logged";

    // The analytics file: login first, after the fetch; the banner's impressions were reported.
    auto& lines = Engine::OutsideServices::LocalAnalytics().Lines();
    ASSERT_FALSE(lines.empty());
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the line starts with this text.
    EXPECT_EQ(lines[0].rfind("{\"record\":\"user_property\",\"name\":\"sign_up_method\"", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("{\"record\":\"event\",\"name\":\"login\"", 0), 0u) << lines[1];

    // A rewarded request answers, whatever the network drew.
    int answers = 0;
    for (int i = 0; i < 5; ++i) {
        // The callback ignores whether a reward was earned and just counts. A request left without
        // an answer would keep the total below 5.
        m.ads->ShowRewardedVideo("get_money", [&](bool) { ++answers; });
        RunFor(20);
    }
    EXPECT_EQ(answers, 5);
    // The engine quits before the file is opened, so the checks below read what is on disk and not
    // the lines held in memory.
    Engine::Runtime::Get().Quit();
    std::ifstream in(dir.File("analytics.jsonl"));
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"name\":\"show_rewarded_ads\""), std::string::npos);
    EXPECT_NE(all.find("\"record\":\"ad_revenue\""), std::string::npos);
}

TEST_F(ServicesStartUpTest, FailingEverythingStillAnswersEveryCaller) {
    Engine::OutsideSettings s;
    s.analyticsFile = dir.File("analytics.jsonl");
    s.adsFailEverything = true;
    s.remoteFailFetch = true;
    // This replaces the settings made in SetUp. It has to come before the managers are created, so
    // that they start against failing services.
    Engine::OutsideServices::Configure(s);
    API::ServiceManagers m = API::CreateServiceManagers();
    RunFor(5);
    EXPECT_TRUE(m.remoteConfig->IsFetchedDatas()) << "a failed fetch completes with the defaults";
    int full = 0;
    std::vector<bool> rewarded;
    m.ads->ShowFull("show_full", [&] { ++full; });
    m.ads->ShowRewardedVideo("get_hat", [&](bool ok) { rewarded.push_back(ok); });
    bool appOpen = false;
    m.ads->ShowAppOpen("", [&] { appOpen = true; });
    RunFor(1);
    EXPECT_EQ(full, 1);
    // Comparing the whole vector checks two things at once: exactly one answer came, and it was
    // false.
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_TRUE(appOpen);
    EXPECT_FALSE(m.ads->HaveShowFull());
}

}  // namespace
