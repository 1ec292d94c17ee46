#pragma once
// Lights a scene from the lighting block of its world parameters: the ambient colours go to the
// light set, the sun's colours, intensities and direction to the directional light.
#include "core/math/Vector3.h"

class cLight;
class cLightSet;
class WorldParams;

// The unit vector of a pitch above the horizon and a heading around the vertical axis.
cVector3 Vec3FromPitchHeading(float pitch, float heading);
// Without world parameters the scene gets fixed grey ambients, a white sun along the global sun
// direction and keeps the sun's intensities.
void ApplyWorldLights(cLightSet& lightSet, cLight& sun, const WorldParams* params);
