#pragma once
// The program's one top-level window and the place where every frame enters the program: it
// opens the window (full screen or windowed), hands it to the renderer, runs the message loop and
// calls the application's Frame whenever no message waits, keeps the cursor and mouse in step
// with focus and the online overlay, and keeps the screen saver off while it exists.
//
// The loop handles one message per pass and runs a frame only when none waits and frames are
// enabled (Create and the end of a move or resize enable them; the start of a move or resize and
// Quit disable them). Losing focus or minimising does not stop frames. Run returns after the pass
// in which quitRequested is found set: the application sets it, and so does SIGINT or SIGTERM.
// The close button only raises closeRequested, which the game turns into a quit or a question.
#include "core/window/WindowBase.h"
#include "platform/window/SysWindowSystem.h"

#include <deque>

class cWin32Window : public cWindowBase {
public:
    // A character (isKey false) or one of the editing keys (isKey true) typed while text input is on.
    struct sTextEvent {
        uint8_t code = 0;
        bool isKey = false;
    };

    // The window is made on the process's window system (platform::GetWindowSystem).
    cWin32Window();
    ~cWin32Window() override;

    // The window singleton as this class, or null.
    static cWin32Window* Get() { return static_cast<cWin32Window*>(Instance()); }

    void Create(const cString& title, bool fullScreen, bool vsync, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t multisampleType, cWindowClient* frameTarget) override;
    // Restores the saved power scheme, stops frames and posts the quit message. It neither sets
    // quitRequested nor destroys the window.
    void Quit() override;
    void SetMode(bool fullScreen, int32_t width, int32_t height) override;
    // One application frame, then the cursor step.
    void Frame() override;
    void Run() override;
    // Handles every waiting message, then runs the cursor step with polling; runs no frame.
    void PumpMessages();

    platform::LRESULT WndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    static constexpr uint32_t GetStyle() { return platform::WS_CAPTION | platform::WS_THICKFRAME; }

    platform::HWND GetHwnd() const { return hwnd; }

    // Removes the oldest text event; false when there is none.
    bool PopTextEvent(uint8_t& code, bool& isKey);
    size_t TextEventCount() const { return textEvents.size(); }

    // The cursor step: shows the system cursor while the window lacks focus or the online overlay
    // is open, and re-attaches the mouse when the overlay closes. With poll set it also runs the
    // online service's update and the input update, as no game frame runs then.
    void UpdateCursor(bool poll);

    bool IsShown() const { return shown; }
    bool IsFocused() const { return focused; }
    bool AreFramesEnabled() const { return framesEnabled; }
    bool HasLoopEnded() const { return loopEnded; }
    int32_t PowerSchemeId() const { return powerSchemeId; }
    bool IsCursorShown() const { return cursorShown; }

    // Switches text input and empties the queue of text events.
    void SetTextInputMode(bool on) {
        textInputEnabled = on;
        textEvents.clear();
    }
    // Set and cleared by the text entry (SetTextInputMode).
    bool textInputEnabled = false;
    // Ctrl+V typed while text input is on; the text entry reads and clears it.
    bool pasteRequested = false;
    // Set by the close button; the game object reads and clears it.
    bool closeRequested = false;
    // The loop ends after the pass in which it is found set.
    bool quitRequested = false;

private:
    platform::LRESULT HandleMessage(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam,
                                    platform::LPARAM lParam);
    void DispatchOrOffer(const platform::sMessage& message);
    void ReattachMouse();

    platform::cSysWindowSystem* system;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    platform::HWND hwnd = nullptr;
    float desktopAspect = 0.0f;
    bool shown = false;
    bool focused = false;
    bool framesEnabled = false;
    bool loopEnded = false;
    cWindowClient* frameTarget = nullptr;
    int32_t powerSchemeId = -1;
    platform::sPowerPolicy savedPowerPolicy;
    platform::sPowerPolicy activePowerPolicy;
    std::deque<sTextEvent> textEvents;
    // Cursor step.
    bool cursorShown = false;
    bool pendingReattach = false;
    bool overlayWasOpen = false;
};
