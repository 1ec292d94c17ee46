#pragma once
// The abstract top-level window: its size and aspect as the renderer, GUI, HUD and cameras read
// them, and the operations every window offers. One window exists per process, reached through
// Instance (the global window pointer).
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/window/WindowClient.h"

#include <cstdint>

class cWindowBase : public cRegisteredSingleton<cWindowBase> {
public:
    cWindowBase() = default;
    ~cWindowBase() override = default;

    // Opens the window; frameTarget is the application, whose Frame the window calls and whose
    // hooks reach the other subsystems.
    virtual void Create(const cString& title, bool fullScreen, bool vsync, int32_t x, int32_t y, int32_t width,
                        int32_t height, uint32_t multisampleType, cWindowClient* frameTarget) = 0;
    virtual void Quit() = 0;
    virtual void SetMode(bool fullScreen, int32_t width, int32_t height) = 0;
    virtual void Frame() = 0;
    virtual void Run() = 0;

    const cString& Title() const { return title; }
    bool IsFullScreen() const { return fullScreen; }
    bool IsWideScreen() const { return wideScreen; }
    float Aspect() const { return aspect; }
    bool Is1280x720() const { return is1280x720; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    // Raised when the desktop's mouse settings change; the mouse device reads and clears it.
    bool mouseSettingsChanged = false;

protected:
    // Sets the size and derives the aspect flags: aspect is the desktop's in full screen, else
    // width / height; wide above 4:3 (exactly 4:3 is not); is1280x720 follows the size alone.
    void ApplySize(bool fullScreen, int32_t width, int32_t height, float desktopAspect);

    cString title; // also the window class name
    bool fullScreen = false;
    bool wideScreen = false;
    float aspect = 640.0f / 480.0f;
    bool is1280x720 = false;
    int32_t width = 640;
    int32_t height = 480;
};
