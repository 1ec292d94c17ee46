#pragma once
// Minimal: the view mode (normal or binoculars) and its toggles; it lacks the binocular overlay,
// the zoom with its field of view and near distance, the look-around and the linked unit, which
// are not built.
//
// The camera-control screen (38) of the unit views: the player looks through the binoculars, in
// which the edge flashes of hits show.
#include "screens/Interface.h"

#include <cstdint>

class GICameraControl : public GInterface {
public:
    static constexpr int32_t GIID_CAMERACONTROL = 38;
    static constexpr int32_t kViewAction = 224;
    static constexpr int32_t kZoomAxis = 116;
    enum ViewMode : int32_t { kNormalView = 0, kBinocularView = 1 };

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

protected:
    void OnHide() override { viewMode = kNormalView; }

private:
    int32_t viewMode = kNormalView;
    float zoom = 1.0f;
};
