#pragma once
// The device's haptics: one heavy impulse (a short strong vibration). The front end sets an
// implementation; the default one, used headless and in tests, writes a log line.
namespace Engine {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void HeavyImpulse() = 0;

    // The implementation in use; never null.
    static Haptics& Current();
    // Replaces the implementation (not owned); nullptr restores the default.
    static void SetCurrent(Haptics* implementation);
};

}  // namespace Engine
