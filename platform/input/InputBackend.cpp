#include "platform/input/InputBackend.h"

#include "platform/input/scripted/ScriptedInput.h"
#include "platform/input/sdl/SdlInput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

namespace platform {

namespace {

std::unique_ptr<cInputBackend> g_backend;
// Held while a logged line is handed over and while the backend is replaced, so that a worker's
// line never reaches a backend being destroyed. Nothing logs while holding it: a backend is made
// and destroyed outside it.
std::mutex g_backendLock;

class cNoDevices : public cDirectInput8 {
public:
    std::vector<sDeviceInstance> EnumDevices() override { return {}; }
    std::unique_ptr<cDirectInputDevice8> CreateDevice(const sGuid&) override { return nullptr; }
};

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::unique_ptr<cInputBackend> MakeBackend() {
    if (IsSet("VARDECK_INPUT_SCRIPT")) {
        auto scripted = std::make_unique<cScriptedInput>();
        const char* path = std::getenv("VARDECK_INPUT_SCRIPT");
        std::ifstream file(path, std::ios::binary);
        // A run that was meant to be driven would otherwise play on with no input at all.
        if (!file) std::fprintf(stderr, "vardeck: input script %s cannot be read, no scripted input\n", path);
        std::stringstream text;
        text << file.rdbuf();
        scripted->LoadScript(text.str());
        return scripted;
    }
    if (IsSet("VARDECK_HEADLESS")) return std::make_unique<cNullInputBackend>();
    if (auto sdl = cSdlInput::Create()) return sdl;
    return std::make_unique<cNullInputBackend>();
}

} // namespace

cDirectInput8* cNullInputBackend::DirectInput() {
    if (!input) input = std::make_unique<cNoDevices>();
    return input.get();
}

cInputBackend* GetInputBackend() {
    if (!g_backend) {
        std::unique_ptr<cInputBackend> made = MakeBackend();
        const std::lock_guard<std::mutex> hold(g_backendLock);
        if (!g_backend) g_backend = std::move(made);
    }
    return g_backend.get();
}

void InstallInputBackend(std::unique_ptr<cInputBackend> backend) {
    std::unique_ptr<cInputBackend> old;
    {
        const std::lock_guard<std::mutex> hold(g_backendLock);
        old = std::exchange(g_backend, std::move(backend));
    }
}

void ShutdownInputBackend() {
    InstallInputBackend(nullptr);
}

void NoteInputLogLine(const char* line) {
    const std::lock_guard<std::mutex> hold(g_backendLock);
    if (g_backend) g_backend->NoteLogLine(line);
}

bool HasInputScript() {
    return IsSet("VARDECK_INPUT_SCRIPT");
}

HRESULT DirectInput8Create(uint32_t version, cDirectInput8** out) {
    if (!out) return DIERR_UNSUPPORTED;
    *out = version == DIRECTINPUT_VERSION ? GetInputBackend()->DirectInput() : nullptr;
    return *out ? DI_OK : DIERR_UNSUPPORTED;
}

int32_t GetKeyNameTextA(int32_t lParam, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    const int32_t scan = (lParam >> 16) & 0xFF;
    const bool extended = (lParam >> 24) & 1;
    // Scan code 69 is Pause on its own and Num Lock with the extended flag; every other extended
    // key is its scan code plus 0x80 among the DirectInput codes.
    int32_t dik = extended ? scan | 0x80 : scan;
    if (scan == 69) dik = extended ? 69 : 197;
    const std::string name = GetInputBackend()->KeyName(dik);
    const int32_t length = static_cast<int32_t>(std::min<size_t>(name.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, name.data(), static_cast<size_t>(length));
    buffer[length] = 0;
    return length;
}

uint32_t XInputGetState(uint32_t userIndex, sXInputState* state) {
    if (!state || userIndex >= XUSER_MAX_COUNT) return ERROR_DEVICE_NOT_CONNECTED;
    sXInputState read;
    const uint32_t result = GetInputBackend()->GetPadState(userIndex, read);
    if (result != ERROR_SUCCESS) return result;
    // A disabled layer reports connected pads at rest.
    if (!IsXInputEnabled()) read.gamepad = sXInputGamepad{};
    *state = read;
    return ERROR_SUCCESS;
}

uint32_t XInputSetState(uint32_t userIndex, sXInputVibration* vibration) {
    if (!vibration || userIndex >= XUSER_MAX_COUNT) return ERROR_DEVICE_NOT_CONNECTED;
    GetInputBackend()->SetPadVibration(userIndex, IsXInputEnabled() ? *vibration : sXInputVibration{});
    return ERROR_SUCCESS;
}

} // namespace platform
