#pragma once
// Minimal: keeps its on/off switch; it lacks bushes, trees and underwater plants.
//
// The foliage manager, created by the application's Init and switched on or off by the option
// "Foliage".
#include "core/RegisteredSingleton.h"

class cCamera;

class cFoliageManager : public cRegisteredSingleton<cFoliageManager> {
public:
    cFoliageManager() = default;
    ~cFoliageManager() override = default;

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    // Readies the foliage for a shadow pass through the camera; there is no foliage to ready yet.
    void Render(cCamera*) {}

private:
    bool enabled = true;
};
