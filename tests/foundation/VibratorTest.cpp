/*
 * Checks that vibration follows the stored CAN_VIBRATE setting. The fixture puts an in-memory
 * preference store and a haptics counter behind the static PlayerPrefs and Haptics entry points,
 * so a call to SoftVibrate shows up as a number.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/NuxSettings.h"
#include "foundation/Vibrator.h"
#include "platform/outside/Haptics.h"
#include "platform/store/PlayerPrefs.h"

using namespace Engine;

namespace {

struct CountingHaptics : Haptics {
    int impulses = 0;
    void HeavyImpulse() override { ++impulses; }
};

class VibratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(&store);
        Haptics::SetCurrent(&haptics);
    }
    void TearDown() override {
        // Both globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        Haptics::SetCurrent(nullptr);
        PlayerPrefs::SetStore(nullptr);
    }
    PrefsStore store;
    CountingHaptics haptics;
};

TEST_F(VibratorTest, VibratesExactlyWhenTheStoredSettingIsOne) {
    struct Case {
        std::optional<int> stored;
        bool vibrates;
    };
    // A missing value counts as on, but a stored one must be exactly 1: 2 and -1 are off, so a
    // plain non-zero test would not do.
    for (Case c :
         {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        // Assigning in place empties the store while the pointer given to PlayerPrefs stays valid.
        store = PrefsStore();
        if (c.stored) PlayerPrefs::SetInt("CAN_VIBRATE", *c.stored);
        haptics.impulses = 0;
        NuxExtension::Vibrator::SoftVibrate();
        EXPECT_EQ(haptics.impulses, c.vibrates ? 1 : 0) << (c.stored ? *c.stored : 99);
        EXPECT_EQ(NuxExtension::NuxSettings::CanVibrate(), c.vibrates);
    }
}

TEST_F(VibratorTest, SettingIsStoredAsOneOrZero) {
    NuxExtension::NuxSettings::SetCanVibrate(false);
    // The fallback 7 is neither valid value, so reading 0 or 1 proves that the key was written.
    EXPECT_EQ(PlayerPrefs::GetInt("CAN_VIBRATE", 7), 0);
    NuxExtension::NuxSettings::SetCanVibrate(true);
    EXPECT_EQ(PlayerPrefs::GetInt("CAN_VIBRATE", 7), 1);
}

}  // namespace
