#pragma once
// What the effect elements need of the running world beyond cEnvironmentHost: the sea, whose
// floating scene holds the water trails and whose surface the splashes ring, and the camera
// entity that explosions jolt and whose distance scales the rumbles. The world registers it while
// it exists (the environment never names the world's classes).
#include "core/math/Vector3.h"

class cOceanSurface;

class cEffectWorld {
public:
    virtual ~cEffectWorld() = default;
    // The world's sea, or null without one.
    virtual cOceanSurface* Ocean() const = 0;
    // Where the active camera entity stands; false without one.
    virtual bool CameraPosition(cVector3& out) const = 0;
    // Adds to the camera entity's shake, kept within its shake range.
    virtual void AddCameraShake(float value) = 0;

    // The registered world, or null.
    static cEffectWorld* Current();
    static void SetCurrent(cEffectWorld* world);
};
