#include "units/CloudClass.h"

#include "app/Game.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "script/ScriptValue.h"
#include "units/Cloud.h"
#include "world/SceneGeometryFactory.h"
#include "world/resource/SceneGeometryResource.h"

MCloudClass::~MCloudClass() {
    ReleaseRef(model);
}

void MCloudClass::Load(const cScriptValue& entry) {
    cloudType = entry.Field("CloudType").ToIntOr(0);
    LoadMesh(entry);
    if (cloudType != 0) {
        ReleaseRef(model);
        model = ToResource(MeshName());
        return;
    }
    entry.Field("Texture").ToStringOr(texture, "");
    particleMultiplier = entry.Field("ParticleMultiplier").ToFloatOr(1.0f);
    cSky* sky = g_Game ? g_Game->sky.Get() : nullptr;
    cCloudSystem* clouds = sky ? sky->GetClouds() : nullptr;
    if (clouds) cloudModel = clouds->CreateCloud(MeshName(), texture, particleMultiplier);
}

SEntity* MCloudClass::CreateEntity() {
    auto* cloud = new SCloud(this);
    cloud->QueueForInit();
    return cloud;
}
