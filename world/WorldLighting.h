#pragma once
// Lights a scene from the lighting block of its world parameters: the ambient colours go to the
// light set's ambient light, the sun's colours, intensities and direction to the directional light.
#include "core/math/Vector3.h"

class cDirectionalLight;
class cLightSet;
class cScene;
class WorldParams;

// The unit vector of a pitch above the horizon and a heading around the vertical axis.
cVector3 Vec3FromPitchHeading(float pitch, float heading);
// Without world parameters the scene gets fixed grey ambients, a white sun along the global sun
// direction and keeps the sun's intensities.
void ApplyWorldLights(cLightSet& lightSet, cDirectionalLight& sun, const WorldParams* params);
// The game object's lighting of a scene: the scene's "AllLights" set (made and installed when the
// scene has none) with a new ambient light, and the sun "TestDirectionalLight" at the identity,
// filled from the parameters and added to the set. The sun is a new reference for the caller.
cDirectionalLight* SetUpWorldLights(cScene& scene, const WorldParams* params);
