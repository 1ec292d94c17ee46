#pragma once
// Minimal: only the screen's place and visibility; it lacks the frame counter readout.
//
// The FPS display (screen 87), updated every frame.
#include "screens/Interface.h"

class GIFpsDisplay : public GInterface {
public:
    GIFpsDisplay() : GInterface(GIID_FPSDISPLAY) {}
    ~GIFpsDisplay() override = default;
};
