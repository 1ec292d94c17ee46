#pragma once
// The keyboard, mouse and joystick interface the input devices are written against, in the shape
// of DirectInput 8: a process-wide interface that enumerates attached devices (type byte, product
// name, instance GUID) and creates devices by GUID; devices that take a data format and a
// cooperative level, report their objects (type word, flags, name, range), are polled, acquired
// and read as one state block; and constant-force effects for force feedback.
//
// The objects behind these interfaces come from the input backend (InputBackend.h): SDL2 on a
// desktop, nothing headless, or a scripted source in tests. Results follow DirectInput's rule:
// negative means failure, and for Poll and GetDeviceState, no fresh data.
#include "platform/window/WindowMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using HRESULT = int32_t;
constexpr HRESULT DI_OK = 0;
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr uint32_t DIRECTINPUT_VERSION = 0x0800;

// Low byte of an enumerated device's type.
constexpr uint8_t DI8DEVTYPE_MOUSE = 0x12;
constexpr uint8_t DI8DEVTYPE_KEYBOARD = 0x13;
constexpr uint8_t DI8DEVTYPE_JOYSTICK = 0x14;
constexpr uint8_t DI8DEVTYPE_GAMEPAD = 0x15;

// Cooperative levels: 5 exclusive and foreground (mouse, controllers), 6 non-exclusive and
// foreground (keyboard).
constexpr uint32_t DISCL_EXCLUSIVE = 0x1;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t DISCL_FOREGROUND = 0x4;

// Object type word: the kind bits, and the instance number in bits 8 to 23.
constexpr uint32_t DIDFT_RELAXIS = 0x01;
constexpr uint32_t DIDFT_ABSAXIS = 0x02;
constexpr uint32_t DIDFT_AXIS = 0x03;
constexpr uint32_t DIDFT_PSHBUTTON = 0x04;
constexpr uint32_t DIDFT_TGLBUTTON = 0x08;
constexpr uint32_t DIDFT_BUTTON = 0x0C;
constexpr uint32_t DIDFT_POV = 0x10;
constexpr uint32_t DIDFT_ANYKIND = 0x1F;
constexpr uint32_t DIDFT_MAKEINSTANCE(uint32_t n) {
    return (n & 0xFFFFu) << 8;
}
constexpr uint32_t DIDFT_GETINSTANCE(uint32_t type) {
    return (type >> 8) & 0xFFFFu;
}
// Object flag: the object drives a force-feedback actuator.
constexpr uint32_t DIDOI_FFACTUATOR = 0x1;
// Data format flag: absolute axes.
constexpr uint32_t DIDF_ABSAXIS = 0x1;
// Force-feedback commands.
constexpr uint32_t DISFFC_RESET = 0x01;
constexpr uint32_t DISFFC_STOPALL = 0x02;
constexpr uint32_t DISFFC_SETACTUATORSOFF = 0x20;
// A hat that points nowhere.
constexpr int32_t kPovCentred = -1;

struct sGuid {
    std::array<uint8_t, 16> bytes{};
    bool operator==(const sGuid&) const = default;
};
// The system keyboard and mouse, created by these GUIDs rather than by an enumerated instance.
inline constexpr sGuid GUID_SysKeyboard{{0x6F, 0x1D, 0x2B, 0x61, 1}};
inline constexpr sGuid GUID_SysMouse{{0x6F, 0x1D, 0x2B, 0x60, 1}};

// One attached device as enumeration reports it.
struct sDeviceInstance {
    sGuid guidInstance;
    uint32_t devType = 0; // the low byte is one of DI8DEVTYPE_*
    std::string productName;
};

// One object (axis, button, hat) of a device.
struct sDeviceObject {
    uint32_t type = 0;
    uint32_t flags = 0;
    std::string name;
};

// The format a device reports its state in. The two published formats are fixed; a controller
// builds its own: one 4-byte value per object at the object's offset, matched by type word.
struct sObjectFormat {
    uint32_t offset = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
};
struct sDataFormat {
    enum eKind { kKeyboard, kMouse2, kCustom };
    eKind kind = kCustom;
    uint32_t size = 24;
    uint32_t objectSize = 16;
    uint32_t flags = 0;
    uint32_t dataSize = 0;
    std::vector<sObjectFormat> objects;
};
// The keyboard's published format: 256 key bytes, bit 7 set while held.
inline const sDataFormat c_dfDIKeyboard{sDataFormat::kKeyboard, 24, 16, 0, 256, {}};
// The mouse's published format with 8 buttons and relative axes: sMouseState2, 20 bytes.
inline const sDataFormat c_dfDIMouse2{sDataFormat::kMouse2, 24, 16, 0, 20, {}};

struct sMouseState2 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0; // wheel, 120 a notch, positive away from the user
    uint8_t buttons[8] = {};
};
static_assert(sizeof(sMouseState2) == 20);

class cDirectInputEffect {
public:
    virtual ~cDirectInputEffect() = default;
    // Sets the constant force's magnitude (0 to 10000) and, with start, starts the effect.
    virtual HRESULT SetParameters(int32_t magnitude, bool start) = 0;
    virtual HRESULT Unload() = 0;
};

class cDirectInputDevice8 {
public:
    virtual ~cDirectInputDevice8() = default;
    virtual HRESULT SetDataFormat(const sDataFormat& format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, uint32_t flags) = 0;
    virtual std::vector<sDeviceObject> EnumObjects() = 0;
    // The range of the object at a data offset of the format set.
    virtual HRESULT GetRange(uint32_t offset, int32_t& min, int32_t& max) = 0;
    virtual HRESULT SetAutoCenter(bool on) = 0;
    virtual HRESULT Poll() = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT GetDeviceState(uint32_t size, void* data) = 0;
    // A constant-force effect on the actuators at these data offsets; null when the device has none.
    virtual std::unique_ptr<cDirectInputEffect> CreateConstantForce(const std::vector<uint32_t>& axisOffsets) = 0;
    virtual HRESULT SendForceFeedbackCommand(uint32_t flags) = 0;
};

class cDirectInput8 {
public:
    virtual ~cDirectInput8() = default;
    // Every attached device of every class.
    virtual std::vector<sDeviceInstance> EnumDevices() = 0;
    // Null when the device cannot be created.
    virtual std::unique_ptr<cDirectInputDevice8> CreateDevice(const sGuid& guid) = 0;
};

// The process's interface, from the installed input backend; it lives as long as the backend.
HRESULT DirectInput8Create(uint32_t version, cDirectInput8** out);

// The name of a keyboard key: lParam holds the scan code in bits 16 to 23 and the extended flag
// in bit 24. Copies at most size - 1 characters and a terminator; answers the length, 0 for none.
int32_t GetKeyNameTextA(int32_t lParam, char* buffer, int32_t size);

} // namespace platform
