#pragma once
// Minimal: creates the input device manager with no devices; it lacks the keyboard, mouse and
// controller discovery.
//
// The input devices' start-up, run by the application's Init.
class cDirectInputSystem {
public:
    // Creates the input device manager when none exists.
    static void Init();
};
