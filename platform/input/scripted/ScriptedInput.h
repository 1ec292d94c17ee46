#pragma once
// The scripted input backend: devices whose state tests set directly, or that a headless run
// replays from a file of lines "frame device key value".
//
// The keyboard and the mouse are the system devices; the four pads are XInput pads; joysticks are
// DirectInput controllers with the objects, ranges and values a test gives them. Everything the
// game sends back (pad motor speeds, force-feedback magnitudes and commands) is recorded here.
//
// Script lines: frame (0 upward, counted by BeginFrame), device ("keyboard", "mouse", "pad0" to
// "pad3"), key and value. Keyboard keys are DirectInput codes (value not 0: held); mouse keys 0 to
// 7 are buttons, 8, 9 and 10 add that many counts to the X, Y and wheel deltas of the frame; pad
// keys follow the pad key table (0 to 15 buttons and triggers, value 0 to 1; 60 to 63 sticks, -1
// to 1, Y up positive), and a pad line connects the pad. Device "char" types the character whose
// code is the key (Enter 13, Escape 27, Backspace 8) into the focused window, as a character
// message: what an edit field reads. '#' starts a comment; a line that does not read as such is
// skipped.
//
// A line "wait TEXT" holds the script until the game has logged a line holding TEXT (after the
// text of the wait before it, if any); the frames of the lines after it count from the frame in
// which the script went on. A run that must wait for a lobby or a loaded match so does not depend
// on how fast the machine is.
#include "platform/input/InputBackend.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct sScriptedJoystick {
    sDeviceInstance instance;
    std::vector<sDeviceObject> objects;
    // Per object: whether its range reads, and the range.
    std::vector<bool> hasRange;
    std::vector<int32_t> minimum;
    std::vector<int32_t> maximum;
    std::vector<int32_t> values;
    bool connected = true;
    bool canCreate = true;
    // Force-feedback record.
    std::vector<int32_t> magnitudes;
    std::vector<uint32_t> commands;
    bool autoCenter = true;
    uint32_t cooperativeLevel = 0;
};

struct sScriptedPad {
    bool connected = false;
    sXInputState state;
    sXInputVibration vibration;
    int32_t vibrationSets = 0;
};

struct sScriptedInputState {
    bool keyboardPresent = true;
    bool mousePresent = true;
    std::array<uint8_t, 256> keys{}; // by DirectInput code, not 0 while held
    sMouseState2 mouse;              // deltas are consumed by each read
    uint32_t keyboardLevel = 0;
    uint32_t mouseLevel = 0;
    std::array<sScriptedPad, XUSER_MAX_COUNT> pads;
    std::vector<sScriptedJoystick> joysticks;
    // Key names by DirectInput code; a code not here has no name.
    std::map<int32_t, std::string> keyNames;
};

struct sInputScriptLine {
    int32_t frame = 0;
    // "wait" for a wait line, whose text is in text.
    std::string device;
    int32_t key = 0;
    float value = 0.0f;
    std::string text;
};

// The lines of a script that read; the others are left out. Between two waits the lines are in
// frame order.
std::vector<sInputScriptLine> ParseInputScript(const std::string& text);

class cScriptedInput : public cInputBackend {
public:
    cScriptedInput();
    const char* Name() const override { return "scripted"; }
    cDirectInput8* DirectInput() override;
    uint32_t GetPadState(uint32_t userIndex, sXInputState& state) override;
    void SetPadVibration(uint32_t userIndex, const sXInputVibration& vibration) override;
    // Applies the script lines of the current frame, then counts the frame.
    void BeginFrame() override;
    std::string KeyName(int32_t dik) override;
    // Meets the script's next wait when the line holds its text. Any thread; one at a time.
    void NoteLogLine(const char* line) override;

    void LoadScript(const std::string& text);
    sScriptedInputState& State() { return *state; }
    int32_t Frame() const { return frame; }
    // Sets one pad key as a script line does.
    static void SetPadKey(sScriptedPad& pad, int32_t key, float value);

private:
    std::shared_ptr<sScriptedInputState> state;
    std::unique_ptr<cDirectInput8> input;
    std::vector<sInputScriptLine> script;
    size_t next = 0;
    int32_t frame = 0;
    // The frame from which the lines after the last wait passed count.
    int32_t base = 0;
    // The wait texts in script order, and how many of them the log has shown.
    std::vector<std::string> waits;
    std::atomic<size_t> waitsSeen{0};
    size_t waitsPassed = 0;
};

} // namespace platform
