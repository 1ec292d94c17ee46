#pragma once
// Minimal: the start frame a scene's "FreeCamPos" gives and the frame a script places the camera
// at; the free camera's motion and input are not built.
//
// The free-flying camera of the debug and spectator views.
#include "core/math/Matrix4.h"

class FreeCamera {
public:
    // Where the free camera starts in the scene being loaded (its "FreeCamPos").
    static void SetStartFrame(const cMatrix4& frame);
    static const cMatrix4& StartFrame();
    static bool HasStartFrame();
    // The scene has ended: the next one starts without a start frame until its file gives one.
    static void ClearStartFrame();

    // Puts the camera at the position, looking along the rotation's axes.
    void Place(const cMatrix4& frame) { this->frame = frame; }
    // The camera's world frame (rows: right, up, forward, position).
    const cMatrix4& Frame() const { return frame; }

private:
    cMatrix4 frame;
};
