#include "units/CloudClass.h"

#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"
#include "units/Cloud.h"
#include "world/GameWorld.h"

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
    cSky* sky = g_World ? g_World->sky.Get() : nullptr;
    cCloudSystem* clouds = sky ? sky->GetClouds() : nullptr;
    if (clouds) cloudModel = clouds->CreateCloud(MeshName(), texture, particleMultiplier);
}

cCloudModel* MCloudClass::CloudModel() {
    if (cloudType != 0) return nullptr;
    cSky* sky = g_World ? g_World->sky.Get() : nullptr;
    cCloudSystem* clouds = sky ? sky->GetClouds() : nullptr;
    if (!clouds) return nullptr;
    // The system owns its models: the pointer is only trusted while it is on the system's list.
    for (const cRefPtr<cCloudModel>& model : clouds->Models())
        if (model.Get() == cloudModel) return cloudModel;
    cloudModel = clouds->CreateCloud(MeshName(), texture, particleMultiplier);
    return cloudModel;
}

SEntity* MCloudClass::CreateEntity() {
    auto* cloud = new SCloud(this);
    cloud->QueueForInit();
    return cloud;
}
