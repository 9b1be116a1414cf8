#pragma once
// A fresh engine and an empty in-memory store per test, a settable wall clock, and no listeners
// left on the data store's callback lists afterwards.
#include <cstdint>

#include "platform/core/DateTime.h"
#include "platform/store/PlayerPrefs.h"
#include "state/DataManager.h"
#include "support/EngineFixture.h"

namespace TestSupport {

class StateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::PlayerPrefs::SetStore(&store);
        Engine::WallClock::SetSource([this] { return utcTicks; });
        Engine::WallClock::SetFixedOffsetSeconds(2 * 3600);
    }
    void TearDown() override {
        for (auto* e : {&DataManager::OnCoinChange, &DataManager::OnWarningMoneyEvent,
                        &DataManager::OnUsedCoinNumChange, &DataManager::OnTurnOnOffJoystick})
            e->Clear();
        DataManager::OnCurrentHatChange.Clear();
        UpgradeData::OnUpgrade.Clear();
        Engine::WallClock::Reset();
        Engine::PlayerPrefs::SetStore(nullptr);
        EngineTest::TearDown();
    }
    void AdvanceClock(double seconds) {
        utcTicks += static_cast<int64_t>(seconds * Engine::DateTime::TicksPerSecond);
    }

    Engine::PrefsStore store;
    // 2024-05-17 09:30:00.1234567 UTC: not a whole second, so round trips show lost ticks.
    int64_t utcTicks = 638'515'350'001'234'567LL;
};

}  // namespace TestSupport
