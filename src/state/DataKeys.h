/*
 * Gives the fixed first part of the save keys for scene objects such as buy zones, cars and
 * customers. Saves are found by these texts, so changing one, even its spelling, leaves existing
 * values unread.
 */
#pragma once
// Per-object keys: each is followed directly by the object's DataIdentifier::UniqueID.
struct DataKeys {
    static constexpr const char* PRODUCT_COUNT = "PRODUCT_COUNT";
    static constexpr const char* BUY_ZONE_REMAINNING_PRICE_COUNT = "BUY_ZONE_REMAINNING_PRICE_COUNT";
    // The stored text differs from the constant's name.
    static constexpr const char* IS_BUY_ZONE_UNLOCKED = "IS_UNLOCK_BUY_ZONE";
    static constexpr const char* GENERATE_FIRST_MONEY = "GENERATE_FIRST_MONEY";
    static constexpr const char* IS_SHOWED_TUTORIAL = "IS_SHOWED_TUTORIAL";
    static constexpr const char* CAR_STAYING_TIME_REMAINING = "CAR_STAYING_TIME_REMAINING";
    static constexpr const char* CAR_COME_IN_TIME_REMAINING = "CAR_COME_IN_TIME_REMAINING";
    // Stored without the CAR_ prefix.
    static constexpr const char* CAR_REQUIREMENTS = "REQUIREMENTS";
    static constexpr const char* CUSTOMER_STATE = "CUSTOMER_STATE";
    static constexpr const char* SPAWN_THIEF_TIME_REMAINING = "SPAWN_THIEF_TIME_REMAINING";
};
