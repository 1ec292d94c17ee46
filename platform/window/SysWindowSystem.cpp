#include "platform/window/SysWindowSystem.h"

#include "platform/window/null/NullWindowSystem.h"
#include "platform/window/sdl/SdlWindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

cSysWindowSystem::~cSysWindowSystem() = default;

HWND cSysWindowSystem::CreateWindow(const char* title, uint32_t style, uint32_t exStyle, int32_t x, int32_t y,
                                    int32_t width, int32_t height, WNDPROC procedure, void* createParam) {
    auto window = std::make_unique<sSysWindow>();
    window->title = title ? title : "";
    window->procedure = procedure;
    window->style = style;
    window->exStyle = exStyle;
    window->rect = {x, y, x + width, y + height};
    window->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    if (!CreateNative(*window)) return nullptr;
    HWND hwnd = window.get();
    windows.push_back(std::move(window));
    SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(createParam));
    sMinMaxInfo limits;
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    if (sSysWindow* created = Find(hwnd); created && (limits.minTrackWidth > 0 || limits.minTrackHeight > 0)) {
        created->minWidth = limits.minTrackWidth;
        created->minHeight = limits.minTrackHeight;
        ApplyMinimumSize(*created, limits.minTrackWidth, limits.minTrackHeight);
    }
    return hwnd;
}

void cSysWindowSystem::DestroyWindow(HWND hwnd) {
    auto it = std::find_if(windows.begin(), windows.end(), [hwnd](const auto& w) { return w.get() == hwnd; });
    if (it == windows.end()) return;
    DestroyNative(**it);
    std::erase_if(queue, [hwnd](const sMessage& m) { return m.hwnd == hwnd; });
    if (focus == hwnd) focus = nullptr;
    if (foreground == hwnd) foreground = nullptr;
    windows.erase(it);
}

bool cSysWindowSystem::IsWindow(HWND hwnd) const {
    return Find(hwnd) != nullptr;
}

sSysWindow* cSysWindowSystem::Find(HWND hwnd) const {
    if (!hwnd) return nullptr;
    for (const auto& w : windows)
        if (w.get() == hwnd) return w.get();
    return nullptr;
}

void cSysWindowSystem::SetWindowUserData(HWND hwnd, void* value) {
    if (sSysWindow* w = Find(hwnd)) w->userData = value;
}

void* cSysWindowSystem::GetWindowUserData(HWND hwnd) const {
    sSysWindow* w = Find(hwnd);
    return w ? w->userData : nullptr;
}

void cSysWindowSystem::SetWindowStyle(HWND hwnd, uint32_t style, uint32_t exStyle) {
    sSysWindow* w = Find(hwnd);
    if (!w) return;
    w->style = style;
    w->exStyle = exStyle;
    w->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    ApplyStyle(*w);
}

void cSysWindowSystem::SetWindowPos(HWND hwnd, int32_t insertAfter, int32_t x, int32_t y, int32_t width, int32_t height,
                                    uint32_t flags) {
    sSysWindow* w = Find(hwnd);
    if (!w) return;
    w->rect = {x, y, x + width, y + height};
    if (insertAfter == HWND_TOPMOST) w->topmost = true;
    if (insertAfter == HWND_NOTOPMOST) w->topmost = false;
    if (w->topmost)
        w->exStyle |= WS_EX_TOPMOST;
    else
        w->exStyle &= ~WS_EX_TOPMOST;
    ApplyPlacement(*w);
}

void cSysWindowSystem::ShowWindow(HWND hwnd, int32_t command) {
    sSysWindow* w = Find(hwnd);
    if (!w) return;
    w->visible = command != SW_HIDE;
    ApplyVisible(*w);
}

sRect cSysWindowSystem::GetWindowRect(HWND hwnd) const {
    sSysWindow* w = Find(hwnd);
    return w ? w->rect : sRect{};
}

void cSysWindowSystem::SetFocus(HWND hwnd) {
    sSysWindow* w = Find(hwnd);
    if (!w) return;
    focus = hwnd;
    ApplyFocus(*w);
}

void cSysWindowSystem::SetForegroundWindow(HWND hwnd) {
    sSysWindow* w = Find(hwnd);
    if (!w) return;
    foreground = hwnd;
    ApplyFocus(*w);
}

bool cSysWindowSystem::PeekMessage(sMessage& message) {
    if (queue.empty()) Pump();
    if (!queue.empty()) {
        message = queue.front();
        queue.pop_front();
        return true;
    }
    if (quitPosted) {
        quitPosted = false;
        message = {nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
        return true;
    }
    return false;
}

void cSysWindowSystem::WaitMessage(uint32_t timeoutMs) {
    if (!queue.empty() || quitPosted) return;
    WaitForEvent(timeoutMs);
}

LRESULT cSysWindowSystem::DispatchMessage(const sMessage& message) {
    return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

LRESULT cSysWindowSystem::SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    sSysWindow* w = Find(hwnd);
    if (!w || !w->procedure) return 0;
    return w->procedure(hwnd, message, wParam, lParam);
}

void cSysWindowSystem::PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    queue.push_back({hwnd, message, wParam, lParam});
}

void cSysWindowSystem::PostQuitMessage(int32_t exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

LRESULT cSysWindowSystem::DefWindowProc(HWND, uint32_t, WPARAM, LPARAM) {
    return 0;
}

int32_t cSysWindowSystem::ShowCursor(bool show) {
    const bool wasVisible = cursorCount >= 0;
    cursorCount += show ? 1 : -1;
    const bool visible = cursorCount >= 0;
    if (visible != wasVisible) ApplyCursorVisible(visible);
    return cursorCount;
}

namespace {

std::unique_ptr<cSysWindowSystem> g_system;

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

std::unique_ptr<cSysWindowSystem> CreateFromEnvironment() {
    if (IsSet("VARDECK_HEADLESS")) return std::make_unique<cNullWindowSystem>();
    // With no display SDL would fail; its offscreen driver still gives a real OpenGL context.
    if (!IsSet("SDL_VIDEODRIVER") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<cSdlWindowSystem> sdl = cSdlWindowSystem::Create();
    if (sdl) return sdl;
    std::fprintf(stderr, "vardeck: no video device, running headless\n");
    return std::make_unique<cNullWindowSystem>();
}

} // namespace

int32_t AnswerUnseenMessageBox(const char* text, const char* caption, uint32_t type) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
        return IDNO;
    case MB_RETRYCANCEL:
        // Nobody can retry: a retry loop must end.
        return IDCANCEL;
    default:
        return IDOK;
    }
}

cSysWindowSystem* GetWindowSystem() {
    if (!g_system) g_system = CreateFromEnvironment();
    return g_system.get();
}

void InstallWindowSystem(std::unique_ptr<cSysWindowSystem> system) {
    g_system = std::move(system);
}

void ShutdownWindowSystem() {
    g_system.reset();
}

} // namespace platform
