#pragma once
// The sky of a loaded scene: the skybox around the camera, the cloud system, the wind that drifts
// the clouds and the scene's fog settings. The sun direction it keeps is process-wide, since the
// lighting of scenes without world parameters (such as the map view's) follows it too.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/EntityHandle.h"

class cCamera;
class cCloudSystem;
class cFogSettings;
class cScene;
class cSkybox;

class cSky : public SEntityHandle {
public:
    // Wind (1, 0, 0.4) normalised at 0.6; builds the skybox of the name, then the cloud system.
    cSky(cScene* scene, const cString& skybox);
    ~cSky() override;

    // Advances the clouds; once per in-game frame, after the rain.
    void Update(cCamera* camera, float frameTime);

    // Replaces the skybox by the named one, the name taken as given: the new one has luminance 0
    // and the model's own orientation.
    void SetSky(const cString& name);
    void SetFog(cFogSettings* fog);

    cCloudSystem* GetClouds() const { return clouds; }
    cSkybox* GetSkybox() const { return skybox; }
    cScene* GetScene() const { return scene; }
    cFogSettings* GetFog() const { return fog; }
    const cVector3& GetWindDirection() const { return windDirection; }
    float GetWindSpeed() const { return windSpeed; }
    const cString& SkyboxName() const;

    // The unit vector towards the sun.
    static inline cVector3 sunDirection{0.0f, 1.0f, 0.0f};

private:
    cScene* scene = nullptr;
    cFogSettings* fog = nullptr;
    cSkybox* skybox = nullptr;
    cVector3 windDirection;
    float windSpeed = 0.6f;
    cCloudSystem* clouds = nullptr;
};
