// Reads the input as a file of scripted device states (VARDECK_INPUT_SCRIPT) and replays it frame
// by frame into the scripted backend, reading back every pad and the keyboard and mouse states.
#include "platform/input/scripted/ScriptedInput.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::cScriptedInput input;
    input.LoadScript(std::string(reinterpret_cast<const char*>(data), size));
    for (int frame = 0; frame < 64; ++frame) {
        input.BeginFrame();
        platform::sXInputState state;
        for (uint32_t user = 0; user < platform::XUSER_MAX_COUNT; ++user)
            input.GetPadState(user, state);
    }
    return 0;
}
