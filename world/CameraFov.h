#pragma once
// The game camera's field of view as the views change it. Screens scale it by shares of their own
// (a hit shock, a periscope's magnification), each by the ratio of its new share to its old; the
// product of the shares is kept here. The binoculars' zoom sets it outright: the field of view of
// the globals' "FOVs" entry of the view times the zoom, with the shares kept in. When a zoom
// reaches the camera is the game's rule (a paused single game holds it back): the game installs it
// as the zoom host; without one a zoom is set at once.
#include "core/Singleton.h"

#include <cstdint>

class cCameraZoomHost {
public:
    virtual ~cCameraZoomHost() = default;
    // The view's zoom (1 none, smaller magnifies) over the "FOVs" entry fovIndex; the host decides
    // when the camera takes it (cCameraFov::SetZoom).
    virtual void SetCameraZoom(float zoom, int32_t fovIndex) = 0;

    // The host the game installed (null: none).
    static void Install(cCameraZoomHost* host);
    static cCameraZoomHost* Installed();
};

class cCameraFov : public cSingleton<cCameraFov> {
public:
    // The game camera's field of view and the product of the shares times ratio (nothing for a
    // ratio of 0 or below).
    void Scale(float ratio);
    float Shares() const { return shares; }
    // The game camera's field of view := the base field of view of the "FOVs" entry fovIndex (0
    // the base itself, 1 ships, 2 planes; the base for an entry that is missing) x zoom x the
    // shares. Nothing for a zoom of 0 or below, or without a camera.
    void SetZoom(float zoom, int32_t fovIndex) const;

private:
    float shares = 1.0f;
};

cCameraFov* GetCameraFov();

// A view's zoom through the installed host, else set at once.
void SetCameraZoom(float zoom, int32_t fovIndex);
