#pragma once
// Minimal: only whether the main and the second hint window are open, the display time left and
// the end of a timed hint (the windows close and the hint system's active hint is cleared); it
// lacks the hints, their texts and layout, and the return of the in-game screens and of the game
// when the main one closes.
//
// The hint panel (screen 52): a main window and a second, smaller one.
#include "screens/Interface.h"

#include <algorithm>
#include <cstdint>

class GIHintSystem : public GInterface {
public:
    GIHintSystem() : GInterface(GIID_HINTSYSTEM) {}
    ~GIHintSystem() override = default;

    // Opens the main window for a critical hint, else the second one, for the display time.
    void ShowHintPanel(bool critical, float displayTime) {
        (critical ? mainOpen : secondOpen) = true;
        timeLeft = std::max(displayTime, 0.0f);
        staysOpen = timeLeft == 0.0f;
    }
    // Closes the open window: the main one when it is open, else the second one.
    void HideHint() {
        if (mainOpen)
            mainOpen = false;
        else
            secondOpen = false;
        if (!mainOpen && !secondOpen) timeLeft = 0.0f;
    }
    // The display time runs down by the frame time while a window is open; at its end the
    // windows close and the hint is no longer the active one.
    void Update(float frameTime) override;
    // The display time left in whole seconds.
    int32_t GetRemainingTime() const { return static_cast<int32_t>(timeLeft); }

    bool mainOpen = false;
    bool secondOpen = false;
    float timeLeft = 0.0f;
    // A hint without a display time stays until it is hidden.
    bool staysOpen = false;
};
