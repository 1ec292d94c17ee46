#pragma once
// One input device: a keyboard, a mouse or a game controller. The action map and the device
// manager see devices only through this interface: a device is polled once per frame and then
// answers, for its numbered keys, whether each is down and what value it has.
//
// Key numbers are the device's own: keyboard 0 to 255 (DirectInput codes); mouse 0 to 7 buttons,
// 8 and 9 motion, 10 the wheel; game controllers 0 to 59 buttons and hat directions, 60 to 89
// axes. Keys come from stored settings and data files, so every device refuses a key outside its
// range: down false, value 0, marks neither set nor reported.
#include "core/RefCounted.h"

#include <array>
#include <cstdint>
#include <string>

class cInputDevice : public cRefCounted {
public:
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kKeyboard = 0;
    static constexpr int32_t kMouse = 1;
    static constexpr int32_t kController = 2;
    static constexpr int32_t kKeyboardKeys = 256;
    static constexpr int32_t kMouseKeys = 11;
    static constexpr int32_t kControllerKeys = 90;

    virtual int32_t GetKind() const = 0;
    virtual std::string GetName() const = 0;
    // Reads the device; whether fresh data was read.
    virtual bool Poll(float time) = 0;
    virtual void Reset() {}
    virtual void SetKeyMark(int32_t key, bool mark) {}
    virtual bool IsKeyMarked(int32_t key) const { return false; }
    virtual bool IsDown(int32_t key) const = 0;
    virtual float GetValue(int32_t key) const = 0;
    virtual bool AnyDown() const = 0;
    virtual bool AnyButtonDown() const = 0;
    // A key that is down, chosen per class, or -1.
    virtual int32_t GetMostActiveKey() const = 0;
    virtual int32_t GetUserIndex() const { return 0; }
    // Game controllers: motor 0 or 1 at a strength from 0 to 1, and the device's own key names.
    virtual void SetMotor(int32_t motor, float strength) {}
    virtual std::string GetKeyName(int32_t key) const { return {}; }

    // The number of keys of a kind of device (0 for no kind).
    static int32_t KeyCount(int32_t kind);
    bool IsKeyInRange(int32_t key) const { return key >= 0 && key < KeyCount(GetKind()); }

    // The slot the device manager stored the device at.
    int32_t slot = -1;
    // IsDown of codes 0 to 255 at the last successful poll and the one before (keyboard and mouse;
    // game controllers leave them false). The GUI reads clicks from them.
    std::array<bool, 256> downNow{};
    std::array<bool, 256> downBefore{};

protected:
    // downBefore := downNow, then downNow from IsDown.
    void RefreshDownState();
    // Among keys first..last that are down, the one with the largest |value| (a later key only when
    // strictly larger), or -1.
    int32_t StrongestKey(int32_t first, int32_t last) const;
};
