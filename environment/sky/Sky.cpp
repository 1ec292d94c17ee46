#include "environment/sky/Sky.h"

#include "environment/sky/CloudSystem.h"
#include "environment/sky/Skybox.h"
#include "scene/FogSettings.h"
#include "scene/Scene.h"

cSky::cSky(cScene* scene, const cString& skyboxName) {
    Vec3NormalizeTo(windDirection, cVector3{1.0f, 0.0f, 0.4f});
    windSpeed = 0.6f;
    SetRef(this->scene, scene);
    skybox = new cSkybox(scene, skyboxName);
    clouds = new cCloudSystem(this);
}

cSky::~cSky() {
    ReleaseRef(clouds);
    ReleaseRef(skybox);
    ReleaseRef(fog);
    ReleaseRef(scene);
}

void cSky::Update(cCamera* camera, float frameTime) {
    if (clouds) clouds->Update(camera, frameTime);
}

void cSky::SetSky(const cString& name) {
    ReleaseRef(skybox);
    skybox = new cSkybox(scene, name);
}

void cSky::SetFog(cFogSettings* value) {
    SetRef(fog, value);
}

const cString& cSky::SkyboxName() const {
    return skybox->GetName();
}
