#include "core/window/Win32Window.h"

#include "core/window/DrawItemPool.h"
#include "platform/input/XInput.h"
#include "platform/process/QuitSignal.h"

using namespace platform;

namespace {

// Renderer device arguments: 32-bit colour with alpha, 24-bit depth with 8-bit stencil.
constexpr uint32_t D3DFMT_A8R8G8B8 = 21;
constexpr uint32_t D3DFMT_D24S8 = 75;
constexpr int32_t kDrawItems = 10000;
constexpr int32_t kMinimumTrackSize = 100;
// DirectInput cooperative level for the mouse while the overlay is open: non-exclusive, foreground.
constexpr uint32_t kMouseSharedForeground = 6;
constexpr float kInputStepWhilePolling = 0.1f;
// While frames are off the loop waits this long for a message rather than spinning; it also
// bounds how late a quit signal is seen.
constexpr uint32_t kIdleWaitMs = 10;
// Windowed style: a caption with an edge and a sunken client area.
constexpr uint32_t kWindowedExStyle = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;

// The registered window procedure: forwards to the window singleton.
LRESULT WindowProcedure(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (cWin32Window* window = cWin32Window::Get()) return window->WndProc(hwnd, message, wParam, lParam);
    return GetWindowSystem()->DefWindowProc(hwnd, message, wParam, lParam);
}

bool IsTextEditingKey(WPARAM key) {
    switch (key) {
    case VK_TAB:
    case VK_CAPITAL:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

} // namespace

cWin32Window::cWin32Window() : system(GetWindowSystem()) {}

cWin32Window::~cWin32Window() {
    system->SetScreenSaverActive(true);
    system->DestroyWindow(hwnd);
}

void cWin32Window::Create(const cString& title, bool fullScreen, bool vsync, int32_t x, int32_t y, int32_t width,
                          int32_t height, uint32_t multisampleType, cWindowClient* frameTarget) {
    requestedWidth = width;
    requestedHeight = height;
    this->frameTarget = frameTarget;
    if (hwnd) {
        Quit();
        // Only one window is ever referred to; the one it replaces would stay on screen for good.
        system->DestroyWindow(hwnd);
        hwnd = nullptr;
    }

    hwnd = system->CreateWindow(title.CStr(), WS_CAPTION, 0, x, y, width, height, &WindowProcedure, this);
    if (fullScreen) {
        system->SetWindowStyle(hwnd, WS_POPUP, WS_EX_TOPMOST);
        system->SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
    } else {
        system->SetWindowStyle(hwnd, WS_CAPTION, kWindowedExStyle);
        system->SetWindowPos(hwnd, HWND_TOP, 0, 0, width, height, SWP_FRAMECHANGED);
    }
    this->title = title;

    const sRect desktop = system->GetDesktopRect();
    const int32_t desktopWidth = desktop.right - desktop.left;
    const int32_t desktopHeight = desktop.bottom - desktop.top;
    desktopAspect = desktopHeight > 0 ? static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight) : aspect;
    ApplySize(fullScreen, width, height, desktopAspect);

    framesEnabled = true;
    system->ShowWindow(hwnd, SW_SHOWNORMAL);

    if (frameTarget) {
        sRenderDeviceParams params;
        params.hwnd = hwnd;
        params.fullScreen = fullScreen;
        params.width = width;
        params.height = height;
        params.backBufferFormat = D3DFMT_A8R8G8B8;
        params.backBufferCount = 1;
        params.multisampleType = multisampleType;
        params.depthStencilFormat = D3DFMT_D24S8;
        params.vsync = vsync;
        params.refreshRate = 0;
        frameTarget->CreateRenderDevice(params);
    }

    if (cDrawItemPool* pool = cDrawItemPool::GetOrCreate()) pool->Reserve(kDrawItems);

    // Keep the display awake: switch the scheme's display time-outs off, keeping the original to
    // restore in Quit. Without a readable scheme nothing is changed and nothing restored.
    powerSchemeId = -1;
    uint32_t schemeId = 0;
    if (system->GetActivePwrScheme(schemeId) && system->ReadPwrScheme(schemeId, savedPowerPolicy)) {
        activePowerPolicy = savedPowerPolicy;
        activePowerPolicy.videoTimeoutAc = 0;
        activePowerPolicy.videoTimeoutDc = 0;
        system->SetActivePwrScheme(schemeId, activePowerPolicy);
        powerSchemeId = static_cast<int32_t>(schemeId);
    }

    system->SetScreenSaverActive(false);
}

void cWin32Window::Quit() {
    if (powerSchemeId != -1) system->SetActivePwrScheme(static_cast<uint32_t>(powerSchemeId), savedPowerPolicy);
    framesEnabled = false;
    system->PostQuitMessage(0);
}

void cWin32Window::SetMode(bool fullScreen, int32_t width, int32_t height) {
    ApplySize(fullScreen, width, height, desktopAspect);
    if (fullScreen) {
        system->SetWindowStyle(hwnd, WS_POPUP, WS_EX_TOPMOST);
        system->SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
        system->ShowWindow(hwnd, SW_SHOW);
    } else {
        const sRect current = system->GetWindowRect(hwnd);
        system->SetWindowStyle(hwnd, WS_CAPTION, kWindowedExStyle);
        system->SetWindowPos(hwnd, HWND_NOTOPMOST, current.left, current.top, width, height, SWP_FRAMECHANGED);
        system->ShowWindow(hwnd, SW_SHOW);
    }
    system->SetForegroundWindow(hwnd);
    system->SetFocus(hwnd);
}

void cWin32Window::Frame() {
    if (frameTarget) frameTarget->Frame();
    UpdateCursor(false);
}

void cWin32Window::DispatchOrOffer(const sMessage& message) {
    if (frameTarget && frameTarget->OverlayPreTranslate(message)) return;
    system->DispatchMessage(message);
}

void cWin32Window::Run() {
    do {
        sMessage message;
        if (system->PeekMessage(message))
            DispatchOrOffer(message);
        else if (framesEnabled)
            Frame();
        else
            system->WaitMessage(kIdleWaitMs);
        if (IsQuitSignalled()) quitRequested = true;
    } while (!quitRequested);
    loopEnded = true;
}

void cWin32Window::PumpMessages() {
    sMessage message;
    while (system->PeekMessage(message))
        DispatchOrOffer(message);
    UpdateCursor(true);
}

bool cWin32Window::PopTextEvent(uint8_t& code, bool& isKey) {
    if (textEvents.empty()) return false;
    code = textEvents.front().code;
    isKey = textEvents.front().isKey;
    textEvents.pop_front();
    return true;
}

LRESULT cWin32Window::WndProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* created = reinterpret_cast<cWin32Window*>(lParam);
        system->SetWindowUserData(hwnd, created);
        if (created) created->shown = true;
        return 0;
    }
    if (message == WM_GETMINMAXINFO) {
        if (auto* limits = reinterpret_cast<sMinMaxInfo*>(lParam)) {
            limits->minTrackWidth = kMinimumTrackSize;
            limits->minTrackHeight = kMinimumTrackSize;
        }
        return system->DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* window = static_cast<cWin32Window*>(system->GetWindowUserData(hwnd));
    if (!window) return system->DefWindowProc(hwnd, message, wParam, lParam);
    return window->HandleMessage(hwnd, message, wParam, lParam);
}

LRESULT cWin32Window::HandleMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXHIDE) {
            if (fullScreen) system->SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
            shown = false;
            focused = false;
        } else {
            if (fullScreen) system->SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
            shown = true;
            focused = true;
            system->SetFocus(hwnd);
            system->SetForegroundWindow(hwnd);
        }
        break;
    case WM_ACTIVATE:
        if (LoWord(wParam) == WA_INACTIVE) {
            XInputEnable(false);
            focused = false;
            if (fullScreen) system->SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
            if (frameTarget) {
                frameTarget->PauseAllSound();
                frameTarget->MovieFocusNotice(true);
                frameTarget->PauseGuiMovies(true);
                frameTarget->GameFocusNotice(true);
            }
        } else {
            XInputEnable(true);
            if (fullScreen) system->SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
            shown = true;
            focused = true;
            if (frameTarget) {
                frameTarget->PauseGuiMovies(false);
                frameTarget->ResumeAllSound();
                frameTarget->MovieFocusNotice(false);
                frameTarget->RendererFocusHook();
            }
            system->SetForegroundWindow(hwnd);
            system->SetFocus(hwnd);
            if (fullScreen && frameTarget) frameTarget->PostProcessFocusHook();
            if (frameTarget) frameTarget->GameFocusNotice(false);
        }
        break;
    case WM_PAINT:
        system->DefWindowProc(hwnd, message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        closeRequested = true;
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETDOUBLECLICKTIME || wParam == SPI_SETMOUSEBUTTONSWAP) mouseSettingsChanged = true;
        break;
    case WM_KEYDOWN:
        if (textInputEnabled && IsTextEditingKey(wParam)) textEvents.push_back({static_cast<uint8_t>(wParam), true});
        break;
    case WM_CHAR:
        if (textInputEnabled) {
            if (wParam == 0x16) pasteRequested = true;
            textEvents.push_back({static_cast<uint8_t>(wParam), false});
        }
        break;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE) return 1;
        break;
    case WM_ENTERSIZEMOVE:
        framesEnabled = false;
        break;
    case WM_EXITSIZEMOVE:
        framesEnabled = true;
        break;
    default:
        break;
    }
    return system->DefWindowProc(hwnd, message, wParam, lParam);
}

void cWin32Window::ReattachMouse() {
    if (frameTarget) frameTarget->ReattachMouse();
}

void cWin32Window::UpdateCursor(bool poll) {
    if (!frameTarget || !frameTarget->HasOnlineSystemManager() || !frameTarget->HasInputDeviceManager() ||
        !frameTarget->HasMouseDevice())
        return;
    if (poll) frameTarget->UpdateOnlineSystemManager();
    const bool overlayOpen = frameTarget->IsOverlayOpen();
    const bool wantCursor = !focused || overlayOpen;

    bool reattached = false;
    auto reattach = [&] {
        ReattachMouse();
        if (poll) frameTarget->UpdateInputDevices(kInputStepWhilePolling);
        reattached = true;
    };
    if (overlayOpen && !overlayWasOpen) {
        ReattachMouse();
        frameTarget->SetMouseCooperativeLevel(kMouseSharedForeground);
        if (poll) frameTarget->UpdateInputDevices(kInputStepWhilePolling);
        reattached = true;
    } else if (!overlayOpen && overlayWasOpen) {
        if (!focused) {
            pendingReattach = true;
        } else {
            reattach();
            pendingReattach = false;
        }
    } else if (!wantCursor && pendingReattach) {
        reattach();
        pendingReattach = false;
    }

    if (wantCursor && !cursorShown) {
        cursorShown = true;
        while (system->ShowCursor(true) < 0) {
        }
    } else if (!wantCursor && cursorShown) {
        if (!reattached) reattach();
        cursorShown = false;
        while (system->ShowCursor(false) >= 0) {
        }
    }
    overlayWasOpen = overlayOpen;
}
