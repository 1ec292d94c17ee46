#pragma once
// Minimal: the screen and its place on the idle camera's layer; it lacks the camera that flies
// between the scene's idle-camera positions (nothing loads them yet).
//
// The idle-camera screen: what a player of a session without a unit sees, with the command
// handler and the target information.
#include "screens/Interface.h"

#include <cstdint>

class GIIdleCamera : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_IDLECAMERA = 44;

    GIIdleCamera() : GInterface(GIID_IDLECAMERA) {}
};
