#pragma once
// The window layer in place of Win32 windowing: top-level windows with a window procedure, one
// message queue read with PeekMessage and handed on with DispatchMessage, the cursor's display
// count, the screen saver, power schemes and OpenGL contexts.
//
// The queue and the dispatch live here; a backend turns its own events into queued WM_* messages
// (Pump) and carries out what a window operation means on its device. Positions and sizes are
// those of the client area: there is no frame to add, so nothing like AdjustWindowRect exists.
// Characters arrive as WM_CHAR already translated (the backend makes them when it reads a key or
// a text event), so there is no TranslateMessage. Main thread only.
#include "platform/window/WindowMessages.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A window as the layer keeps it. Backends read and update it; tests read it.
struct sSysWindow {
    std::string title;
    WNDPROC procedure = nullptr;
    void* userData = nullptr;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    sRect rect;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    bool topmost = false;
    bool visible = false;
    void* native = nullptr; // the backend's own window object
};

// A full-screen mode of the display.
struct sDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const sDisplayMode&) const = default;
};

// The display time-outs of a power scheme, in seconds (0: never), for mains and battery.
struct sPowerPolicy {
    uint32_t videoTimeoutAc = 0;
    uint32_t videoTimeoutDc = 0;
};

// What a renderer asks of its drawing context.
struct sGlContextSettings {
    int32_t samples = 0; // multisample count; 0 for none
    bool vsync = false;
};

// An OpenGL 3.3 core context bound to one window; released with its owner.
class cSysGlContext {
public:
    virtual ~cSysGlContext() = default;
    virtual bool MakeCurrent() = 0;
    // Leaves the context current on no thread, so that another thread may take it.
    virtual void ReleaseCurrent() {}
    virtual void SwapBuffers() = 0;
    virtual void* GetProcAddress(const char* name) = 0;
    // The size of the drawable in pixels.
    virtual void GetDrawableSize(int32_t& width, int32_t& height) = 0;
};

class cSysWindowSystem {
public:
    cSysWindowSystem() = default;
    virtual ~cSysWindowSystem();
    cSysWindowSystem(const cSysWindowSystem&) = delete;
    cSysWindowSystem& operator=(const cSysWindowSystem&) = delete;

    virtual const char* Name() const = 0;

    // Creates a hidden window and sends it WM_CREATE with createParam in lParam, then
    // WM_GETMINMAXINFO, before returning. Null when the backend cannot make one.
    HWND CreateWindow(const char* title, uint32_t style, uint32_t exStyle, int32_t x, int32_t y, int32_t width,
                      int32_t height, WNDPROC procedure, void* createParam);
    // Destroys the window; its queued messages are dropped. Unknown handles are ignored.
    void DestroyWindow(HWND hwnd);
    bool IsWindow(HWND hwnd) const;

    // The per-window value the procedure keeps (Win32's window extra memory at index 0).
    void SetWindowUserData(HWND hwnd, void* value);
    void* GetWindowUserData(HWND hwnd) const;

    void SetWindowStyle(HWND hwnd, uint32_t style, uint32_t exStyle);
    // insertAfter: HWND_TOP, HWND_TOPMOST or HWND_NOTOPMOST.
    void SetWindowPos(HWND hwnd, int32_t insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t flags);
    void ShowWindow(HWND hwnd, int32_t command);
    sRect GetWindowRect(HWND hwnd) const;
    void SetFocus(HWND hwnd);
    void SetForegroundWindow(HWND hwnd);
    HWND GetFocus() const { return focus; }
    HWND GetForegroundWindow() const { return foreground; }
    // The desktop's size (the client rectangle of the desktop window).
    virtual sRect GetDesktopRect() = 0;
    // The full-screen modes of the first display in the backend's order, one entry per mode (a
    // size may repeat with other refresh rates); none where the backend knows no display.
    virtual std::vector<sDisplayMode> GetDisplayModes() { return {}; }

    // Removes the oldest waiting message; false when none waits. WM_QUIT comes once the queue is
    // otherwise empty, as in Windows.
    bool PeekMessage(sMessage& message);
    // Blocks until a message may wait or timeoutMs passes.
    void WaitMessage(uint32_t timeoutMs);
    // Calls the procedure of the message's window; messages for no or a destroyed window go nowhere.
    LRESULT DispatchMessage(const sMessage& message);
    LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
    // Appends a message to the queue (also how tests inject messages).
    void PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
    void PostQuitMessage(int32_t exitCode);
    LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
    size_t QueuedMessageCount() const { return queue.size(); }

    // Raises or lowers the cursor's display count; the cursor shows while it is 0 or more.
    int32_t ShowCursor(bool show);

    // Screen saver on or off for the whole desktop.
    virtual void SetScreenSaverActive(bool active) = 0;
    virtual bool IsScreenSaverActive() const = 0;

    // Power schemes: false when the system has none to offer.
    virtual bool GetActivePwrScheme(uint32_t& schemeId) = 0;
    virtual bool ReadPwrScheme(uint32_t schemeId, sPowerPolicy& policy) = 0;
    virtual bool SetActivePwrScheme(uint32_t schemeId, const sPowerPolicy& policy) = 0;

    // Shows a modal message box over owner (null: no owner) and returns the button chosen: MB_OK
    // (answered by IDOK), MB_YESNO (IDYES or IDNO) or MB_RETRYCANCEL (IDRETRY or IDCANCEL), with
    // MB_ICONERROR or MB_ICONWARNING. Where no box can be shown the text goes to stderr and the box
    // answers as AnswerUnseenMessageBox says.
    virtual int32_t MessageBox(HWND owner, const char* text, const char* caption, uint32_t type) = 0;

    // A context on the window, or null when the backend has none.
    virtual std::unique_ptr<cSysGlContext> CreateGlContext(HWND hwnd, const sGlContextSettings& settings) = 0;

protected:
    // Moves the backend's pending events into the queue.
    virtual void Pump() = 0;
    // Waits up to timeoutMs for one backend event and queues what it means.
    virtual void WaitForEvent(uint32_t timeoutMs) = 0;
    virtual bool CreateNative(sSysWindow& window) = 0;
    virtual void DestroyNative(sSysWindow& window) = 0;
    virtual void ApplyStyle(sSysWindow& window) = 0;
    virtual void ApplyPlacement(sSysWindow& window) = 0;
    virtual void ApplyVisible(sSysWindow& window) = 0;
    virtual void ApplyFocus(sSysWindow& window) = 0;
    virtual void ApplyCursorVisible(bool visible) = 0;
    virtual void ApplyMinimumSize(sSysWindow& window, int32_t width, int32_t height) = 0;

    sSysWindow* Find(HWND hwnd) const;
    const std::vector<std::unique_ptr<sSysWindow>>& Windows() const { return windows; }

private:
    std::vector<std::unique_ptr<sSysWindow>> windows;
    std::deque<sMessage> queue;
    bool quitPosted = false;
    int32_t quitCode = 0;
    int32_t cursorCount = 0;
    HWND focus = nullptr;
    HWND foreground = nullptr;
};

// What a box of that type answers when no one can see it: IDNO to a question, IDCANCEL to a
// Retry/Cancel box, else IDOK. The
// text and caption are written to stderr instead.
int32_t AnswerUnseenMessageBox(const char* text, const char* caption, uint32_t type);

// The process's window system: the one installed, else made on first use from the environment
// (VARDECK_HEADLESS=1: the null backend; otherwise SDL, under SDL's offscreen driver when there is
// no display, and the null backend when SDL cannot start).
cSysWindowSystem* GetWindowSystem();
// Replaces the process's window system (tests install a null one); the old one is destroyed.
void InstallWindowSystem(std::unique_ptr<cSysWindowSystem> system);
// Destroys the process's window system; windows and contexts must be gone first.
void ShutdownWindowSystem();

} // namespace platform
