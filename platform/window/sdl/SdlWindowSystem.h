#pragma once
// The window system on SDL2. SDL's events become the messages the window procedure handles:
// focus into WM_ACTIVATE, the close button into WM_CLOSE, size changes into WM_SIZE, keys into
// WM_KEYDOWN/WM_KEYUP (WM_SYSKEYDOWN/UP with Alt held) followed by WM_CHAR for the control
// characters a key makes, and text into WM_CHAR with Windows-1252 characters. Windows carry an
// OpenGL 3.3 core pixel format (double-buffered, depth 24, stencil 8) when the driver has OpenGL.
// Power schemes are not offered. SDL's own signal handlers stay off: the program handles SIGINT
// and SIGTERM itself.
#include "platform/window/SysWindowSystem.h"

#include <SDL.h>

namespace platform {

class cSdlWindowSystem : public cSysWindowSystem {
public:
    // Starts SDL's video; null when it cannot.
    static std::unique_ptr<cSdlWindowSystem> Create();
    ~cSdlWindowSystem() override;

    const char* Name() const override { return "sdl"; }
    // The SDL video driver in use ("x11", "wayland", "offscreen", "dummy" ...).
    const char* DriverName() const;

    sRect GetDesktopRect() override;
    std::vector<sDisplayMode> GetDisplayModes() override;

    void SetScreenSaverActive(bool active) override;
    bool IsScreenSaverActive() const override;

    bool GetActivePwrScheme(uint32_t&) override { return false; }
    bool ReadPwrScheme(uint32_t, sPowerPolicy&) override { return false; }
    bool SetActivePwrScheme(uint32_t, const sPowerPolicy&) override { return false; }

    std::unique_ptr<cSysGlContext> CreateGlContext(HWND hwnd, const sGlContextSettings& settings) override;
    int32_t MessageBox(HWND owner, const char* text, const char* caption, uint32_t type) override;

    // The SDL window behind a handle (for the layers that need SDL's own calls), or null.
    SDL_Window* GetSdlWindow(HWND hwnd) const;

    // Queues the messages of one SDL event; public so tests can feed events of their own.
    void TranslateEvent(const SDL_Event& event);

protected:
    void Pump() override;
    void WaitForEvent(uint32_t timeoutMs) override;
    bool CreateNative(sSysWindow& window) override;
    void DestroyNative(sSysWindow& window) override;
    void ApplyStyle(sSysWindow& window) override;
    void ApplyPlacement(sSysWindow& window) override;
    void ApplyVisible(sSysWindow& window) override;
    void ApplyFocus(sSysWindow& window) override;
    void ApplyCursorVisible(bool visible) override;
    void ApplyMinimumSize(sSysWindow& window, int32_t width, int32_t height) override;

private:
    cSdlWindowSystem() = default;
    HWND FindByWindowId(uint32_t windowId) const;
    HWND FirstWindow() const;
    bool MakeNativeWindow(sSysWindow& window, int32_t samples);
    void TranslateKey(HWND hwnd, const SDL_KeyboardEvent& key);
};

} // namespace platform
