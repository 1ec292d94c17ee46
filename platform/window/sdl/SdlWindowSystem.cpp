#include "platform/window/sdl/SdlWindowSystem.h"

#include "platform/window/Windows1252.h"
#include "platform/window/sdl/SdlKeyMap.h"

#include <thread>

namespace platform {

namespace {

class cSdlGlContext : public cSysGlContext {
public:
    cSdlGlContext(SDL_Window* window, SDL_GLContext context)
        : window(window), context(context), owner(std::this_thread::get_id()) {}
    ~cSdlGlContext() override { SDL_GL_DeleteContext(context); }

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(window, context) == 0; }
    void ReleaseCurrent() override {
        SDL_GL_MakeCurrent(window, nullptr);
        // SDL keeps the current context in thread-local storage that it frees only for its own
        // threads; a thread of ours that borrowed the context (the model loader) would leave it
        // behind when it ends. Released, that storage holds nothing worth keeping.
        if (std::this_thread::get_id() != owner) SDL_TLSCleanup();
    }
    void SwapBuffers() override { SDL_GL_SwapWindow(window); }
    void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
    void GetDrawableSize(int32_t& width, int32_t& height) override { SDL_GL_GetDrawableSize(window, &width, &height); }

private:
    SDL_Window* window;
    SDL_GLContext context;
    std::thread::id owner;
};

SDL_Window* Native(const sSysWindow& window) {
    return static_cast<SDL_Window*>(window.native);
}

int32_t Width(const sRect& r) {
    return r.right - r.left;
}
int32_t Height(const sRect& r) {
    return r.bottom - r.top;
}

} // namespace

std::unique_ptr<cSdlWindowSystem> cSdlWindowSystem::Create() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window itself switches the screen saver off while it exists.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    return std::unique_ptr<cSdlWindowSystem>(new cSdlWindowSystem());
}

cSdlWindowSystem::~cSdlWindowSystem() {
    while (!Windows().empty())
        DestroyWindow(Windows().back().get());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* cSdlWindowSystem::DriverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

sRect cSdlWindowSystem::GetDesktopRect() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {0, 0, 0, 0};
    return {0, 0, mode.w, mode.h};
}

std::vector<sDisplayMode> cSdlWindowSystem::GetDisplayModes() {
    std::vector<sDisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back({mode.w, mode.h});
    }
    return modes;
}

void cSdlWindowSystem::SetScreenSaverActive(bool active) {
    if (active)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool cSdlWindowSystem::IsScreenSaverActive() const {
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

bool cSdlWindowSystem::MakeNativeWindow(sSysWindow& window, int32_t samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (window.style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
    if (window.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (window.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const sRect& r = window.rect;
    SDL_Window* native =
        SDL_CreateWindow(window.title.c_str(), r.left, r.top, Width(r), Height(r), flags | SDL_WINDOW_OPENGL);
    // Drivers without OpenGL (SDL's dummy driver) still give a window, without a drawing context.
    if (!native) native = SDL_CreateWindow(window.title.c_str(), r.left, r.top, Width(r), Height(r), flags);
    if (!native) return false;
    window.native = native;
    if (window.minWidth > 0 || window.minHeight > 0)
        SDL_SetWindowMinimumSize(native, window.minWidth, window.minHeight);
    return true;
}

bool cSdlWindowSystem::CreateNative(sSysWindow& window) {
    return MakeNativeWindow(window, 0);
}

void cSdlWindowSystem::DestroyNative(sSysWindow& window) {
    if (window.native) SDL_DestroyWindow(Native(window));
    window.native = nullptr;
}

void cSdlWindowSystem::ApplyStyle(sSysWindow& window) {
    SDL_SetWindowBordered(Native(window), (window.style & WS_POPUP) ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(Native(window), (window.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(Native(window), window.topmost ? SDL_TRUE : SDL_FALSE);
}

void cSdlWindowSystem::ApplyPlacement(sSysWindow& window) {
    SDL_SetWindowPosition(Native(window), window.rect.left, window.rect.top);
    SDL_SetWindowSize(Native(window), Width(window.rect), Height(window.rect));
    SDL_SetWindowAlwaysOnTop(Native(window), window.topmost ? SDL_TRUE : SDL_FALSE);
}

void cSdlWindowSystem::ApplyVisible(sSysWindow& window) {
    if (window.visible)
        SDL_ShowWindow(Native(window));
    else
        SDL_HideWindow(Native(window));
}

void cSdlWindowSystem::ApplyFocus(sSysWindow& window) {
    SDL_RaiseWindow(Native(window));
}

void cSdlWindowSystem::ApplyCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void cSdlWindowSystem::ApplyMinimumSize(sSysWindow& window, int32_t width, int32_t height) {
    SDL_SetWindowMinimumSize(Native(window), width, height);
}

std::unique_ptr<cSysGlContext> cSdlWindowSystem::CreateGlContext(HWND hwnd, const sGlContextSettings& settings) {
    sSysWindow* window = Find(hwnd);
    if (!window) return nullptr;
    if (!(SDL_GetWindowFlags(Native(*window)) & SDL_WINDOW_OPENGL)) return nullptr;
    // The sample count belongs to the window's pixel format, fixed when the window is made: a
    // window that must sample more is made again in the same place (nothing refers to the SDL
    // window yet). When the driver refuses, the window keeps drawing without multisampling.
    if (settings.samples > 0) {
        SDL_Window* old = Native(*window);
        const uint32_t shown = SDL_GetWindowFlags(old) & SDL_WINDOW_SHOWN;
        if (MakeNativeWindow(*window, settings.samples) && (SDL_GetWindowFlags(Native(*window)) & SDL_WINDOW_OPENGL)) {
            SDL_DestroyWindow(old);
            if (shown) SDL_ShowWindow(Native(*window));
        } else {
            if (window->native != old) SDL_DestroyWindow(Native(*window));
            window->native = old;
        }
    }
    SDL_GLContext context = SDL_GL_CreateContext(Native(*window));
    if (!context) return nullptr;
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return std::make_unique<cSdlGlContext>(Native(*window), context);
}

int32_t cSdlWindowSystem::MessageBox(HWND owner, const char* text, const char* caption, uint32_t type) {
    const bool question = (type & MB_TYPEMASK) == MB_YESNO;
    const bool retry = (type & MB_TYPEMASK) == MB_RETRYCANCEL;
    const uint32_t icon = type & MB_ICONMASK;
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
    const SDL_MessageBoxButtonData yesNoButtons[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
                                                     {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"}};
    const SDL_MessageBoxButtonData retryButtons[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"},
                                                     {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDRETRY, "Retry"}};
    SDL_MessageBoxData box{};
    box.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                         : SDL_MESSAGEBOX_INFORMATION;
    box.window = GetSdlWindow(owner);
    box.title = caption ? caption : "";
    box.message = text ? text : "";
    box.numbuttons = question || retry ? 2 : 1;
    box.buttons = question ? yesNoButtons : retry ? retryButtons : okButton;
    int button = 0;
    // Where SDL cannot show a box (no display), the text goes to stderr.
    if (SDL_ShowMessageBox(&box, &button) < 0 || button < 0) return AnswerUnseenMessageBox(text, caption, type);
    return button;
}

SDL_Window* cSdlWindowSystem::GetSdlWindow(HWND hwnd) const {
    sSysWindow* window = Find(hwnd);
    return window ? Native(*window) : nullptr;
}

HWND cSdlWindowSystem::FindByWindowId(uint32_t windowId) const {
    SDL_Window* native = SDL_GetWindowFromID(windowId);
    for (const auto& w : Windows())
        if (native && w->native == native) return w.get();
    return FirstWindow();
}

HWND cSdlWindowSystem::FirstWindow() const {
    return Windows().empty() ? nullptr : Windows().front().get();
}

void cSdlWindowSystem::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event);
}

void cSdlWindowSystem::WaitForEvent(uint32_t timeoutMs) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs))) TranslateEvent(event);
}

void cSdlWindowSystem::TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        if (HWND hwnd = FirstWindow()) PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT: {
        HWND hwnd = FindByWindowId(event.window.windowID);
        if (!hwnd) break;
        sSysWindow* window = Find(hwnd);
        const sRect& r = window->rect;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            PostMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            PostMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            PostMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            PostMessage(hwnd, WM_PAINT, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            PostMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            PostMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(Width(r), Height(r)));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            PostMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(Width(r), Height(r)));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window->rect.right = r.left + event.window.data1;
            window->rect.bottom = r.top + event.window.data2;
            PostMessage(hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(event.window.data1, event.window.data2));
            break;
        case SDL_WINDOWEVENT_MOVED: {
            const int32_t width = Width(r), height = Height(r);
            window->rect = {event.window.data1, event.window.data2, event.window.data1 + width,
                            event.window.data2 + height};
            PostMessage(hwnd, WM_MOVE, 0, MakeLParam(event.window.data1, event.window.data2));
            break;
        }
        default:
            break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (HWND hwnd = FindByWindowId(event.key.windowID)) TranslateKey(hwnd, event.key);
        break;
    case SDL_TEXTINPUT:
        if (HWND hwnd = FindByWindowId(event.text.windowID))
            for (char c : Utf8ToWindows1252(event.text.text))
                PostMessage(hwnd, WM_CHAR, static_cast<uint8_t>(c), 1);
        break;
    default:
        break;
    }
}

void cSdlWindowSystem::TranslateKey(HWND hwnd, const SDL_KeyboardEvent& key) {
    const uint32_t vk = SdlKeyToVirtualKey(key.keysym.sym, key.keysym.scancode);
    if (vk == 0) return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    // lParam as Windows fills it: repeat count 1, bit 29 with Alt, bit 30 when the key was down
    // before, bit 31 on release.
    uint32_t flags = 1;
    if (alt) flags |= 1u << 29;
    if (!down || key.repeat) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;
    const auto lParam = static_cast<LPARAM>(flags);
    const uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    PostMessage(hwnd, message, vk, lParam);
    if (!down) return;
    const int32_t character = SdlKeyToControlCharacter(key.keysym.sym, key.keysym.mod);
    if (character >= 0) PostMessage(hwnd, WM_CHAR, static_cast<WPARAM>(character), lParam);
}

} // namespace platform
