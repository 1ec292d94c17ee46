#pragma once
// The game's rule for the views' zoom (the game's SetCameraZoom): it records the "FOVs" entry of
// the last request and sets the camera's field of view from it and the zoom. While a single game
// is paused the view keeps its field of view, unless the hint panel shows (a tutorial's hint may
// pause the game over the zoom); the last request held back takes effect when the pause ends. A
// session never pauses its world, so there the zoom is set at once.
#include "world/CameraFov.h"

class cGameCameraZoom : public cCameraZoomHost {
public:
    void SetCameraZoom(float zoom, int32_t fovIndex) override;
    // The game runs again: a zoom held back reaches the camera.
    void OnPauseEnded();
    int32_t FovIndex() const { return fovIndex; }
    bool IsHeld() const { return held; }

private:
    int32_t fovIndex = 1;
    float heldZoom = 1.0f;
    bool held = false;
};

// The game's rule, installed as the zoom host when the game object is made.
cGameCameraZoom& GetGameCameraZoom();
