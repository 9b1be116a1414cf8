#pragma once
// Settings of the utility library, kept in the persistent store.
namespace NuxExtension {

class NuxSettings {
public:
    // Device vibration allowed: "CAN_VIBRATE" holds 1 (the default) or 0.
    static bool CanVibrate();
    static void SetCanVibrate(bool value);
};

}  // namespace NuxExtension
