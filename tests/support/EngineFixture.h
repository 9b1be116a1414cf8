#pragma once
// Test fixture: a fresh engine per test and a helper to run frames of game time.
#include <gtest/gtest.h>

#include "platform/EngineSystems.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"

namespace TestSupport {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetEngineSystems();
        Engine::Runtime::Get().Reset();
        Engine::InstallEngineSystems();
        // Each test gets an empty in-memory store.
        prefs = Engine::PrefsStore::OpenInMemory();
        Engine::PlayerPrefs::SetStore(&prefs);
    }
    void TearDown() override {
        Engine::ResetEngineSystems();
        Engine::Runtime::Get().Reset();
        Engine::PlayerPrefs::SetStore(nullptr);
    }

    // Runs one frame of dt seconds (real time advances with it).
    void Frame(float dt = 1.0f / 60.0f) {
        realTime += dt;
        Engine::Runtime::Get().Tick(dt, realTime);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        Frames(n, dt);
    }
    double realTime = 0;
    Engine::PrefsStore prefs = Engine::PrefsStore::OpenInMemory();
};

}  // namespace TestSupport
