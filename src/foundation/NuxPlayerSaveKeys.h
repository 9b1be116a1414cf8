#pragma once
// Keys of the utility library's own settings (the game's keys are ::PlayerSaveKeys and ::DataKeys).
namespace NuxExtension {

struct PlayerSaveKeys {
    static constexpr const char* CAN_VIBRATE = "CAN_VIBRATE";
};

}  // namespace NuxExtension
