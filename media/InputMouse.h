#pragma once
// The mouse: keys 0 to 7 the buttons (0 primary, 1 secondary), 8 and 9 the motion of the frame and
// 10 the wheel, each motion read as its counts / 100 (the wheel negated: rolling it away from the
// user reads negative). The motion sums are kept for the GUI's pointer, which resets them after
// reading. cDirectInputMouse reads the system mouse through the input layer.
#include "media/InputDevice.h"
#include "platform/input/DirectInput.h"

#include <memory>

class cInputMouse : public cInputDevice {
public:
    int32_t GetKind() const override { return kMouse; }
    std::string GetName() const override { return "Mouse"; }
    bool AnyDown() const override;
    bool AnyButtonDown() const override;
    int32_t GetMostActiveKey() const override { return StrongestKey(0, 16); }

    virtual float GetDoubleClickTime() const = 0;
    virtual int32_t GetMotionX() const = 0;
    virtual int32_t GetMotionY() const = 0;
    virtual int32_t GetMotionZ() const = 0;
    virtual void SetMotionX(int32_t value) = 0;
    virtual void SetMotionY(int32_t value) = 0;
    virtual void SetMotionZ(int32_t value) = 0;
};

class cDirectInputMouse : public cInputMouse {
public:
    // The system offers no double-click time or button swap here: half a second, unswapped.
    static constexpr float kDoubleClickTime = 0.5f;

    explicit cDirectInputMouse(platform::cDirectInput8* input);
    bool Poll(float time) override;
    bool IsDown(int32_t key) const override;
    float GetValue(int32_t key) const override;
    float GetDoubleClickTime() const override { return doubleClickTime; }
    int32_t GetMotionX() const override { return motionX; }
    int32_t GetMotionY() const override { return motionY; }
    int32_t GetMotionZ() const override { return motionZ; }
    void SetMotionX(int32_t value) override { motionX = value; }
    void SetMotionY(int32_t value) override { motionY = value; }
    void SetMotionZ(int32_t value) override { motionZ = value; }
    void SetCooperativeLevel(uint32_t flags);
    uint32_t CooperativeLevel() const { return cooperativeLevel; }
    // The system's button swap (tests set it as a settings change would).
    void SetSwapButtons(bool swap) { swapButtons = swap; }

private:
    int32_t Button(int32_t key) const { return swapButtons && key < 2 ? 1 - key : key; }

    std::unique_ptr<platform::cDirectInputDevice8> device;
    bool valid = false;
    platform::sMouseState2 state;
    int32_t motionX = 0;
    int32_t motionY = 0;
    int32_t motionZ = 0;
    bool levelSet = false;
    uint32_t cooperativeLevel = 0;
    bool swapButtons = false;
    float doubleClickTime = kDoubleClickTime;
};
