#pragma once
// Player-wide and per-map keys of the game's store. A qualified key is the constant directly
// followed by the qualifier (map index, record ID or product kind), no separator.
struct PlayerSaveKeys {
    static constexpr const char* COIN = "COIN";
    static constexpr const char* TOTAL_COIN_EARN = "TOTAL_COIN_EARN";
    static constexpr const char* CURRENT_SELECTED_HAT_ID = "CURRENT_SELECTED_HAT_ID";
    static constexpr const char* IS_SHOW_JOYSTICK = "IS_SHOW_JOYSTICK";
    static constexpr const char* IS_ON_SOUND = "IS_ON_SOUND";
    static constexpr const char* IS_ON_MUSIC = "IS_ON_MUSIC";
    static constexpr const char* IS_ON_VIBRATE = "IS_ON_VIBRATE";
    static constexpr const char* NUM_SHOW_INTER = "NUM_SHOW_INTER";
    static constexpr const char* IS_UNLOCK_UPGRADE = "IS_UNLOCK_UPGRADE";
    static constexpr const char* UPGRADE_LEVEL = "UPGRADE_LEVEL";
    static constexpr const char* IS_UNLOCK_PRODUCT = "IS_UNLOCK_PRODUCT";
    static constexpr const char* LAST_TIME_COLLECT_MAP_REWARD = "LAST_TIME_COLLECT_MAP_REWARD";
    static constexpr const char* TOTAL_MAP_PROGRESS = "TOTAL_MAP_PROGRESS";
    static constexpr const char* MAP_PROGRESS = "MAP_PROGRESS";
    // Holds 1 when the map is unlocked, whatever its name says.
    static constexpr const char* MAP_UNLOCKED = "MAP_LOCKED";
    static constexpr const char* MAP_COIN_EARNED = "MAP_COIN_EARNED";
    static constexpr const char* MAP_COIN_USED = "MAP_COIN_USED";
    static constexpr const char* CURRENT_MAP = "CURRENT_MAP";
};
