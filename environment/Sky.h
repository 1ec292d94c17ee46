#pragma once
// Minimal: only the global sun direction; it lacks the sky itself, its scene node and its clouds.
//
// The sky of a scene. The sun direction it keeps is process-wide, since the lighting of scenes
// without world parameters (such as the map view's) follows it too.
#include "core/math/Vector3.h"

class cSky {
public:
    // The unit vector towards the sun.
    static inline cVector3 sunDirection{0.0f, 1.0f, 0.0f};
};
