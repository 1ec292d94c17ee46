#include "environment/DynamicLight.h"

#include "core/LockGuard.h"
#include "environment/EffectLock.h"
#include "environment/EffectRegistry.h"
#include "scene/Scene.h"
#include "scene/lights/LightSet.h"
#include "scene/lights/PointLight.h"

#include <vector>

cDynamicLight::cDynamicLight(const cString& name) {
    light = new cPointLight(name);
    GetEffectRegistry()->AddLight(this);
}

cDynamicLight::~cDynamicLight() {
    Remove();
    if (cEffectRegistry* registry = cEffectRegistry::Instance()) registry->RemoveLight(this);
}

void cDynamicLight::JoinScene(cScene* scene) {
    if (!light || !scene || light->GetScene()) return;
    // Lights change in a scene under the effect lock.
    cLockGuard guard(GetEffectLock()->Lock());
    // The scene's tree keeps a reference of its own.
    light->AddRef();
    light->SetScene(scene);
    if (cLightSet* set = scene->GetLightSet()) light->AddToLightSet(set, false);
}

void cDynamicLight::CollectAffectedNodes(cScene* scene) {
    if (!light || !scene) return;
    cLockGuard guard(GetEffectLock()->Lock());
    light->CollectAffectedNodes(scene);
}

void cDynamicLight::Remove() {
    if (!light) return;
    {
        cLockGuard guard(GetEffectLock()->Lock());
        light->ForgetAffectedNodes();
        const std::vector<cLightSet*> sets = light->LightSets();
        for (cLightSet* set : sets)
            light->RemoveFromLightSet(set, false);
        if (light->GetScene() || light->GetParent()) light->Detach();
    }
    light->Release();
    light = nullptr;
}
