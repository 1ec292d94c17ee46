#include "platform/input/scripted/ScriptedInput.h"

#include "platform/input/sdl/SdlKeyCodes.h"
#include "platform/window/SysWindowSystem.h"
#include "platform/window/WindowMessages.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

namespace platform {

namespace {

class cScriptedEffect : public cDirectInputEffect {
public:
    cScriptedEffect(std::shared_ptr<sScriptedInputState> state, size_t joystick)
        : state(std::move(state)), joystick(joystick) {}
    HRESULT SetParameters(int32_t magnitude, bool) override {
        state->joysticks[joystick].magnitudes.push_back(magnitude);
        return DI_OK;
    }
    HRESULT Unload() override { return DI_OK; }

private:
    std::shared_ptr<sScriptedInputState> state;
    size_t joystick;
};

class cScriptedDevice : public cDirectInputDevice8 {
public:
    enum eKind { kKeyboard, kMouse, kJoystick };
    cScriptedDevice(std::shared_ptr<sScriptedInputState> state, eKind kind, size_t joystick)
        : state(std::move(state)), kind(kind), joystick(joystick) {}

    HRESULT SetDataFormat(const sDataFormat& set) override {
        format = set;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(HWND, uint32_t flags) override {
        if (kind == kKeyboard) state->keyboardLevel = flags;
        if (kind == kMouse) state->mouseLevel = flags;
        if (kind == kJoystick) Joystick().cooperativeLevel = flags;
        return DI_OK;
    }
    std::vector<sDeviceObject> EnumObjects() override {
        return kind == kJoystick ? Joystick().objects : std::vector<sDeviceObject>{};
    }
    HRESULT GetRange(uint32_t offset, int32_t& min, int32_t& max) override {
        const int32_t object = ObjectAt(offset);
        if (object < 0 || !Joystick().hasRange[static_cast<size_t>(object)]) return DIERR_UNSUPPORTED;
        min = Joystick().minimum[static_cast<size_t>(object)];
        max = Joystick().maximum[static_cast<size_t>(object)];
        return DI_OK;
    }
    HRESULT SetAutoCenter(bool on) override {
        if (kind == kJoystick) Joystick().autoCenter = on;
        return DI_OK;
    }
    HRESULT Poll() override { return Present() ? DI_OK : DIERR_INPUTLOST; }
    HRESULT Acquire() override { return Present() ? DI_OK : DIERR_INPUTLOST; }
    HRESULT GetDeviceState(uint32_t size, void* data) override {
        if (!Present() || !data) return DIERR_INPUTLOST;
        if (kind == kKeyboard) {
            if (size != 256) return DIERR_UNSUPPORTED;
            auto* bytes = static_cast<uint8_t*>(data);
            for (size_t k = 0; k < 256; ++k)
                bytes[k] = state->keys[k] ? 0x80 : 0;
            return DI_OK;
        }
        if (kind == kMouse) {
            if (size != sizeof(sMouseState2)) return DIERR_UNSUPPORTED;
            std::memcpy(data, &state->mouse, sizeof(sMouseState2));
            state->mouse.x = state->mouse.y = state->mouse.z = 0;
            return DI_OK;
        }
        if (size != format.dataSize || format.objects.size() * 4 > size) return DIERR_UNSUPPORTED;
        auto* values = static_cast<uint8_t*>(data);
        for (const sObjectFormat& object : format.objects) {
            int32_t value = 0;
            const int32_t index = ObjectByType(object.type);
            if (index >= 0) value = Joystick().values[static_cast<size_t>(index)];
            if (object.offset + 4 <= size) std::memcpy(values + object.offset, &value, 4);
        }
        return DI_OK;
    }
    std::unique_ptr<cDirectInputEffect> CreateConstantForce(const std::vector<uint32_t>& axes) override {
        if (kind != kJoystick || axes.empty()) return nullptr;
        return std::make_unique<cScriptedEffect>(state, joystick);
    }
    HRESULT SendForceFeedbackCommand(uint32_t flags) override {
        if (kind == kJoystick) Joystick().commands.push_back(flags);
        return DI_OK;
    }

private:
    sScriptedJoystick& Joystick() { return state->joysticks[joystick]; }
    bool Present() {
        if (kind == kKeyboard) return state->keyboardPresent;
        if (kind == kMouse) return state->mousePresent;
        return Joystick().connected;
    }
    int32_t ObjectByType(uint32_t type) {
        const auto& objects = Joystick().objects;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].type == type) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t ObjectAt(uint32_t offset) {
        if (kind != kJoystick) return -1;
        for (const sObjectFormat& object : format.objects)
            if (object.offset == offset) return ObjectByType(object.type);
        return -1;
    }

    std::shared_ptr<sScriptedInputState> state;
    eKind kind;
    size_t joystick;
    sDataFormat format;
};

class cScriptedDirectInput : public cDirectInput8 {
public:
    explicit cScriptedDirectInput(std::shared_ptr<sScriptedInputState> state) : state(std::move(state)) {}
    std::vector<sDeviceInstance> EnumDevices() override {
        std::vector<sDeviceInstance> found;
        if (state->keyboardPresent) found.push_back({GUID_SysKeyboard, DI8DEVTYPE_KEYBOARD, "Keyboard"});
        if (state->mousePresent) found.push_back({GUID_SysMouse, DI8DEVTYPE_MOUSE, "Mouse"});
        for (const sScriptedJoystick& joystick : state->joysticks)
            if (joystick.connected) found.push_back(joystick.instance);
        return found;
    }
    std::unique_ptr<cDirectInputDevice8> CreateDevice(const sGuid& guid) override {
        if (guid == GUID_SysKeyboard) return std::make_unique<cScriptedDevice>(state, cScriptedDevice::kKeyboard, 0);
        if (guid == GUID_SysMouse) return std::make_unique<cScriptedDevice>(state, cScriptedDevice::kMouse, 0);
        for (size_t i = 0; i < state->joysticks.size(); ++i)
            if (state->joysticks[i].instance.guidInstance == guid && state->joysticks[i].canCreate)
                return std::make_unique<cScriptedDevice>(state, cScriptedDevice::kJoystick, i);
        return nullptr;
    }

private:
    std::shared_ptr<sScriptedInputState> state;
};

int16_t StickValue(float value) {
    if (!(value == value)) return 0;
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::vector<sInputScriptLine> ParseInputScript(const std::string& text) {
    std::vector<sInputScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.resize(comment);
        std::istringstream fields(line);
        sInputScriptLine parsed;
        std::string first;
        if (fields >> first && first == "wait") {
            std::string awaited;
            std::getline(fields >> std::ws, awaited);
            while (!awaited.empty() && std::isspace(static_cast<unsigned char>(awaited.back())))
                awaited.pop_back();
            if (awaited.empty()) continue;
            parsed.device = "wait";
            parsed.text = std::move(awaited);
            lines.push_back(std::move(parsed));
            continue;
        }
        fields.clear();
        fields.seekg(0);
        if (!(fields >> parsed.frame >> parsed.device >> parsed.key >> parsed.value)) continue;
        if (parsed.frame < 0 || !std::isfinite(parsed.value)) continue;
        const bool pad = parsed.device.size() == 4 && parsed.device.compare(0, 3, "pad") == 0 &&
                         parsed.device[3] >= '0' && parsed.device[3] <= '3';
        if (parsed.device != "keyboard" && parsed.device != "mouse" && parsed.device != "char" && !pad) continue;
        lines.push_back(std::move(parsed));
    }
    // Frames apply in order between two waits; lines of one frame keep theirs.
    for (auto from = lines.begin(); from != lines.end();) {
        const auto to = std::find_if(from, lines.end(), [](const sInputScriptLine& l) { return l.device == "wait"; });
        std::stable_sort(from, to,
                         [](const sInputScriptLine& a, const sInputScriptLine& b) { return a.frame < b.frame; });
        from = to == lines.end() ? to : to + 1;
    }
    return lines;
}

cScriptedInput::cScriptedInput() : state(std::make_shared<sScriptedInputState>()) {}

cDirectInput8* cScriptedInput::DirectInput() {
    if (!input) input = std::make_unique<cScriptedDirectInput>(state);
    return input.get();
}

uint32_t cScriptedInput::GetPadState(uint32_t userIndex, sXInputState& out) {
    if (userIndex >= XUSER_MAX_COUNT || !state->pads[userIndex].connected) return ERROR_DEVICE_NOT_CONNECTED;
    out = state->pads[userIndex].state;
    return ERROR_SUCCESS;
}

void cScriptedInput::SetPadVibration(uint32_t userIndex, const sXInputVibration& vibration) {
    if (userIndex >= XUSER_MAX_COUNT) return;
    state->pads[userIndex].vibration = vibration;
    ++state->pads[userIndex].vibrationSets;
}

void cScriptedInput::SetPadKey(sScriptedPad& pad, int32_t key, float value) {
    static constexpr uint16_t kMasks[16] = {XINPUT_GAMEPAD_A,
                                            XINPUT_GAMEPAD_B,
                                            XINPUT_GAMEPAD_X,
                                            XINPUT_GAMEPAD_Y,
                                            XINPUT_GAMEPAD_DPAD_LEFT,
                                            XINPUT_GAMEPAD_DPAD_RIGHT,
                                            XINPUT_GAMEPAD_DPAD_UP,
                                            XINPUT_GAMEPAD_DPAD_DOWN,
                                            XINPUT_GAMEPAD_LEFT_THUMB,
                                            XINPUT_GAMEPAD_RIGHT_THUMB,
                                            XINPUT_GAMEPAD_LEFT_SHOULDER,
                                            XINPUT_GAMEPAD_RIGHT_SHOULDER,
                                            0,
                                            0,
                                            XINPUT_GAMEPAD_START,
                                            XINPUT_GAMEPAD_BACK};
    sXInputGamepad& g = pad.state.gamepad;
    pad.connected = true;
    ++pad.state.packetNumber;
    const float level = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (key == 12 || key == 13) {
        (key == 12 ? g.leftTrigger : g.rightTrigger) = static_cast<uint8_t>(std::lround(level * 255.0f));
    } else if (key >= 0 && key < 16) {
        if (value != 0.0f)
            g.buttons |= kMasks[key];
        else
            g.buttons &= static_cast<uint16_t>(~kMasks[key]);
    } else if (key == 60) {
        g.thumbLX = StickValue(value);
    } else if (key == 61) {
        g.thumbLY = StickValue(value);
    } else if (key == 62) {
        g.thumbRX = StickValue(value);
    } else if (key == 63) {
        g.thumbRY = StickValue(value);
    }
}

void cScriptedInput::BeginFrame() {
    for (; next < script.size(); ++next) {
        const sInputScriptLine& line = script[next];
        if (line.device == "wait") {
            if (waitsPassed >= waitsSeen.load(std::memory_order_acquire)) break;
            ++waitsPassed;
            base = frame;
            continue;
        }
        if (static_cast<int64_t>(line.frame) + base > frame) break;
        if (line.device == "keyboard") {
            if (line.key >= 0 && line.key < 256) state->keys[static_cast<size_t>(line.key)] = line.value != 0.0f;
        } else if (line.device == "char") {
            // A typed character goes to the focused window as the system's character message.
            cSysWindowSystem* windows = GetWindowSystem();
            if (windows && windows->GetFocus() && line.key > 0 && line.key < 256)
                windows->PostMessage(windows->GetFocus(), WM_CHAR, static_cast<WPARAM>(line.key), 0);
        } else if (line.device == "mouse") {
            const int32_t counts = static_cast<int32_t>(std::clamp(line.value, -1e6f, 1e6f));
            if (line.key >= 0 && line.key < 8) state->mouse.buttons[line.key] = line.value != 0.0f ? 0x80 : 0;
            if (line.key == 8) state->mouse.x += counts;
            if (line.key == 9) state->mouse.y += counts;
            if (line.key == 10) state->mouse.z += counts;
        } else {
            SetPadKey(state->pads[static_cast<size_t>(line.device[3] - '0')], line.key, line.value);
        }
    }
    ++frame;
}

std::string cScriptedInput::KeyName(int32_t dik) {
    // Names set for a run stand for the system's, a missing one for a key without a name. With
    // none set the keyboard is a US one: its keys take SDL's names of their positions (a table,
    // no video needed), so a scripted run's key setup shows "W" rather than no name at all.
    if (!state->keyNames.empty()) {
        auto found = state->keyNames.find(dik);
        return found == state->keyNames.end() ? std::string() : found->second;
    }
    const SDL_Scancode scancode = DikToSdlScancode(dik);
    const char* name = scancode == SDL_SCANCODE_UNKNOWN ? nullptr : SDL_GetScancodeName(scancode);
    return name ? name : "";
}

void cScriptedInput::LoadScript(const std::string& text) {
    script = ParseInputScript(text);
    next = 0;
    base = 0;
    waits.clear();
    for (const sInputScriptLine& line : script)
        if (line.device == "wait") waits.push_back(line.text);
    waitsSeen.store(0, std::memory_order_release);
    waitsPassed = 0;
}

void cScriptedInput::NoteLogLine(const char* line) {
    const size_t seen = waitsSeen.load(std::memory_order_acquire);
    if (!line || seen >= waits.size() || !std::strstr(line, waits[seen].c_str())) return;
    waitsSeen.store(seen + 1, std::memory_order_release);
}

} // namespace platform
