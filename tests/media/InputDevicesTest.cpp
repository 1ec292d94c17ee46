// The keyboard, mouse, pads and DirectInput controllers over the scripted input layer.
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "media/DirectInputController.h"
#include "media/DirectInputSystem.h"
#include "media/InputKeyboard.h"
#include "media/InputMouse.h"
#include "media/Vibration.h"
#include "media/XInputPad.h"
#include "platform/window/null/NullWindowSystem.h"
#include "support/InputDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

class InputDevicesTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
    cInputDriver driver;
};

// A joystick with the given objects, all values at rest.
sScriptedJoystick Joystick(const std::string& name, uint8_t id) {
    sScriptedJoystick joystick;
    joystick.instance.guidInstance.bytes[0] = id;
    joystick.instance.devType = DI8DEVTYPE_JOYSTICK;
    joystick.instance.productName = name;
    return joystick;
}

void AddObject(sScriptedJoystick& joystick, uint32_t type, const std::string& name, bool range = false,
               uint32_t flags = 0) {
    joystick.objects.push_back({type, flags, name});
    joystick.hasRange.push_back(range);
    joystick.minimum.push_back(0);
    joystick.maximum.push_back(range ? 65535 : 0);
    joystick.values.push_back(range ? 32767 : (type & DIDFT_POV) ? kPovCentred : 0);
}

// X, Y, Z, Rz, twelve buttons and a hat, in that order.
sScriptedJoystick TwelveButtonPad() {
    sScriptedJoystick pad = Joystick("Twin Pad", 7);
    const char* axes[] = {"X", "Y", "Z", "Rz"};
    for (uint32_t i = 0; i < 4; ++i)
        AddObject(pad, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i), axes[i], true, i < 2 ? DIDOI_FFACTUATOR : 0);
    for (uint32_t i = 0; i < 12; ++i)
        AddObject(pad, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(i), "Button " + std::to_string(i + 1));
    AddObject(pad, DIDFT_POV, "Hat");
    return pad;
}

// A controller that reads the clock a test sets.
class cTimedController : public cDirectInputController {
public:
    using cDirectInputController::cDirectInputController;
    float ClockSeconds() const override { return now; }
    float now = 0.0f;
};

} // namespace

TEST_F(InputDevicesTest, KeyboardReadsHeldKeysAndNothingWhileTextIsTyped) {
    cDirectInput8* input = nullptr;
    ASSERT_EQ(DirectInput8Create(DIRECTINPUT_VERSION, &input), DI_OK);
    cRefPtr<cDirectInputKeyboard> keyboard;
    keyboard.Attach(new cDirectInputKeyboard(input));
    EXPECT_EQ(driver.State().keyboardLevel, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    driver.HoldKey(44, true);
    driver.HoldKey(30, true);
    ASSERT_TRUE(keyboard->Poll(0.016f));
    EXPECT_EQ(keyboard->GetMostActiveKey(), 30);
    EXPECT_EQ(keyboard->GetValue(44), 1.0f);
    EXPECT_TRUE(keyboard->downNow[44]);

    InstallWindowSystem(std::make_unique<cNullWindowSystem>());
    {
        cWin32Window window;
        window.SetTextInputMode(true);
        keyboard->Poll(0.016f);
        EXPECT_FALSE(keyboard->AnyDown());
        EXPECT_FALSE(keyboard->IsDown(30));
    }
    ShutdownWindowSystem();
    driver.State().keyboardPresent = false;
    EXPECT_FALSE(keyboard->Poll(0.016f));
    EXPECT_FALSE(keyboard->AnyDown());
}

TEST_F(InputDevicesTest, MouseMotionWheelAndButtons) {
    cDirectInput8* input = nullptr;
    DirectInput8Create(DIRECTINPUT_VERSION, &input);
    cRefPtr<cDirectInputMouse> mouse;
    mouse.Attach(new cDirectInputMouse(input));
    driver.State().mouse.x = 250;
    driver.State().mouse.z = 120; // one notch away from the user
    driver.State().mouse.buttons[0] = 0x80;
    ASSERT_TRUE(mouse->Poll(0.016f));
    EXPECT_EQ(driver.State().mouseLevel, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    EXPECT_FLOAT_EQ(mouse->GetValue(8), 2.5f);
    EXPECT_TRUE(mouse->IsDown(8));
    EXPECT_FLOAT_EQ(mouse->GetValue(10), -1.2f);
    EXPECT_EQ(mouse->GetMostActiveKey(), 8); // 2.5 beats the button's 1.0
    EXPECT_EQ(mouse->GetMotionX(), 250);
    EXPECT_FLOAT_EQ(mouse->GetDoubleClickTime(), 0.5f);
    mouse->SetSwapButtons(true);
    EXPECT_TRUE(mouse->IsDown(1));
    EXPECT_FALSE(mouse->IsDown(0));
    // The deltas are the frame's own.
    mouse->Poll(0.016f);
    EXPECT_EQ(mouse->GetValue(8), 0.0f);
    EXPECT_EQ(mouse->GetMotionX(), 250);
}

TEST_F(InputDevicesTest, KeysOutsideTheirDeviceReadNothing) {
    cDirectInput8* input = nullptr;
    DirectInput8Create(DIRECTINPUT_VERSION, &input);
    driver.State().joysticks.push_back(TwelveButtonPad());
    cRefPtr<cInputDevice> devices[] = {cRefPtr<cInputDevice>(), cRefPtr<cInputDevice>(), cRefPtr<cInputDevice>(),
                                       cRefPtr<cInputDevice>()};
    devices[0].Attach(new cDirectInputKeyboard(input));
    devices[1].Attach(new cDirectInputMouse(input));
    devices[2].Attach(new cXInputPad(0));
    devices[3].Attach(new cDirectInputController(input, driver.State().joysticks[0].instance));
    for (auto& device : devices) {
        device->Poll(0.0f);
        const int32_t count = cInputDevice::KeyCount(device->GetKind());
        for (int32_t key : {-1, count, 256, 1000, std::numeric_limits<int32_t>::min()}) {
            EXPECT_FALSE(device->IsDown(key)) << device->GetName() << " " << key;
            EXPECT_EQ(device->GetValue(key), 0.0f);
            device->SetKeyMark(key, true);
            EXPECT_FALSE(device->IsKeyMarked(key));
        }
    }
}

TEST_F(InputDevicesTest, PadSticksHaveADeadZoneAndTriggersPressFromATenth) {
    struct Case {
        int16_t raw, expected;
    };
    for (const Case& c : {Case{6000, 0}, Case{6553, 0}, Case{32767, 32767}, Case{-32768, -32768}, Case{-6552, 0}})
        EXPECT_EQ(cXInputPad::DeadZone(c.raw), c.expected) << c.raw;

    sScriptedPad& scripted = driver.State().pads[1];
    scripted.connected = true;
    scripted.state.gamepad.thumbLY = 32767; // pushed fully up
    scripted.state.gamepad.leftTrigger = 26;
    scripted.state.gamepad.rightTrigger = 25;
    scripted.state.gamepad.thumbRX = -32768; // fully left: -26215 stretched back to -32768
    scripted.state.gamepad.thumbRY = 6000;   // resting inside the dead zone
    scripted.state.gamepad.thumbLX = 20000;  // (20000 - 6553) x 1.2499809 = 16808.4
    cRefPtr<cXInputPad> pad;
    pad.Attach(new cXInputPad(1));
    ASSERT_TRUE(pad->Poll(0.0f));
    EXPECT_NEAR(pad->GetValue(61), -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pad->GetValue(62), -1.0f);
    EXPECT_FLOAT_EQ(pad->GetValue(63), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetValue(60), 16808.0f / 32768.0f);
    EXPECT_FLOAT_EQ(pad->GetValue(13), 25.0f / 255.0f);
    EXPECT_TRUE(pad->IsDown(61));
    EXPECT_TRUE(pad->IsDown(12));
    EXPECT_FALSE(pad->IsDown(13));
    scripted.state.gamepad.thumbLY = 8192 + 6553; // a quarter, stretched
    pad->Poll(0.0f);
    EXPECT_FALSE(pad->IsDown(61));
    EXPECT_EQ(pad->GetKeyName(64), "Unknown");
    EXPECT_EQ(pad->GetKeyName(13), "^FE.opt_button_right_trigger");

    // Motor strengths: clamped, sent with the next poll, zero while vibration is off.
    struct Motor {
        float strength;
        uint16_t speed;
    };
    for (const Motor& m : {Motor{0.8f, 52428}, Motor{2.0f, 65535}, Motor{-1.0f, 0}, Motor{std::nanf(""), 0}}) {
        pad->SetMotor(0, m.strength);
        pad->Poll(0.0f);
        EXPECT_EQ(scripted.vibration.rightMotorSpeed, m.speed) << m.strength;
    }
    pad->SetMotor(1, 0.8f);
    SetVibrationEnabled(false);
    pad->Poll(0.0f);
    EXPECT_EQ(scripted.vibration.leftMotorSpeed, 0);
    SetVibrationEnabled(true);

    // Unplugged: the poll fails and the state stays.
    scripted.connected = false;
    EXPECT_FALSE(pad->Poll(0.0f));
    EXPECT_FALSE(pad->IsConnected());
    EXPECT_TRUE(pad->IsDown(12));
}

TEST_F(InputDevicesTest, DirectInputControllerMapsItsObjectsOntoControllerKeys) {
    driver.State().joysticks.push_back(TwelveButtonPad());
    sScriptedJoystick& scripted = driver.State().joysticks[0];
    cDirectInput8* input = nullptr;
    DirectInput8Create(DIRECTINPUT_VERSION, &input);
    cRefPtr<cTimedController> pad;
    pad.Attach(new cTimedController(input, scripted.instance));
    EXPECT_EQ(pad->GetName(), "Twin Pad");
    // Axes X, Y, Z, Rz on 61, 60, 63, 62; buttons 1-4 on 0-3, 5-12 on 8-15; the hat on 4-7.
    const int32_t axisKeys[] = {61, 60, 63, 62};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pad->Key(axisKeys[i]).type, cDirectInputController::kAxis);
        EXPECT_EQ(pad->Key(axisKeys[i]).object, i);
    }
    for (int32_t b = 0; b < 12; ++b) {
        const int32_t key = b < 4 ? b : b + 4;
        EXPECT_EQ(pad->Key(key).type, cDirectInputController::kButton) << b;
        EXPECT_EQ(pad->Key(key).object, 4 + b);
    }
    for (int32_t d = 0; d < 4; ++d)
        EXPECT_EQ(pad->Key(4 + d).type, cDirectInputController::kHatLeft + d);
    EXPECT_EQ(pad->GetKeyName(7), "Hat/Down");
    EXPECT_EQ(pad->ForceFeedbackAxes(), 2);
    EXPECT_FALSE(scripted.autoCenter);
    EXPECT_EQ(scripted.cooperativeLevel, DISCL_EXCLUSIVE | DISCL_FOREGROUND);

    // Dead zone over 0..65535 (h = 32767).
    struct Case {
        int32_t raw, expected;
    };
    for (const Case& c : {Case{38000, 32767}, Case{65535, 65535}, Case{0, 0}, Case{30000, 32767}, Case{26000, 32500}})
        EXPECT_EQ(cDirectInputController::DeadZone(c.raw, 65535), c.expected) << c.raw;

    scripted.values[16] = 4500; // the hat up and right
    scripted.values[0] = 65535; // X full right
    pad->now = 10.0f;
    ASSERT_TRUE(pad->Poll(0.0f));
    EXPECT_TRUE(pad->IsDown(5));
    EXPECT_TRUE(pad->IsDown(6));
    EXPECT_FALSE(pad->IsDown(4));
    EXPECT_FLOAT_EQ(pad->GetValue(61), 1.0f);

    // The motors follow while the pad is in use and fall silent a minute after its last move.
    pad->SetMotor(0, 0.5f);
    pad->now = 71.0f;
    pad->SetMotor(0, 0.5f);
    EXPECT_EQ(scripted.magnitudes, (std::vector<int32_t>{5000, 0}));
    pad->Reset();
    EXPECT_EQ(scripted.commands, (std::vector<uint32_t>{DISFFC_STOPALL, DISFFC_SETACTUATORSOFF, DISFFC_RESET}));
}

TEST_F(InputDevicesTest, AnAxisWithoutARangeReadsZero) {
    sScriptedJoystick stick = Joystick("Stick", 3);
    AddObject(stick, DIDFT_ABSAXIS, "X", false);
    stick.values[0] = 40000;
    driver.State().joysticks.push_back(stick);
    cDirectInput8* input = nullptr;
    DirectInput8Create(DIRECTINPUT_VERSION, &input);
    cRefPtr<cDirectInputController> controller;
    controller.Attach(new cDirectInputController(input, stick.instance));
    ASSERT_TRUE(controller->Poll(0.0f));
    EXPECT_EQ(controller->GetValue(61), 0.0f);
    EXPECT_TRUE(std::isfinite(controller->GetValue(61)));
}

TEST_F(InputDevicesTest, TheManagerAssignsKeyboardAndMouseAtOnceAndControllersOnInput) {
    // An Xbox 360 pad enumerated before a joystick: its GUID takes place 0, the joystick place 1.
    sScriptedJoystick xbox = Joystick("Controller (XBOX 360 For Windows)", 1);
    AddObject(xbox, DIDFT_PSHBUTTON, "A");
    driver.State().joysticks.push_back(xbox);
    sScriptedJoystick stick = Joystick("Flight Stick", 2);
    AddObject(stick, DIDFT_PSHBUTTON, "Trigger");
    driver.State().joysticks.push_back(stick);
    for (size_t pad : {0u, 1u})
        cScriptedInput::SetPadKey(driver.State().pads[pad], 0, 0.0f);

    cDirectInputSystem::Init();
    cInputDeviceManager* manager = cInputDeviceManager::Instance();
    EXPECT_TRUE(manager->IsXbox360PadPresent());
    EXPECT_NE(dynamic_cast<cDirectInputController*>(manager->GetDevice(2, 1)), nullptr);
    for (int32_t slot : {0, 2, 3, 4})
        EXPECT_NE(dynamic_cast<cXInputPad*>(manager->GetDevice(2, slot)), nullptr) << slot;

    std::vector<std::pair<int32_t, int32_t>> calls;
    manager->onAssign = [&](int32_t type, int32_t index) { calls.emplace_back(type, index); };
    for (int32_t type = 0; type < 3; ++type)
        manager->SetRequest(type, 1);
    manager->Update(0.0f);
    EXPECT_NE(manager->GetAssignedDevice(0, 0), nullptr);
    EXPECT_NE(manager->GetAssignedDevice(1, 0), nullptr);
    EXPECT_EQ(manager->GetAssignedDevice(2, 0), nullptr);
    // The second pad (slot 2) is pressed first and becomes the player's; the first changes nothing.
    cScriptedInput::SetPadKey(driver.State().pads[1], 0, 1.0f);
    manager->Update(0.0f);
    EXPECT_EQ(manager->GetAssignedDevice(2, 0), manager->GetDevice(2, 2));
    cScriptedInput::SetPadKey(driver.State().pads[0], 0, 1.0f);
    manager->Update(0.0f);
    EXPECT_EQ(manager->GetAssignedDevice(2, 0), manager->GetDevice(2, 2));
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {2, 0}}));

    // Unassigned, the controller is gone until the next input.
    calls.clear();
    manager->Unassign(manager->GetAssignedDevice(2, 0));
    EXPECT_EQ(manager->GetAssignedDevice(2, 0), nullptr);
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{2, -1}}));
    cScriptedInput::SetPadKey(driver.State().pads[1], 0, 0.0f);
    manager->Update(0.0f);
    EXPECT_EQ(manager->GetAssignedDevice(2, 0), manager->GetDevice(2, 0)); // the first pad is still held

    // With assignAll the lowest slots go first, up to the request.
    manager->SetRequest(2, 2);
    manager->assignAll = true;
    manager->Update(0.0f);
    EXPECT_EQ(manager->GetAssignedDevice(2, 0), manager->GetDevice(2, 0));
    EXPECT_EQ(manager->GetAssignedDevice(2, 1), manager->GetDevice(2, 1));
    EXPECT_EQ(manager->GetAssignedDevice(2, 2), nullptr);
}

TEST_F(InputDevicesTest, TheMostActiveInputPrefersEarlierTypesOnTies) {
    cDirectInputSystem::Init();
    cInputDeviceManager* manager = cInputDeviceManager::Instance();
    manager->assignAll = true;
    for (int32_t type = 0; type < 3; ++type)
        manager->SetRequest(type, 1);
    driver.HoldKey(30, true);
    struct Case {
        float stick;
        int32_t type, key;
    };
    for (const Case& c : {Case{0.7f, 0, 30}, Case{1.0f, 0, 30}}) {
        cScriptedInput::SetPadKey(driver.State().pads[0], 60, c.stick);
        manager->Update(0.0f);
        int32_t type = -1, index = -1, key = -1;
        float value = 0.0f;
        ASSERT_TRUE(manager->FindMostActiveInput(type, index, key, value));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(value, 1.0f);
    }
    // A full stick reads just under 1 (32767 / 32768); a mouse button ties the key exactly, and
    // the earlier type keeps it.
    driver.State().mouse.buttons[0] = 0x80;
    manager->Update(0.0f);
    int32_t type = -1, index = -1, key = -1;
    float value = 0.0f;
    ASSERT_TRUE(manager->FindMostActiveInput(type, index, key, value));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(key, 30);
    driver.HoldKey(30, false);
    manager->Update(0.0f);
    ASSERT_TRUE(manager->FindMostActiveInput(type, index, key, value));
    EXPECT_EQ(type, 1) << "the mouse button over the stick's 0.99997";
    EXPECT_EQ(key, 0);
}
