/*
 * Pins the exact text of the save keys and the rules for the identities appended to them, because
 * a change in either would leave existing saves unread. A key is a constant followed directly by a
 * map number, product number or object identity, as SaveKey::Of joins them. DataIdentifier
 * supplies the identity of a scene object, and SavableObject finds that component on its own
 * object. The key and generation tests need no engine; only the lookup test runs on the engine
 * fixture.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "foundation/NuxPlayerSaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "state/DataIdentifier.h"
#include "state/DataKeys.h"
#include "state/PlayerSaveKeys.h"
#include "state/SavableObject.h"
#include "state/SaveKey.h"
#include "support/EngineFixture.h"

using namespace Engine;

namespace {

// The key texts are the store's external interface: saved games are read back by them.
TEST(SaveKeysTest, KeyConstantsHaveTheStoredTexts) {
    // The texts are written out again on purpose, so that editing a constant fails here. Some
    // differ from their names: MAP_UNLOCKED is stored as MAP_LOCKED, IS_BUY_ZONE_UNLOCKED as
    // IS_UNLOCK_BUY_ZONE and CAR_REQUIREMENTS as REQUIREMENTS. Renaming the text to match would
    // lose saved values.
    const std::pair<const char*, const char*> keys[] = {
        {PlayerSaveKeys::COIN, "COIN"},
        {PlayerSaveKeys::TOTAL_COIN_EARN, "TOTAL_COIN_EARN"},
        {PlayerSaveKeys::CURRENT_SELECTED_HAT_ID, "CURRENT_SELECTED_HAT_ID"},
        {PlayerSaveKeys::IS_SHOW_JOYSTICK, "IS_SHOW_JOYSTICK"},
        {PlayerSaveKeys::IS_ON_SOUND, "IS_ON_SOUND"},
        {PlayerSaveKeys::IS_ON_MUSIC, "IS_ON_MUSIC"},
        {PlayerSaveKeys::IS_ON_VIBRATE, "IS_ON_VIBRATE"},
        {PlayerSaveKeys::NUM_SHOW_INTER, "NUM_SHOW_INTER"},
        {PlayerSaveKeys::IS_UNLOCK_UPGRADE, "IS_UNLOCK_UPGRADE"},
        {PlayerSaveKeys::UPGRADE_LEVEL, "UPGRADE_LEVEL"},
        {PlayerSaveKeys::IS_UNLOCK_PRODUCT, "IS_UNLOCK_PRODUCT"},
        {PlayerSaveKeys::LAST_TIME_COLLECT_MAP_REWARD, "LAST_TIME_COLLECT_MAP_REWARD"},
        {PlayerSaveKeys::TOTAL_MAP_PROGRESS, "TOTAL_MAP_PROGRESS"},
        {PlayerSaveKeys::MAP_PROGRESS, "MAP_PROGRESS"},
        {PlayerSaveKeys::MAP_UNLOCKED, "MAP_LOCKED"},
        {PlayerSaveKeys::MAP_COIN_EARNED, "MAP_COIN_EARNED"},
        {PlayerSaveKeys::MAP_COIN_USED, "MAP_COIN_USED"},
        {PlayerSaveKeys::CURRENT_MAP, "CURRENT_MAP"},
        {DataKeys::PRODUCT_COUNT, "PRODUCT_COUNT"},
        {DataKeys::BUY_ZONE_REMAINNING_PRICE_COUNT, "BUY_ZONE_REMAINNING_PRICE_COUNT"},
        {DataKeys::IS_BUY_ZONE_UNLOCKED, "IS_UNLOCK_BUY_ZONE"},
        {DataKeys::GENERATE_FIRST_MONEY, "GENERATE_FIRST_MONEY"},
        {DataKeys::IS_SHOWED_TUTORIAL, "IS_SHOWED_TUTORIAL"},
        {DataKeys::CAR_STAYING_TIME_REMAINING, "CAR_STAYING_TIME_REMAINING"},
        {DataKeys::CAR_COME_IN_TIME_REMAINING, "CAR_COME_IN_TIME_REMAINING"},
        {DataKeys::CAR_REQUIREMENTS, "REQUIREMENTS"},
        {DataKeys::CUSTOMER_STATE, "CUSTOMER_STATE"},
        {DataKeys::SPAWN_THIEF_TIME_REMAINING, "SPAWN_THIEF_TIME_REMAINING"},
        {NuxExtension::PlayerSaveKeys::CAN_VIBRATE, "CAN_VIBRATE"},
    };
    // Compares the characters; comparing the pointers would say nothing about the text.
    for (auto [constant, text] : keys) EXPECT_STREQ(constant, text);
}

TEST(SaveKeysTest, QualifiersFollowTheConstantDirectly) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    std::string key = SaveKey::Of(DataKeys::PRODUCT_COUNT, id);
    EXPECT_EQ(key, "PRODUCT_COUNT" + id);
    EXPECT_EQ(key.size(), 45u);  // 13 + 32: nothing between constant and identity
    // Numbers are appended in plain decimal without padding, so 2 gives one digit, 12 gives two
    // and 0 is still written.
    EXPECT_EQ(SaveKey::Of(PlayerSaveKeys::MAP_COIN_EARNED, 2), "MAP_COIN_EARNED2");
    EXPECT_EQ(SaveKey::Of(PlayerSaveKeys::MAP_UNLOCKED, 12), "MAP_LOCKED12");
    EXPECT_EQ(SaveKey::Of(PlayerSaveKeys::IS_UNLOCK_PRODUCT, 0), "IS_UNLOCK_PRODUCT0");
}

TEST(DataIdentifierTest, NewIdentitiesAre32LowercaseHexDigitsAndAllDifferent) {
    const std::regex form("^[0-9a-f]{32}$");
    std::set<std::string> seen;
    // The set drops duplicates, so a single repeated identity would leave fewer than 2000 entries.
    for (int i = 0; i < 2000; ++i) {
        std::string id = DataIdentifier::NewID();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

// Identities must not draw from the shared generator, or creating one would shift the later random
// results of a seeded run. The same seed is set twice, and the first number must be equal with and
// without ten identities made in between.
TEST(DataIdentifierTest, MakingIdentitiesLeavesTheRunsGeneratorAlone) {
    Random::InitState(99);
    uint32_t expected = Random::Generator().NextU32();
    Random::InitState(99);
    for (int i = 0; i < 10; ++i) DataIdentifier::NewID();
    EXPECT_EQ(Random::Generator().NextU32(), expected);
}

using SavableObjectTest = TestSupport::EngineTest;

// An empty derived type is enough, since the lookup lives in the base.
struct Container : SavableObject {};

TEST_F(SavableObjectTest, ResetIdGivesANewIdentityAndIdentifierFindsItOnTheObject) {
    auto* go = GameObject::Create("Shelf");
    auto* container = go->AddComponent<Container>();
    // Without an identifier the answer is nullptr, and that answer is not kept: once one is added,
    // the same container finds it.
    EXPECT_EQ(container->Identifier(), nullptr);
    auto* id = go->AddComponent<DataIdentifier>();
    id->ResetID();
    std::string first = id->UniqueID;
    id->ResetID();
    EXPECT_NE(id->UniqueID, first);
    EXPECT_EQ(container->Identifier(), id);
    // A destroyed identifier is looked up again.
    Object::Destroy(id);
    // A frame passes before the replacement is added, so the destroyed component is gone and a
    // container still holding it would fail the check below.
    Frame();
    auto* replacement = go->AddComponent<DataIdentifier>();
    EXPECT_EQ(container->Identifier(), replacement);
}

}  // namespace
