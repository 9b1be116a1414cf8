// Store links: the rate page, more games from the store, and the screen classes.
#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
#include "services/ServicesTestSupport.h"
#include "services/StaticClass.h"

using Engine::PlayerPrefs;
using namespace ServicesTest;

namespace {

class StaticClassTest : public ServicesFixture {};

TEST_F(StaticClassTest, MoreGameOpensOnlyWebAddressesAndFallsBackToRating) {
    struct Case {
        const char* stored;  // null: nothing stored
        const char* opened;  // null: nothing opened
        bool rated;
    };
    // The address the rating fallback opens. It uses http, while the share test below expects the
    // https form.
    const std::string store = "http://play.google.com/store/apps/details?id=com.aisles.mart";
    const Case cases[] = {
        {nullptr, store.c_str(), true},
        {"", store.c_str(), true},
        {"https://example.com/more?from=aisles", "https://example.com/more?from=aisles", false},
        {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM", false},
        {"javascript:alert(1)", nullptr, false},
        {"file:///etc/passwd", nullptr, false},
        {"market://details?id=x", nullptr, false},
        {"https://example.com/a b", nullptr, false},
        {"-https://example.com", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(nothing)");
        // Each case needs a fresh engine and empty recorders, or links opened by the case before
        // would still be listed. Tearing down first keeps the calls paired with those the test
        // framework makes around the whole body.
        TearDown();
        SetUp();
        // A null case leaves the link unset, which is a different path from storing an empty
        // string; both must end at the rating page.
        if (c.stored) StaticClass::SetMoreGameLink(c.stored);
        StaticClass::MoreGame();
        if (c.opened)
            EXPECT_EQ(links.opened, std::vector<std::string>{c.opened});
        else
            EXPECT_TRUE(links.opened.empty());
        EXPECT_EQ(PlayerPrefs::GetInt("IsRate", 0), c.rated ? 1 : 0);
    }
}

TEST_F(StaticClassTest, ShareOffersTheSecureStorePage) {
    StaticClass::ShareApp();
    EXPECT_EQ(links.shared,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.aisles.mart"});
}

TEST(StaticClassDevice, ClassifiesByAspectRatio) {
    // The values sit on both sides of each bound. 1.3333333f and 1.3333334f are neighbouring
    // floats just below and just above four thirds, so Normal ends and Tablet begins between them.
    // Tablet ends before 1.775, and Long begins somewhere above 1.99 and no later than 2.0.
    const std::pair<float, DeviceType> cases[] = {
        {0.5625f, DeviceType::Normal}, {1.3333333f, DeviceType::Normal}, {1.3333334f, DeviceType::Tablet},
        {1.7749f, DeviceType::Tablet}, {1.775f, DeviceType::Normal},     {1.99f, DeviceType::Normal},
        {2.0f, DeviceType::Long},      {2.4f, DeviceType::Long}};
    for (auto [aspect, type] : cases) EXPECT_EQ(StaticClass::GetCurDeviceType(aspect), type) << aspect;
}

}  // namespace
