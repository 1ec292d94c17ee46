#pragma once
// Minimal: the global sun direction and the name of the skybox; it lacks the skybox model and its
// textures, its scene node, the wind and the clouds.
//
// The sky of a scene. The sun direction it keeps is process-wide, since the lighting of scenes
// without world parameters (such as the map view's) follows it too.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "world/entity/EntityHandle.h"

class cSky : public SEntityHandle {
public:
    explicit cSky(const cString& skybox) : skybox(skybox) {}

    // Releases the current skybox and makes the named one, the name taken as given.
    void SetSky(const cString& name) { skybox = name; }
    const cString& SkyboxName() const { return skybox; }

    // The unit vector towards the sun.
    static inline cVector3 sunDirection{0.0f, 1.0f, 0.0f};

private:
    cString skybox;
};
