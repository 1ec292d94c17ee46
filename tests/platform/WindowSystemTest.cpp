#include "platform/window/Windows1252.h"
#include "platform/window/null/NullWindowSystem.h"
#include "platform/window/sdl/SdlWindowSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

std::vector<sMessage> g_received;

LRESULT Record(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    g_received.push_back({hwnd, message, wParam, lParam});
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<sMinMaxInfo*>(lParam);
        limits->minTrackWidth = 100;
        limits->minTrackHeight = 100;
    }
    return 7;
}

std::vector<sMessage> Drain(cSysWindowSystem& system) {
    std::vector<sMessage> out;
    sMessage m;
    while (system.PeekMessage(m))
        out.push_back(m);
    return out;
}

} // namespace

TEST(NullWindowSystemTest, CreateSendsCreateThenLimitsAndQueueIsFifoWithQuitLast) {
    g_received.clear();
    cNullWindowSystem system;
    int param = 0;
    HWND hwnd = system.CreateWindow("t", WS_CAPTION, 0, 10, 20, 300, 200, &Record, &param);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].message, WM_CREATE);
    EXPECT_EQ(g_received[0].lParam, reinterpret_cast<LPARAM>(&param));
    EXPECT_EQ(g_received[1].message, WM_GETMINMAXINFO);
    EXPECT_EQ(hwnd->minWidth, 100);
    EXPECT_EQ(system.GetWindowRect(hwnd).right, 310);

    system.PostMessage(hwnd, WM_KEYDOWN, 'A', 0);
    system.PostQuitMessage(3);
    system.PostMessage(hwnd, WM_CHAR, 'a', 0);
    const std::vector<sMessage> got = Drain(system);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[1].message, WM_CHAR);
    EXPECT_EQ(got[2].message, WM_QUIT);
    EXPECT_EQ(got[2].wParam, 3u);
    EXPECT_EQ(system.DispatchMessage(got[0]), 7);
    EXPECT_EQ(system.DispatchMessage(got[2]), 0); // a thread message goes to no window
}

TEST(NullWindowSystemTest, DestroyedWindowLosesItsMessagesAndDispatchGoesNowhere) {
    g_received.clear();
    cNullWindowSystem system;
    HWND a = system.CreateWindow("a", 0, 0, 0, 0, 10, 10, &Record, nullptr);
    HWND b = system.CreateWindow("b", 0, 0, 0, 0, 10, 10, &Record, nullptr);
    system.PostMessage(a, WM_PAINT, 0, 0);
    system.PostMessage(b, WM_PAINT, 0, 0);
    system.SetFocus(a);
    system.DestroyWindow(a);
    EXPECT_FALSE(system.IsWindow(a));
    EXPECT_EQ(system.GetFocus(), nullptr);
    const std::vector<sMessage> got = Drain(system);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, b);
    g_received.clear();
    EXPECT_EQ(system.DispatchMessage({a, WM_PAINT, 0, 0}), 0);
    EXPECT_TRUE(g_received.empty());
}

TEST(NullWindowSystemTest, CursorShowsWhileTheCountIsNotNegative) {
    cNullWindowSystem system;
    EXPECT_EQ(system.ShowCursor(false), -1);
    EXPECT_FALSE(system.IsCursorVisible());
    EXPECT_EQ(system.ShowCursor(false), -2);
    EXPECT_EQ(system.ShowCursor(true), -1);
    EXPECT_FALSE(system.IsCursorVisible());
    EXPECT_EQ(system.ShowCursor(true), 0);
    EXPECT_TRUE(system.IsCursorVisible());
}

TEST(NullWindowSystemTest, SetWindowPosMovesTheTopmostState) {
    cNullWindowSystem system;
    HWND hwnd = system.CreateWindow("t", 0, 0, 0, 0, 10, 10, &Record, nullptr);
    system.SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 640, 480, SWP_FRAMECHANGED);
    EXPECT_TRUE(hwnd->topmost);
    EXPECT_TRUE(hwnd->exStyle & WS_EX_TOPMOST);
    system.SetWindowPos(hwnd, HWND_TOP, 5, 5, 640, 480, SWP_FRAMECHANGED);
    EXPECT_TRUE(hwnd->topmost);
    system.SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 640, 480, SWP_FRAMECHANGED);
    EXPECT_FALSE(hwnd->topmost);
}

TEST(Windows1252Test, KeepsWhatTheCodePageHoldsAndDropsTheRest) {
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9", "\xE9"},             // é
        {"\xE2\x82\xAC", "\x80"},         // €
        {"\xC5\xB8", "\x9F"},             // Ÿ
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF"}, // no-break space, ÿ
        {"\xE6\x97\xA5x", "x"},           // a CJK character has no byte
        {"\xC2\x81", ""},                 // U+0081 is one of the unassigned bytes' code points
        {"\xC0\xA2", ""},                 // an over-long quote
        {"\xE2\x82", ""},                 // cut short
        {"\x80z", "z"},                   // a stray continuation byte
        {"\xF0\x9F\x98\x80!", "!"},       // an emoji
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

class SdlWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run with SDL's dummy video driver: real SDL events, no display.
        system = cSdlWindowSystem::Create();
        if (!system) GTEST_SKIP() << "SDL video is not available";
        hwnd = system->CreateWindow("t", WS_CAPTION, 0, 0, 0, 320, 240, &Record, nullptr);
        ASSERT_NE(hwnd, nullptr);
        windowId = SDL_GetWindowID(system->GetSdlWindow(hwnd));
        Drain(*system);
    }

    SDL_Event Key(uint32_t type, SDL_Keycode key, SDL_Scancode scancode, uint16_t mod) const {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.windowID = windowId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event WindowEvent(uint8_t event, int32_t a = 0, int32_t b = 0) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        return e;
    }

    std::unique_ptr<cSdlWindowSystem> system;
    HWND hwnd = nullptr;
    uint32_t windowId = 0;
};

TEST_F(SdlWindowSystemTest, KeysBecomeKeyMessagesWithTheirControlCharacters) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        uint16_t mod;
        uint32_t message;
        WPARAM vk;
        int32_t character; // -1: no WM_CHAR follows
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, WM_KEYDOWN, 'A', -1},
        {SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL, WM_KEYDOWN, 'V', 0x16},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, WM_KEYDOWN, VK_BACK, 0x08},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, WM_KEYDOWN, VK_RETURN, 0x0D},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, WM_KEYDOWN, VK_RETURN, 0x0D},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, WM_KEYDOWN, VK_ESCAPE, 0x1B},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, WM_KEYDOWN, VK_TAB, 0x09},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, WM_KEYDOWN, VK_PRIOR, -1},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, WM_KEYDOWN, VK_DELETE, -1},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, WM_KEYDOWN, VK_NUMPAD0 + 4, -1},
        {SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, WM_SYSKEYDOWN, VK_F1 + 3, -1},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, WM_KEYDOWN, VK_OEM_1, -1},
        // A layout's own letter (an o with umlaut here) keeps the key's position.
        {0xF6, SDL_SCANCODE_SEMICOLON, KMOD_NONE, WM_KEYDOWN, VK_OEM_1, -1},
    };
    for (const Case& c : cases) {
        system->TranslateEvent(Key(SDL_KEYDOWN, c.key, c.scancode, c.mod));
        const std::vector<sMessage> got = Drain(*system);
        ASSERT_EQ(got.size(), c.character >= 0 ? 2u : 1u) << c.key;
        EXPECT_EQ(got[0].hwnd, hwnd);
        EXPECT_EQ(got[0].message, c.message) << c.key;
        EXPECT_EQ(got[0].wParam, c.vk) << c.key;
        if (c.character >= 0) {
            EXPECT_EQ(got[1].message, WM_CHAR);
            EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(c.character));
        }
    }
    system->TranslateEvent(Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE));
    const std::vector<sMessage> up = Drain(*system);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, WM_KEYUP);
    EXPECT_TRUE(static_cast<uint32_t>(up[0].lParam) & (1u << 31));
}

TEST_F(SdlWindowSystemTest, TextArrivesAsWindows1252Characters) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", "a\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5");
    ASSERT_EQ(SDL_PushEvent(&e), 1); // through SDL's own queue
    const std::vector<sMessage> got = Drain(*system);
    ASSERT_EQ(got.size(), 3u);
    for (const sMessage& m : got)
        EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(got[1].wParam, 0xE9u);
    EXPECT_EQ(got[2].wParam, 0x80u);
}

TEST_F(SdlWindowSystemTest, WindowEventsBecomeActivationCloseAndSizeMessages) {
    system->TranslateEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    system->TranslateEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    system->TranslateEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    system->TranslateEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    system->TranslateEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    const std::vector<sMessage> got = Drain(*system);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, WM_ACTIVATE);
    EXPECT_EQ(LoWord(got[0].wParam), WA_INACTIVE);
    EXPECT_EQ(got[1].message, WM_ACTIVATE);
    EXPECT_EQ(LoWord(got[1].wParam), WA_ACTIVE);
    EXPECT_EQ(got[2].message, WM_CLOSE);
    EXPECT_EQ(got[3].message, WM_SIZE);
    EXPECT_EQ(got[3].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(got[4].message, WM_SIZE);
    EXPECT_EQ(got[4].wParam, SIZE_RESTORED);
    EXPECT_EQ(got[4].lParam, MakeLParam(800, 600));
    EXPECT_EQ(system->GetWindowRect(hwnd).right, 800);
}

TEST_F(SdlWindowSystemTest, ScreenSaverAndPowerSchemes) {
    system->SetScreenSaverActive(false);
    EXPECT_FALSE(system->IsScreenSaverActive());
    system->SetScreenSaverActive(true);
    EXPECT_TRUE(system->IsScreenSaverActive());
    uint32_t id = 0;
    EXPECT_FALSE(system->GetActivePwrScheme(id));
    // The dummy driver has no OpenGL: the window has no drawing context.
    EXPECT_EQ(system->CreateGlContext(hwnd, {}), nullptr);
}

TEST(NullWindowSystemTest, MessageBoxesAnswerNoToQuestionsCancelToRetryAndOkOtherwise) {
    cNullWindowSystem system;
    testing::internal::CaptureStderr();
    EXPECT_EQ(system.MessageBox(nullptr, "Do it?", "Question", MB_YESNO | MB_ICONWARNING), IDNO);
    EXPECT_EQ(system.MessageBox(nullptr, "Failed.", "Error", MB_ICONERROR), IDOK);
    EXPECT_EQ(system.MessageBox(nullptr, "Missing.", "Error", MB_RETRYCANCEL | MB_ICONERROR), IDCANCEL);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Question: Do it?"), std::string::npos);
    EXPECT_NE(written.find("Error: Failed."), std::string::npos);
    ASSERT_EQ(system.MessageBoxes().size(), 3u);
    EXPECT_EQ(system.MessageBoxes()[1].type, MB_ICONERROR);
}
