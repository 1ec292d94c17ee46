// The scripted input backend replaying a file of device states frame by frame.
#include "platform/input/scripted/ScriptedInput.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/null/NullWindowSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace platform;

TEST(ScriptedInputTest, ReplaysLinesInTheirFramesAndSkipsWhatDoesNotRead) {
    cScriptedInput input;
    input.LoadScript("# F11 in frame 2\n"
                     "3 keyboard 87 0\n"
                     "2 keyboard 87 1\n"
                     "1 mouse 10 120\n"
                     "1 pad2 61 1\n"
                     "1 pad2 12 0.5\n"
                     "-1 keyboard 1 1\n"
                     "2 pad7 0 1\n"
                     "2 keyboard 300 1\n"
                     "nonsense\n");
    EXPECT_EQ(ParseInputScript("2 keyboard 300 1\n-1 keyboard 1 1\n2 pad7 0 1\n1 mouse 1 nan\n").size(), 1u);
    sScriptedInputState& state = input.State();
    input.BeginFrame(); // frame 0
    EXPECT_EQ(state.mouse.z, 0);
    input.BeginFrame(); // frame 1
    EXPECT_EQ(state.mouse.z, 120);
    sXInputState pad;
    ASSERT_EQ(input.GetPadState(2, pad), ERROR_SUCCESS);
    EXPECT_EQ(pad.gamepad.thumbLY, 32767);
    EXPECT_EQ(pad.gamepad.leftTrigger, 128);
    EXPECT_EQ(input.GetPadState(0, pad), ERROR_DEVICE_NOT_CONNECTED);
    input.BeginFrame(); // frame 2
    EXPECT_TRUE(state.keys[87]);
    input.BeginFrame(); // frame 3
    EXPECT_FALSE(state.keys[87]);
    EXPECT_FALSE(state.keys[1]);
}

TEST(ScriptedInputTest, AWaitHoldsTheScriptUntilTheLogShowsItsTextAndTheFramesAfterCountFromThere) {
    cScriptedInput input;
    input.LoadScript("1 keyboard 28 1\n"
                     "wait   lobby ready  \n"
                     "2 keyboard 57 1\n"
                     "0 keyboard 28 0\n"
                     "wait started\n"
                     "0 keyboard 57 0\n"
                     "wait\n");
    sScriptedInputState& state = input.State();
    input.BeginFrame(); // frame 0
    input.BeginFrame(); // frame 1: Enter down, then the first wait
    EXPECT_TRUE(state.keys[28]);
    // The second wait's text before the first's is no answer; neither is a line without the text.
    input.NoteLogLine("GGame: started");
    input.NoteLogLine("lobby read");
    for (int f = 0; f < 5; ++f)
        input.BeginFrame();
    EXPECT_TRUE(state.keys[28]);
    EXPECT_FALSE(state.keys[57]);
    input.NoteLogLine("GIMultiGameLobby: lobby ready at last");
    input.BeginFrame(); // frame 7: the wait passes; its frame 0 is this one
    EXPECT_FALSE(state.keys[28]);
    EXPECT_FALSE(state.keys[57]);
    input.BeginFrame(); // its frame 1
    EXPECT_FALSE(state.keys[57]);
    input.BeginFrame(); // its frame 2
    EXPECT_TRUE(state.keys[57]);
    // Held at the second wait until its text comes, however long.
    for (int f = 0; f < 50; ++f)
        input.BeginFrame();
    EXPECT_TRUE(state.keys[57]);
    input.NoteLogLine("match started");
    input.BeginFrame();
    EXPECT_FALSE(state.keys[57]);
    // An empty wait does not read: nothing is left to hold.
    const std::vector<sInputScriptLine> parsed = ParseInputScript("wait\nwait x # y\n3 keyboard 1 1\n");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].device, "wait");
    EXPECT_EQ(parsed[0].text, "x");
}

// Without names of its own a scripted keyboard is a US one and names its keys as SDL does; names
// set for a run stand for the system's, and a key they leave out has none.
TEST(ScriptedInputTest, KeysTakeTheUsNamesUnlessTheRunSetsItsOwn) {
    cScriptedInput input;
    EXPECT_EQ(input.KeyName(17), "W");
    EXPECT_EQ(input.KeyName(200), "Up");
    EXPECT_EQ(input.KeyName(28), "Return");
    EXPECT_EQ(input.KeyName(0), "");
    input.State().keyNames = {{28, "INVIO"}};
    EXPECT_EQ(input.KeyName(28), "INVIO");
    EXPECT_EQ(input.KeyName(17), "");
}

// A "char" line types into the focused window in its frame: the character message an edit field
// reads (Enter and Escape are characters 13 and 27 there); a code outside a byte is skipped.
TEST(ScriptedInputTest, TypedCharactersReachTheFocusedWindowInTheirFrame) {
    InstallWindowSystem(std::make_unique<cNullWindowSystem>());
    cSysWindowSystem* windows = GetWindowSystem();
    HWND window = windows->CreateWindow("t", WS_CAPTION, 0, 0, 0, 100, 100,
                                        [](HWND, uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; }, nullptr);
    windows->SetFocus(window);
    while (windows->QueuedMessageCount() > 0) {
        sMessage skipped;
        windows->PeekMessage(skipped);
    }
    cScriptedInput input;
    input.LoadScript("1 char 65 1\n1 char 13 1\n2 char 300 1\n2 char 27 1\n");
    input.BeginFrame(); // frame 0: nothing typed yet
    EXPECT_EQ(windows->QueuedMessageCount(), 0u);
    std::vector<std::pair<HWND, WPARAM>> typed;
    for (int frame = 1; frame <= 2; ++frame) {
        input.BeginFrame();
        sMessage message;
        while (windows->PeekMessage(message))
            if (message.message == WM_CHAR) typed.emplace_back(message.hwnd, message.wParam);
    }
    const std::vector<std::pair<HWND, WPARAM>> expected = {{window, 65}, {window, 13}, {window, 27}};
    EXPECT_EQ(typed, expected);
    InstallWindowSystem(nullptr);
}
