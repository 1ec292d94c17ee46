#pragma once
// Minimal: the screen and its place on the unit views' layer; it lacks the markers it draws over
// the units in view (their layout and the recon and objective rules that choose their look).
//
// The scene-view screen: shown with every unit interface and the bomb view, over the 3-D scene.
#include "screens/Interface.h"

#include <cstdint>

class GISceneView : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_SCENEVIEW = 66;

    GISceneView() : GInterface(GIID_SCENEVIEW) {}
};
