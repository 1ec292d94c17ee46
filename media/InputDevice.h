#pragma once
// Minimal: a device's group, cooperative level, motor speeds and whether it reports a press (set
// from outside, as the scripted backend does); it lacks polling, keys, axes and names.
//
// One input device (keyboard, mouse or pad) of the input device manager's table.
#include <cstdint>

class cInputDevice {
public:
    // Device groups of the manager's table.
    static constexpr int32_t kKeyboards = 0;
    static constexpr int32_t kMice = 1;
    static constexpr int32_t kPads = 2;

    explicit cInputDevice(int32_t group) : group(group) {}
    virtual ~cInputDevice() = default;

    int32_t Group() const { return group; }
    // DirectInput cooperative-level flags; the device is acquired again with them at its next poll.
    void SetCooperativeLevel(uint32_t flags);
    uint32_t CooperativeLevel() const { return cooperativeLevel; }
    bool NeedsAcquire() const { return needsAcquire; }
    // Whether any key or button of the device is held.
    virtual bool ReportsPress() const { return pressed; }
    void SetPressed(bool held) { pressed = held; }
    // Puts the device back to its state after creation (nothing held).
    virtual void Reset() { pressed = false; }
    // The two vibration motors of a controller (0 stopped, 1 full speed).
    void SetMotorSpeeds(float low, float high);
    void StopMotors() { SetMotorSpeeds(0.0f, 0.0f); }
    float LowMotorSpeed() const { return lowMotor; }
    float HighMotorSpeed() const { return highMotor; }

private:
    int32_t group;
    uint32_t cooperativeLevel = 0;
    bool needsAcquire = true;
    bool pressed = false;
    float lowMotor = 0.0f;
    float highMotor = 0.0f;
};
