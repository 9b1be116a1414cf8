#pragma once
namespace NuxExtension {

class Vibrator {
public:
    // One heavy haptic impulse, when the library's vibration setting allows it.
    static void SoftVibrate();
};

}  // namespace NuxExtension
