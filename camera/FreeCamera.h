#pragma once
// Minimal: only the start frame a scene's "FreeCamPos" gives; the free camera itself (its motion
// and input) is not built.
//
// The free-flying camera of the debug and spectator views.
#include "core/math/Matrix4.h"

class FreeCamera {
public:
    // Where the free camera starts in the scene being loaded.
    static void SetStartFrame(const cMatrix4& frame);
    static const cMatrix4& StartFrame();
};
