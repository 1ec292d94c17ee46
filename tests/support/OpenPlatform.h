#pragma once
// The gun tests' platform: one window in which its guns turn and fire, [-1, 1] horizontally and
// [-0.2, 0.8] vertically (radians). The caller's vehicle class takes it.
#include "units/classes/PlatformDef.h"

inline MPlatformDef* NewOpenPlatform() {
    auto* platform = new MPlatformDef();
    MFiringWindow window;
    window.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
    window.minHorz = -1.0f;
    window.maxHorz = 1.0f;
    window.minVert = -0.2f;
    window.maxVert = 0.8f;
    platform->AddWindow(window);
    return platform;
}
