#pragma once
// Minimal: only whether the main and the second hint window are open; it lacks the hints, their
// texts and layout, and the return of the in-game screens and of the game when the main one closes.
//
// The hint panel (screen 52): a main window and a second, smaller one.
#include "screens/Interface.h"

class GIHintSystem : public GInterface {
public:
    GIHintSystem() : GInterface(GIID_HINTSYSTEM) {}
    ~GIHintSystem() override = default;

    // Closes the open window: the main one when it is open, else the second one.
    void HideHint() {
        if (mainOpen)
            mainOpen = false;
        else
            secondOpen = false;
    }

    bool mainOpen = false;
    bool secondOpen = false;
};
