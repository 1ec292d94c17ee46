#include "core/window/Win32Window.h"
#include "core/SingletonRegistry.h"
#include "core/window/DrawItemPool.h"
#include "platform/input/XInput.h"
#include "platform/process/QuitSignal.h"
#include "platform/window/null/NullWindowSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Records the hooks the window calls, in order, and plays the online service and input devices.
class cRecordingClient : public cWindowClient {
public:
    void Frame() override {
        ++frames;
        queuedAtFrame.push_back(GetWindowSystem()->QueuedMessageCount());
        if (onFrame) onFrame();
    }
    void CreateRenderDevice(const sRenderDeviceParams& p) override {
        device = p;
        calls += "device ";
    }
    void RendererFocusHook() override { calls += "renderer "; }
    void PostProcessFocusHook() override { calls += "post "; }
    void PauseAllSound() override { calls += "soundPause "; }
    void ResumeAllSound() override { calls += "soundResume "; }
    void MovieFocusNotice(bool lost) override { calls += lost ? "movieLost " : "movieBack "; }
    void PauseGuiMovies(bool paused) override { calls += paused ? "guiPause " : "guiResume "; }
    bool OverlayPreTranslate(const sMessage& m) override { return m.message == overlayTakes; }
    bool HasOnlineSystemManager() const override { return services; }
    bool IsOverlayOpen() const override { return overlayOpen; }
    void UpdateOnlineSystemManager() override { calls += "online "; }
    bool HasInputDeviceManager() const override { return services; }
    bool HasMouseDevice() const override { return services; }
    void SetMouseCooperativeLevel(uint32_t flags) override { calls += "coop" + std::to_string(flags) + " "; }
    void UpdateInputDevices(float) override { calls += "input "; }
    void ReattachMouse() override { calls += "reattach "; }

    int frames = 0;
    std::vector<size_t> queuedAtFrame;
    std::function<void()> onFrame;
    sRenderDeviceParams device;
    std::string calls;
    uint32_t overlayTakes = 0;
    bool services = false;
    bool overlayOpen = false;
};

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<cNullWindowSystem>();
        system = made.get();
        system->SetDesktopSize(1280, 1024);
        InstallWindowSystem(std::move(made));
        window = std::make_unique<cWin32Window>();
    }
    void TearDown() override {
        window.reset();
        DestroySingletons();
        ShutdownWindowSystem();
    }
    void Open(bool fullScreen = false, int32_t width = 640, int32_t height = 480) {
        window->Create("Test", fullScreen, true, 30, 40, width, height, 4, &client);
        client.calls.clear();
    }
    LRESULT Send(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return system->SendMessage(window->GetHwnd(), message, wParam, lParam);
    }
    std::vector<cWin32Window::sTextEvent> TextEvents() {
        std::vector<cWin32Window::sTextEvent> out;
        cWin32Window::sTextEvent e;
        while (window->PopTextEvent(e.code, e.isKey))
            out.push_back(e);
        return out;
    }

    cNullWindowSystem* system = nullptr;
    std::unique_ptr<cWin32Window> window;
    cRecordingClient client;
};

} // namespace

TEST_F(Win32WindowTest, CreateOpensTheWindowAndAsksTheRendererForItsDevice) {
    window->Create("Test", false, true, 30, 40, 800, 600, 4, &client);
    HWND hwnd = window->GetHwnd();
    ASSERT_TRUE(system->IsWindow(hwnd));
    EXPECT_EQ(cWin32Window::Get(), window.get());
    EXPECT_EQ(hwnd->title, "Test");
    EXPECT_EQ(hwnd->style, WS_CAPTION);
    EXPECT_EQ(hwnd->exStyle, WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
    EXPECT_EQ(hwnd->rect.left, 0); // the frame change puts the window in the corner
    EXPECT_EQ(hwnd->rect.right, 800);
    EXPECT_EQ(hwnd->minWidth, 100);
    EXPECT_TRUE(hwnd->visible);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->IsFocused());
    EXPECT_TRUE(window->AreFramesEnabled());
    EXPECT_FALSE(system->IsScreenSaverActive());
    EXPECT_EQ(window->PowerSchemeId(), -1);

    EXPECT_EQ(client.device.hwnd, hwnd);
    EXPECT_EQ(client.device.width, 800);
    EXPECT_EQ(client.device.backBufferFormat, 21u);
    EXPECT_EQ(client.device.backBufferCount, 1u);
    EXPECT_EQ(client.device.multisampleType, 4u);
    EXPECT_EQ(client.device.depthStencilFormat, 75u);
    EXPECT_TRUE(client.device.vsync);
    EXPECT_EQ(client.device.refreshRate, 0u);

    cDrawItemPool* pool = cDrawItemPool::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Capacity(), 10000);
    EXPECT_EQ(pool->Items()[9999].references[0], nullptr);
    EXPECT_EQ(pool->Items()[9999].visibility, 1.0f);

    window.reset();
    EXPECT_TRUE(system->IsScreenSaverActive());
    EXPECT_FALSE(system->IsWindow(hwnd));
}

TEST_F(Win32WindowTest, FullScreenIsATopmostPopup) {
    Open(true, 1024, 768);
    EXPECT_EQ(window->GetHwnd()->style, WS_POPUP);
    EXPECT_TRUE(window->GetHwnd()->topmost);
    window->SetMode(false, 800, 600);
    EXPECT_EQ(window->GetHwnd()->style, WS_CAPTION);
    EXPECT_FALSE(window->GetHwnd()->topmost);
    EXPECT_EQ(system->GetFocus(), window->GetHwnd());
    EXPECT_EQ(system->GetForegroundWindow(), window->GetHwnd());
    EXPECT_EQ(cWin32Window::GetStyle(), 0x00C40000u);
}

TEST_F(Win32WindowTest, AspectFlagsFollowTheSizeOrInFullScreenTheDesktop) {
    struct Case {
        bool fullScreen;
        int32_t width, height;
        float aspect;
        bool wide, is1280x720;
    };
    // The desktop is 1280 x 1024 (5:4).
    const Case cases[] = {
        {false, 640, 480, 4.0f / 3.0f, false, false},
        {false, 1024, 768, 4.0f / 3.0f, false, false},
        {false, 1280, 720, 1280.0f / 720.0f, true, true},
        {false, 1920, 1080, 1920.0f / 1080.0f, true, false},
        {true, 1280, 720, 1.25f, false, true},
        {true, 1920, 1080, 1.25f, false, false},
    };
    for (const Case& c : cases) {
        Open(c.fullScreen, c.width, c.height);
        EXPECT_EQ(window->Aspect(), c.aspect) << c.width << "x" << c.height;
        EXPECT_EQ(window->IsWideScreen(), c.wide) << c.width << "x" << c.height;
        EXPECT_EQ(window->Is1280x720(), c.is1280x720) << c.width << "x" << c.height;
        EXPECT_EQ(window->Width(), c.width);
        EXPECT_EQ(window->Height(), c.height);
        window->SetMode(c.fullScreen, c.width, c.height);
        EXPECT_EQ(window->IsWideScreen(), c.wide);
    }
    system->SetDesktopSize(1920, 1080);
    Open(true, 640, 480);
    EXPECT_TRUE(window->IsWideScreen());
}

TEST_F(Win32WindowTest, CloseOnlyRaisesTheCloseRequest) {
    Open();
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_TRUE(window->closeRequested);
    EXPECT_FALSE(window->quitRequested);
    EXPECT_TRUE(system->IsWindow(window->GetHwnd()));
    EXPECT_TRUE(window->AreFramesEnabled());
}

TEST_F(Win32WindowTest, TextIsQueuedOnlyWhileTextInputIsOn) {
    Open();
    Send(WM_CHAR, 'a');
    Send(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(window->TextEventCount(), 0u);

    window->textInputEnabled = true;
    const WPARAM editingKeys[] = {VK_TAB,  VK_CAPITAL, VK_PRIOR, VK_NEXT, VK_END,    VK_HOME,
                                  VK_LEFT, VK_UP,      VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE};
    for (WPARAM key : editingKeys)
        Send(WM_KEYDOWN, key);
    for (uint32_t other : {VK_RETURN, VK_BACK, VK_ESCAPE, uint32_t('A'), VK_F1, VK_SHIFT})
        Send(WM_KEYDOWN, other);
    std::vector<cWin32Window::sTextEvent> got = TextEvents();
    ASSERT_EQ(got.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(got[i].code, editingKeys[i]);
        EXPECT_TRUE(got[i].isKey);
    }

    Send(WM_CHAR, 'x');
    Send(WM_CHAR, 0xE9);
    EXPECT_FALSE(window->pasteRequested);
    Send(WM_CHAR, 0x16);
    EXPECT_TRUE(window->pasteRequested);
    got = TextEvents();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].code, 'x');
    EXPECT_EQ(got[1].code, 0xE9);
    EXPECT_EQ(got[2].code, 0x16);
    EXPECT_FALSE(got[2].isKey);
    uint8_t code = 0;
    bool isKey = false;
    EXPECT_FALSE(window->PopTextEvent(code, isKey));
}

TEST_F(Win32WindowTest, ScreenSaverRequestIsRefused) {
    Open();
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 1);
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_CLOSE), 0);
    EXPECT_FALSE(window->closeRequested);
}

TEST_F(Win32WindowTest, MouseSettingChangesAreFlagged) {
    Open();
    Send(WM_SETTINGCHANGE, SPI_SETSCREENSAVEACTIVE);
    EXPECT_FALSE(window->mouseSettingsChanged);
    Send(WM_SETTINGCHANGE, SPI_SETMOUSEBUTTONSWAP);
    EXPECT_TRUE(window->mouseSettingsChanged);
    window->mouseSettingsChanged = false;
    Send(WM_SETTINGCHANGE, SPI_SETDOUBLECLICKTIME);
    EXPECT_TRUE(window->mouseSettingsChanged);
}

TEST_F(Win32WindowTest, ActivationChangesRunTheHooksInOrder) {
    Open(true);
    HWND hwnd = window->GetHwnd();
    Send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_EQ(client.calls, "soundPause movieLost guiPause ");
    EXPECT_FALSE(IsXInputEnabled());
    EXPECT_FALSE(window->IsFocused());
    EXPECT_FALSE(hwnd->topmost);

    client.calls.clear();
    Send(WM_ACTIVATE, WA_CLICKACTIVE);
    EXPECT_EQ(client.calls, "guiResume soundResume movieBack renderer post ");
    EXPECT_TRUE(IsXInputEnabled());
    EXPECT_TRUE(window->IsFocused());
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(hwnd->topmost);
    EXPECT_EQ(system->GetFocus(), hwnd);

    window->SetMode(false, 640, 480);
    client.calls.clear();
    Send(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(client.calls, "guiResume soundResume movieBack renderer "); // post-processing only in full screen
}

TEST_F(Win32WindowTest, MinimisingDropsTopmostAndFocusRestoringTakesThemBack) {
    Open(true);
    HWND hwnd = window->GetHwnd();
    Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->IsFocused());
    EXPECT_FALSE(hwnd->topmost);
    EXPECT_TRUE(window->AreFramesEnabled()); // minimising does not stop frames
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(640, 480));
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(window->IsFocused());
    EXPECT_TRUE(hwnd->topmost);
    Send(WM_SIZE, SIZE_MAXHIDE);
    EXPECT_FALSE(window->IsShown());
}

TEST_F(Win32WindowTest, RunHandlesOneMessagePerPassAndFramesOnlyWhenNoneWaits) {
    Open();
    HWND hwnd = window->GetHwnd();
    for (int i = 0; i < 5; ++i)
        system->PostMessage(hwnd, WM_PAINT, 0, 0);
    client.onFrame = [&] {
        if (client.frames == 2) window->quitRequested = true;
    };
    window->Run();
    EXPECT_EQ(client.frames, 2);
    EXPECT_EQ(client.queuedAtFrame, (std::vector<size_t>{0, 0}));
    EXPECT_TRUE(window->HasLoopEnded());
}

TEST_F(Win32WindowTest, MovingOrResizingStopsFramesWhileMessagesFlow) {
    Open();
    HWND hwnd = window->GetHwnd();
    window->textInputEnabled = true;
    client.overlayTakes = WM_CLOSE; // the overlay takes what it is offered first
    system->PostMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    system->PostMessage(hwnd, WM_CHAR, 'a', 0);
    system->PostMessage(hwnd, WM_CLOSE, 0, 0);
    system->PostMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
    client.onFrame = [&] { window->quitRequested = true; };
    window->Run();
    EXPECT_EQ(client.frames, 1);
    EXPECT_EQ(client.queuedAtFrame, (std::vector<size_t>{0}));
    EXPECT_EQ(window->TextEventCount(), 1u);
    EXPECT_FALSE(window->closeRequested);
}

TEST_F(Win32WindowTest, QuitStopsFramesButNeitherEndsTheLoopNorClosesTheWindow) {
    Open();
    window->Quit();
    EXPECT_FALSE(window->AreFramesEnabled());
    EXPECT_FALSE(window->quitRequested);
    EXPECT_TRUE(system->IsWindow(window->GetHwnd()));
    sMessage m;
    ASSERT_TRUE(system->PeekMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    Send(WM_EXITSIZEMOVE);
    EXPECT_TRUE(window->AreFramesEnabled());
}

TEST_F(Win32WindowTest, PowerSchemeDisplayTimeOutsAreOffUntilQuit) {
    system->SetPowerScheme(3, {600, 300});
    Open();
    EXPECT_EQ(window->PowerSchemeId(), 3);
    EXPECT_EQ(system->ActivePowerPolicy()->videoTimeoutAc, 0u);
    EXPECT_EQ(system->ActivePowerPolicy()->videoTimeoutDc, 0u);
    window->Quit();
    EXPECT_EQ(system->ActivePowerPolicy()->videoTimeoutAc, 600u);
    EXPECT_EQ(system->ActivePowerPolicy()->videoTimeoutDc, 300u);
}

TEST_F(Win32WindowTest, QuitSignalEndsTheLoopAfterTheCurrentFrame) {
    Open();
    InstallQuitSignalHandlers();
    ClearQuitSignal();
    client.onFrame = [&] {
        if (client.frames == 3) std::raise(SIGTERM);
    };
    window->Run();
    EXPECT_EQ(client.frames, 3);
    EXPECT_TRUE(window->quitRequested);
    EXPECT_FALSE(window->closeRequested);
    ClearQuitSignal();
}

TEST_F(Win32WindowTest, CursorStepFollowsFocusAndTheOverlay) {
    Open();
    // Without the online service and input devices the step does nothing.
    window->Frame();
    EXPECT_EQ(client.calls, "");
    EXPECT_FALSE(window->IsCursorShown());

    client.services = true;
    window->Frame(); // unfocused: the cursor is wanted
    EXPECT_TRUE(window->IsCursorShown());
    EXPECT_TRUE(system->IsCursorVisible());
    EXPECT_EQ(client.calls, "");

    Send(WM_ACTIVATE, WA_ACTIVE);
    client.calls.clear();
    window->Frame(); // focused: the mouse is taken back and the cursor hidden
    EXPECT_EQ(client.calls, "reattach ");
    EXPECT_FALSE(window->IsCursorShown());
    EXPECT_FALSE(system->IsCursorVisible());

    client.calls.clear();
    client.overlayOpen = true;
    window->PumpMessages(); // polling: the online update and input updates run here
    EXPECT_EQ(client.calls, "online reattach coop6 input ");
    EXPECT_TRUE(window->IsCursorShown());

    // The overlay closes while the window lacks focus: the re-attachment waits for the focus.
    Send(WM_ACTIVATE, WA_INACTIVE);
    client.overlayOpen = false;
    client.calls.clear();
    window->Frame();
    EXPECT_EQ(client.calls, "");
    Send(WM_ACTIVATE, WA_ACTIVE);
    client.calls.clear();
    window->Frame();
    EXPECT_EQ(client.calls, "reattach ");
    EXPECT_FALSE(window->IsCursorShown());
    client.calls.clear();
    window->Frame();
    EXPECT_EQ(client.calls, "");
}

TEST(DrawItemPoolTest, ReserveRemakesTheItemsAndClaimsStopAtTheCapacity) {
    cDrawItemPool pool;
    pool.Reserve(2);
    EXPECT_EQ(pool.Capacity(), 2);
    sDrawItem* first = pool.Claim();
    ASSERT_NE(first, nullptr);
    first->visibility = 0.5f;
    ASSERT_NE(pool.Claim(), nullptr);
    EXPECT_EQ(pool.Claim(), nullptr);
    EXPECT_EQ(pool.Count(), 3);
    pool.Reserve(4);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.Capacity(), 4);
    EXPECT_EQ(pool.Items()[0].visibility, 1.0f);
    // The size is compared with the count of claimed items, not the capacity.
    pool.Reserve(0);
    EXPECT_EQ(pool.Capacity(), 4);
    pool.Claim();
    pool.Reserve(0);
    EXPECT_EQ(pool.Capacity(), 0);
    EXPECT_EQ(pool.Claim(), nullptr);
}
