#pragma once
// What the window needs of the program above it: the application object hands itself to
// cWin32Window::Create as this interface. The window calls the per-frame method whenever no
// message waits, and the hooks on focus changes, for the online overlay and in the cursor step;
// each hook reaches the subsystem that owns the service (renderer, sound, movies, GUI, input,
// post-processing, online service) when that service exists. The defaults do nothing, as when the
// service is absent.
#include "platform/window/WindowMessages.h"

#include <cstdint>

// The renderer's device creation arguments, as the window passes them.
struct sRenderDeviceParams {
    platform::HWND hwnd = nullptr;
    bool fullScreen = false;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t backBufferFormat = 0;
    uint32_t backBufferCount = 0;
    uint32_t multisampleType = 0;
    uint32_t depthStencilFormat = 0;
    bool vsync = false;
    uint32_t refreshRate = 0;
};

class cWindowClient {
public:
    virtual ~cWindowClient() = default;

    // The application's per-frame method.
    virtual void Frame() = 0;

    // Renderer: creates its device on the new window; runs its focus hook on activation.
    virtual void CreateRenderDevice(const sRenderDeviceParams& params) {}
    virtual void RendererFocusHook() {}
    // Post-processing pipeline's focus hook (full screen, when the pipeline exists).
    virtual void PostProcessFocusHook() {}
    // Sound system: pause and resume all sound.
    virtual void PauseAllSound() {}
    virtual void ResumeAllSound() {}
    // Movie player: focus lost (true) or regained (false).
    virtual void MovieFocusNotice(bool lost) {}
    // Game: the window lost (true) or regained (false) the focus.
    virtual void GameFocusNotice(bool lost) {}
    // GUI manager: pause (true) or resume (false) its movie elements.
    virtual void PauseGuiMovies(bool paused) {}

    // Online service: true when its overlay takes the message.
    virtual bool OverlayPreTranslate(const platform::sMessage& message) { return false; }
    virtual bool HasOnlineSystemManager() const { return false; }
    virtual bool IsOverlayOpen() const { return false; }
    virtual void UpdateOnlineSystemManager() {}

    // Input: whether the input device manager and its first mouse (group 1, slot 0) exist.
    virtual bool HasInputDeviceManager() const { return false; }
    virtual bool HasMouseDevice() const { return false; }
    // DirectInput cooperative-level flags for the first mouse.
    virtual void SetMouseCooperativeLevel(uint32_t flags) {}
    virtual void UpdateInputDevices(float timeStep) {}
    // Takes the first mouse out of group 1, empties the group's slots, refreshes the manager,
    // assigns slot 0 again and re-points the input manager's group-1 bindings.
    virtual void ReattachMouse() {}
};
