/*
 * Runs the real map through the shared fixture and checks the state a game starts in. One test
 * stores upgrade levels before StartGame and reads them back from the player's stack, its mover
 * and the juicer. The other starts without stored levels, steers with the virtual stick and
 * compares the walk with the camera's projection.
 */
#include <gtest/gtest.h>

#include "characters/CameraController.h"
#include "characters/DynamicPositionsCollector.h"
#include "e2e/MapZeroFixture.h"
#include "platform/scene/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "stations/ManufacturingMachine.h"

namespace {

using namespace E2E;
using Engine::Vector3;

TEST_F(MapZeroTest, StoredUpgradeLevelsAreInForceFromTheFirstFrame) {
    std::map<std::string, int> preset = Bought({kZoneJuicer});
    // Levels go in before StartGame, because the checks below run without any further frames. The
    // capacity check adds the level to the base of three, so level 2 gives 3 + 2 = 5.
    preset["UPGRADE_LEVELmap0_player_capacity"] = 2;
    preset["UPGRADE_LEVELmap0_player_speed"] = 1;
    preset["UPGRADE_LEVELmap0_juicer_speed"] = 2;
    preset["UPGRADE_LEVELmap0_juicer_capacity"] = 1;
    Preset(preset);
    StartGame();
    auto* stack = dynamic_cast<DynamicPositionsCollector*>(Stack());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->maxObjectCanCollect, 5) << "3 + level 2";
    EXPECT_FLOAT_EQ(GetPlayer()->mover->MovementSpeed(), 11.0f);
    auto* juicer = Entry("juicer")->GetComponent<ManufacturingMachine>();
    EXPECT_FLOAT_EQ(juicer->timeManufacture, 2.25f);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IS_UNLOCK_UPGRADEmap0_juicer_speed", 0), 1);
    // The press is behind its zone: its upgrades are not found yet.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("IS_UNLOCK_UPGRADEmap0_press_speed", 0), 0);
}

TEST_F(MapZeroTest, AFreshPlayerCarriesThreeAndPushingUpWalksStraightUpTheScreen) {
    StartGame();
    auto* stack = dynamic_cast<DynamicPositionsCollector*>(Stack());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->maxObjectCanCollect, 3);

    auto* cameras = ServiceLocator::Instance()->GetService<CameraController>(false);
    ASSERT_NE(cameras, nullptr);
    auto* camera = cameras->gameObject()->GetComponent<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    Engine::Transform* body = GetPlayer()->transform();
    Engine::Input::SetVirtualStick({0, 1});
    RunFor(0.4f);
    Engine::Input::ClearVirtualStick();
    Frame();
    // The camera follows the player: what is straight up the screen is the world's +z.
    const Vector3 moved = body->position();
    // The bound is three units past z = -4, so 0.4 s of full stick needs an average above 7.5
    // units per second.
    EXPECT_GT(moved.z, -4.0f + 3.0f);
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
    // Both points are projected through the same camera pose, so its following of the player
    // cannot skew the comparison.
    const Vector3 a = camera->WorldToScreenPoint(moved);
    const Vector3 b = camera->WorldToScreenPoint(moved + Vector3{0, 0, 2});
    EXPECT_NEAR(a.x, b.x, 0.5f) << "a step along +z stays in its screen column";
    // The absolute difference keeps the check independent of which way screen y grows.
    EXPECT_GT(std::abs(a.y - b.y), 20.0f);
}

}  // namespace
