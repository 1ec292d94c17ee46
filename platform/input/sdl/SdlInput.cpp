#include "platform/input/sdl/SdlInput.h"

#include "platform/input/sdl/SdlKeyCodes.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

// What the event watch collects between reads, and the controllers this backend has open. A key or
// button pressed since the last read counts as down at the next read even when it was released
// again before it: on a slow frame a short tap falls wholly between two reads and would be lost.
struct sSdlInputState {
    std::array<uint8_t, 256> keys{};
    std::array<uint8_t, 256> keysPressed{};
    sMouseState2 mouse;
    std::array<uint8_t, 8> buttonsPressed{};
    std::array<SDL_GameController*, XUSER_MAX_COUNT> pads{};
    std::array<SDL_JoystickID, XUSER_MAX_COUNT> padIds{-1, -1, -1, -1};
};

namespace {

int WatchEvent(void* user, SDL_Event* event) {
    auto* state = static_cast<sSdlInputState*>(user);
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const int32_t dik = SdlScancodeToDik(event->key.keysym.scancode)) {
            state->keys[static_cast<size_t>(dik)] = event->type == SDL_KEYDOWN;
            if (event->type == SDL_KEYDOWN) state->keysPressed[static_cast<size_t>(dik)] = 1;
        }
        break;
    case SDL_MOUSEMOTION:
        state->mouse.x += event->motion.xrel;
        state->mouse.y += event->motion.yrel;
        break;
    case SDL_MOUSEWHEEL: {
        const int32_t notches = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
        state->mouse.z += notches * 120;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL numbers left 1, middle 2, right 3; DirectInput primary 0, secondary 1, middle 2.
        static constexpr int32_t kButtons[] = {-1, 0, 2, 1, 3, 4};
        const int32_t button = event->button.button < 6 ? kButtons[event->button.button] : event->button.button - 1;
        if (button >= 0 && button < 8) {
            state->mouse.buttons[button] = event->type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
            if (event->type == SDL_MOUSEBUTTONDOWN) state->buttonsPressed[static_cast<size_t>(button)] = 1;
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

uint32_t JoystickInstanceGuid(int32_t deviceIndex, sGuid& guid) {
    const SDL_JoystickGUID sdl = SDL_JoystickGetDeviceGUID(deviceIndex);
    std::memcpy(guid.bytes.data(), sdl.data, 16);
    // Two sticks of one model share SDL's GUID; the instance id tells them apart.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    std::memcpy(guid.bytes.data() + 12, &id, 4);
    return static_cast<uint32_t>(id);
}

class cSdlEffect : public cDirectInputEffect {
public:
    cSdlEffect(SDL_Haptic* haptic, int32_t effect) : haptic(haptic), effect(effect) {}
    HRESULT SetParameters(int32_t magnitude, bool start) override {
        SDL_HapticEffect params{};
        params.type = SDL_HAPTIC_CONSTANT;
        params.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        params.constant.direction.dir[0] = 1;
        params.constant.length = SDL_HAPTIC_INFINITY;
        params.constant.level = static_cast<Sint16>(std::clamp(magnitude, -10000, 10000) * 32767 / 10000);
        if (SDL_HapticUpdateEffect(haptic, effect, &params) < 0) return DIERR_UNSUPPORTED;
        if (start) SDL_HapticRunEffect(haptic, effect, SDL_HAPTIC_INFINITY);
        return DI_OK;
    }
    HRESULT Unload() override {
        SDL_HapticDestroyEffect(haptic, effect);
        return DI_OK;
    }

private:
    SDL_Haptic* haptic;
    int32_t effect;
};

class cSdlJoystickDevice : public cDirectInputDevice8 {
public:
    explicit cSdlJoystickDevice(SDL_Joystick* joystick) : joystick(joystick) {
        haptic = SDL_HapticOpenFromJoystick(joystick);
        if (haptic && !(SDL_HapticQuery(haptic) & SDL_HAPTIC_CONSTANT)) {
            SDL_HapticClose(haptic);
            haptic = nullptr;
        }
    }
    ~cSdlJoystickDevice() override {
        if (haptic) SDL_HapticClose(haptic);
        SDL_JoystickClose(joystick);
    }
    HRESULT SetDataFormat(const sDataFormat& set) override {
        format = set;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(HWND, uint32_t) override { return DI_OK; }
    std::vector<sDeviceObject> EnumObjects() override {
        std::vector<sDeviceObject> objects;
        const int axes = SDL_JoystickNumAxes(joystick);
        for (int i = 0; i < axes; ++i)
            objects.push_back({DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(static_cast<uint32_t>(i)),
                               haptic && i < 2 ? DIDOI_FFACTUATOR : 0u, "Axis " + std::to_string(i + 1)});
        const int buttons = SDL_JoystickNumButtons(joystick);
        for (int i = 0; i < buttons; ++i)
            objects.push_back(
                {DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(static_cast<uint32_t>(i)), 0, "Button " + std::to_string(i + 1)});
        const int hats = SDL_JoystickNumHats(joystick);
        for (int i = 0; i < hats; ++i)
            objects.push_back(
                {DIDFT_POV | DIDFT_MAKEINSTANCE(static_cast<uint32_t>(i)), 0, "Hat " + std::to_string(i + 1)});
        return objects;
    }
    HRESULT GetRange(uint32_t offset, int32_t& min, int32_t& max) override {
        for (const sObjectFormat& object : format.objects) {
            if (object.offset != offset) continue;
            if (!(object.type & DIDFT_AXIS)) return DIERR_UNSUPPORTED;
            min = 0;
            max = 65535;
            return DI_OK;
        }
        return DIERR_UNSUPPORTED;
    }
    HRESULT SetAutoCenter(bool on) override {
        if (haptic && (SDL_HapticQuery(haptic) & SDL_HAPTIC_AUTOCENTER)) SDL_HapticSetAutocenter(haptic, on ? 100 : 0);
        return DI_OK;
    }
    HRESULT Poll() override { return SDL_JoystickGetAttached(joystick) ? DI_OK : DIERR_INPUTLOST; }
    HRESULT Acquire() override { return SDL_JoystickGetAttached(joystick) ? DI_OK : DIERR_INPUTLOST; }
    HRESULT GetDeviceState(uint32_t size, void* data) override {
        if (!data || size != format.dataSize || !SDL_JoystickGetAttached(joystick)) return DIERR_INPUTLOST;
        auto* bytes = static_cast<uint8_t*>(data);
        for (const sObjectFormat& object : format.objects) {
            if (object.offset + 4 > size) continue;
            const int index = static_cast<int>(DIDFT_GETINSTANCE(object.type));
            int32_t value = 0;
            if (object.type & DIDFT_AXIS) {
                // Ranges start at 0, as the controller's dead zone expects.
                value = SDL_JoystickGetAxis(joystick, index) + 32768;
            } else if (object.type & DIDFT_BUTTON) {
                value = SDL_JoystickGetButton(joystick, index) ? 0x80 : 0;
            } else if (object.type & DIDFT_POV) {
                value = HatAngle(SDL_JoystickGetHat(joystick, index));
            }
            std::memcpy(bytes + object.offset, &value, 4);
        }
        return DI_OK;
    }
    std::unique_ptr<cDirectInputEffect> CreateConstantForce(const std::vector<uint32_t>& axes) override {
        if (!haptic || axes.empty()) return nullptr;
        SDL_HapticEffect params{};
        params.type = SDL_HAPTIC_CONSTANT;
        params.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        params.constant.direction.dir[0] = 1;
        params.constant.length = SDL_HAPTIC_INFINITY;
        const int effect = SDL_HapticNewEffect(haptic, &params);
        if (effect < 0) return nullptr;
        return std::make_unique<cSdlEffect>(haptic, effect);
    }
    HRESULT SendForceFeedbackCommand(uint32_t flags) override {
        if (haptic && (flags & (DISFFC_STOPALL | DISFFC_RESET))) SDL_HapticStopAll(haptic);
        return DI_OK;
    }

private:
    // Hundredths of a degree clockwise from up, or centred.
    static int32_t HatAngle(Uint8 hat) {
        switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return kPovCentred;
        }
    }

    SDL_Joystick* joystick;
    SDL_Haptic* haptic = nullptr;
    sDataFormat format;
};

// The keyboard and mouse devices read what the event watch collected.
class cSdlSystemDevice : public cDirectInputDevice8 {
public:
    cSdlSystemDevice(std::shared_ptr<sSdlInputState> state, bool mouse) : state(std::move(state)), mouse(mouse) {}
    HRESULT SetDataFormat(const sDataFormat&) override { return DI_OK; }
    HRESULT SetCooperativeLevel(HWND, uint32_t flags) override {
        // The exclusive mouse is the captured, relative one.
        if (mouse && SDL_WasInit(SDL_INIT_VIDEO))
            SDL_SetRelativeMouseMode((flags & DISCL_EXCLUSIVE) ? SDL_TRUE : SDL_FALSE);
        return DI_OK;
    }
    std::vector<sDeviceObject> EnumObjects() override { return {}; }
    HRESULT GetRange(uint32_t, int32_t&, int32_t&) override { return DIERR_UNSUPPORTED; }
    HRESULT SetAutoCenter(bool) override { return DI_OK; }
    HRESULT Poll() override { return DI_OK; }
    HRESULT Acquire() override { return DI_OK; }
    HRESULT GetDeviceState(uint32_t size, void* data) override {
        if (!data) return DIERR_INPUTLOST;
        if (!mouse) {
            if (size != 256) return DIERR_UNSUPPORTED;
            auto* bytes = static_cast<uint8_t*>(data);
            for (size_t k = 0; k < 256; ++k)
                bytes[k] = state->keys[k] || state->keysPressed[k] ? 0x80 : 0;
            state->keysPressed.fill(0);
            return DI_OK;
        }
        if (size != sizeof(sMouseState2)) return DIERR_UNSUPPORTED;
        std::memcpy(data, &state->mouse, sizeof(sMouseState2));
        auto* read = static_cast<sMouseState2*>(data);
        for (size_t b = 0; b < state->buttonsPressed.size(); ++b)
            if (state->buttonsPressed[b]) read->buttons[b] = 0x80;
        state->buttonsPressed.fill(0);
        state->mouse.x = state->mouse.y = state->mouse.z = 0;
        return DI_OK;
    }
    std::unique_ptr<cDirectInputEffect> CreateConstantForce(const std::vector<uint32_t>&) override { return nullptr; }
    HRESULT SendForceFeedbackCommand(uint32_t) override { return DI_OK; }

private:
    std::shared_ptr<sSdlInputState> state;
    bool mouse;
};

class cSdlDirectInput : public cDirectInput8 {
public:
    explicit cSdlDirectInput(std::shared_ptr<sSdlInputState> state) : state(std::move(state)) {}
    std::vector<sDeviceInstance> EnumDevices() override {
        std::vector<sDeviceInstance> found{{GUID_SysKeyboard, DI8DEVTYPE_KEYBOARD, "Keyboard"},
                                           {GUID_SysMouse, DI8DEVTYPE_MOUSE, "Mouse"}};
        SDL_JoystickUpdate();
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i)) continue; // read as a pad
            sDeviceInstance instance;
            JoystickInstanceGuid(i, instance.guidInstance);
            instance.devType = DI8DEVTYPE_JOYSTICK;
            const char* name = SDL_JoystickNameForIndex(i);
            instance.productName = name ? name : "";
            found.push_back(instance);
        }
        return found;
    }
    std::unique_ptr<cDirectInputDevice8> CreateDevice(const sGuid& guid) override {
        if (guid == GUID_SysKeyboard) return std::make_unique<cSdlSystemDevice>(state, false);
        if (guid == GUID_SysMouse) return std::make_unique<cSdlSystemDevice>(state, true);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            sGuid candidate;
            JoystickInstanceGuid(i, candidate);
            if (candidate != guid) continue;
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            return joystick ? std::make_unique<cSdlJoystickDevice>(joystick) : nullptr;
        }
        return nullptr;
    }

private:
    std::shared_ptr<sSdlInputState> state;
};

int16_t NegatedAxis(Sint16 value) {
    return static_cast<int16_t>(std::clamp(-static_cast<int32_t>(value), -32768, 32767));
}

} // namespace

cSdlInput::cSdlInput() : state(std::make_shared<sSdlInputState>()) {}

std::unique_ptr<cSdlInput> cSdlInput::Create() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    std::unique_ptr<cSdlInput> backend(new cSdlInput());
    backend->hapticStarted = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    SDL_AddEventWatch(WatchEvent, backend->state.get());
    return backend;
}

cSdlInput::~cSdlInput() {
    SDL_DelEventWatch(WatchEvent, state.get());
    input.reset();
    for (SDL_GameController*& pad : state->pads)
        if (pad) SDL_GameControllerClose(pad), pad = nullptr;
    if (hapticStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

cDirectInput8* cSdlInput::DirectInput() {
    if (!input) input = std::make_unique<cSdlDirectInput>(state);
    return input.get();
}

void cSdlInput::BeginFrame() {
    SDL_GameControllerUpdate();
    for (size_t user = 0; user < XUSER_MAX_COUNT; ++user) {
        SDL_GameController*& pad = state->pads[user];
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            state->padIds[user] = -1;
        }
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (std::find(state->padIds.begin(), state->padIds.end(), id) != state->padIds.end()) continue;
        auto freeSlot = std::find(state->pads.begin(), state->pads.end(), nullptr);
        if (freeSlot == state->pads.end()) break;
        if (SDL_GameController* opened = SDL_GameControllerOpen(i)) {
            *freeSlot = opened;
            state->padIds[static_cast<size_t>(freeSlot - state->pads.begin())] = id;
        }
    }
}

uint32_t cSdlInput::GetPadState(uint32_t userIndex, sXInputState& out) {
    SDL_GameController* pad = userIndex < XUSER_MAX_COUNT ? state->pads[userIndex] : nullptr;
    if (!pad || !SDL_GameControllerGetAttached(pad)) return ERROR_DEVICE_NOT_CONNECTED;
    static constexpr std::pair<SDL_GameControllerButton, uint16_t> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
        {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
        {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
        {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
    };
    sXInputGamepad& g = out.gamepad;
    g = sXInputGamepad{};
    for (const auto& [button, mask] : kButtons)
        if (SDL_GameControllerGetButton(pad, button)) g.buttons |= mask;
    auto trigger = [&](SDL_GameControllerAxis axis) {
        const int32_t value = std::max<int32_t>(0, SDL_GameControllerGetAxis(pad, axis));
        return static_cast<uint8_t>(value * 255 / 32767);
    };
    g.leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    g.rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's stick Y grows downwards; XInput's upwards.
    g.thumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    g.thumbLY = NegatedAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    g.thumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    g.thumbRY = NegatedAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    ++out.packetNumber;
    return ERROR_SUCCESS;
}

void cSdlInput::SetPadVibration(uint32_t userIndex, const sXInputVibration& vibration) {
    SDL_GameController* pad = userIndex < XUSER_MAX_COUNT ? state->pads[userIndex] : nullptr;
    // XInput holds a speed until the next call; SDL needs a duration, renewed by every pad poll.
    if (pad) SDL_GameControllerRumble(pad, vibration.leftMotorSpeed, vibration.rightMotorSpeed, 1000);
}

std::string cSdlInput::KeyName(int32_t dik) {
    const SDL_Scancode scancode = DikToSdlScancode(dik);
    if (scancode == SDL_SCANCODE_UNKNOWN) return {};
    const char* name = SDL_GetScancodeName(scancode);
    return name ? name : "";
}

} // namespace platform
