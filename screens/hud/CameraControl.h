#pragma once
// Minimal: the view mode (normal or binoculars) and its toggles, the camera it keeps in its limits
// and the zoom step of the unit screens; it lacks the binocular overlay, the zoom's field of view
// and near distance, the look-around and the linked unit, which are not built.
//
// The camera-control screen (38) of the unit views: the player looks through the binoculars, in
// which the edge flashes of hits show.
#include "screens/Interface.h"
#include "screens/hud/EntityListener.h"

#include <cstdint>

class MObjectCamera;

class GICameraControl : public GInterface {
public:
    static constexpr int32_t GIID_CAMERACONTROL = 38;
    static constexpr int32_t kViewAction = 224;
    static constexpr int32_t kZoomAxis = 116;
    enum ViewMode : int32_t { kNormalView = 0, kBinocularView = 1 };

    // The zoom step's state besides the zoom and its target: the step ran since the view began
    // (active), the zoom has gone below 1, and it has come back to 1 after that.
    struct sZoomFlags {
        bool active = false;
        bool zoomedIn = false;
        bool zoomedOut = false;
    };
    // The zoom's full travel, from 1 to 1 / the maximum magnification, takes this many seconds.
    static constexpr float kZoomTravelTime = 0.5f;

    GICameraControl() : GInterface(GIID_CAMERACONTROL) {}

    void Update(float dt) override;

    // One frame of the view toggles: a press of the view key, or the zoom axis pushed beyond half
    // way (below -0.5 in the normal view, above 0.5 at zoom 1 in the binoculars).
    void StepViewMode(bool viewPressed, float zoomAxis);
    int32_t ViewMode() const { return viewMode; }
    bool IsBinocularView() const { return viewMode == kBinocularView; }
    void SetViewMode(int32_t mode) { viewMode = mode == kBinocularView ? kBinocularView : kNormalView; }
    // The zoom value (1: none).
    float Zoom() const { return zoom; }

    // The orbit camera of the unit screen that shows (none: no camera); held by a link.
    void TakeCamera(MObjectCamera* camera);
    void ReleaseCamera() { links.SetSubject(nullptr); }
    MObjectCamera* Camera() const;
    // The per-frame step of the unit screens: the camera's pitch and distance stay in its limits.
    void Step(float dt);

    // One frame of a zoom: a press of the view key sends the target to the other end (1 or
    // 1 / maxMagnification), the zoom axis moves it (below 0 in, above 0 out) and the zoom follows
    // the target over kZoomTravelTime for the whole travel; both stay between the two ends.
    static void StepZoom(float& zoom, float& target, float maxMagnification, float dt, bool togglePressed,
                         float zoomAxis, sZoomFlags& flags);

protected:
    void OnHide() override { viewMode = kNormalView; }

private:
    cEntityListener links;
    int32_t viewMode = kNormalView;
    float zoom = 1.0f;
};
