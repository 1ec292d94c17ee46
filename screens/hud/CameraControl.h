#pragma once
// Minimal: the binoculars (the view key and the zoom axis, the zoom up to four times with the
// field of view and the near distance that follow it, the overlay "GUI_binoculars"), the camera it
// keeps in its limits and the zoom step of the unit screens; it lacks the look-around, the
// recentring and the linked unit, which are not built.
//
// The camera-control screen (38) of the unit views: the player looks through the binoculars, in
// which the edge flashes of hits show.
#include "screens/Interface.h"
#include "screens/hud/EntityListener.h"
#include "screens/hud/FovScale.h"

#include <cstdint>
#include <vector>

class cGuiLayer;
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
    // The binoculars magnify up to four times: 0.25 is the zoom's resting value at full zoom.
    static constexpr float kMaxMagnification = 4.0f;
    static constexpr float kFullZoom = 1.0f / kMaxMagnification;
    // The near distance of the view while the binoculars are up.
    static constexpr float kZoomNearDistance = 1.5f;

    GICameraControl() : GInterface(GIID_CAMERACONTROL) {}
    ~GICameraControl() override;

    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;

    int32_t ViewMode() const { return zoomMode; }
    bool IsBinocularView() const { return zoomMode == kBinocularView; }
    // Puts the binoculars up (zoom 1) or down (zoom 1 again), as the view key would at rest.
    void SetViewMode(int32_t mode);
    // The zoom value (1: none; smaller values magnify) and the value it is moving to.
    float Zoom() const { return zoom; }
    float ZoomTarget() const { return zoomTarget; }
    // Set in the frame in which the binoculars went up or down.
    bool ZoomJustOn() const { return zoomJustOn; }
    bool ZoomJustOff() const { return zoomJustOff; }

    // The zoom input of one frame, while the screen is shown: in the normal view a press of the
    // view key, or the zoom axis below -0.5, puts the binoculars up, and a press also starts the
    // zoom in to four times; in the binoculars a press at a resting zoom (1 or four times), or the
    // axis above 0.5 at zoom 1, puts them down, and otherwise the zoom step follows the key (which
    // turns the zoom back on its way) and the axis.
    void HandleZoomInput(float dt);
    void StepZoomInput(bool viewPressed, float zoomAxis, float dt);
    // The binoculars up at rest (zoom 1) or down from a resting zoom (1 or full zoom); at any
    // other zoom nothing changes but the field of view applied again.
    void ToggleZoom();
    // The view's field of view follows the zoom.
    void ApplyZoom();
    // The binoculars down and the zoom back to 1, whatever the zoom was.
    void ResetZoom();

    // The orbit camera of the unit screen that shows (none: no camera); held by a link.
    void TakeCamera(MObjectCamera* camera);
    void ReleaseCamera() { links.SetSubject(nullptr); }
    MObjectCamera* Camera() const;
    // The per-frame step of the unit screens: the zoom input, then the camera's pitch and distance
    // stay in its limits.
    void Step(float dt);

    // One frame of a zoom: a press of the view key sends the target to the other end (1 or
    // 1 / maxMagnification), the zoom axis moves it (below 0 in, above 0 out) and the zoom follows
    // the target over kZoomTravelTime for the whole travel; both stay between the two ends.
    static void StepZoom(float& zoom, float& target, float maxMagnification, float dt, bool togglePressed,
                         float zoomAxis, sZoomFlags& flags);

protected:
    void OnHide() override { ResetZoom(); }

private:
    void ShowOverlay(bool on);

    cEntityListener links;
    cGuiLayer* overlay = nullptr;
    cFovScale fovScale;
    int32_t zoomMode = kNormalView;
    float zoom = 1.0f;
    float zoomTarget = 1.0f;
    sZoomFlags zoomFlags;
    bool zoomJustOn = false;
    bool zoomJustOff = false;
    // The camera's near distance from before the binoculars went up (0: none stored).
    float storedNearDistance = 0.0f;
    // A unit screen ran the camera step since the last screen pass.
    bool stepped = false;
};
