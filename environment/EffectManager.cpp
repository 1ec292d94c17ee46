#include "environment/EffectManager.h"

#include "environment/EnvironmentHost.h"
#include "environment/Effect.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include "core/LockGuard.h"

cEffectManager* GetEffectManager() {
    return cEffectManager::GetOrCreate();
}

void cEffectManager::AddEffectScene(cScene* scene) {
    if (!scene) return;
    cLockGuard guard(lock);
    cRefPtr<cScene> held;
    held.Assign(scene);
    std::erase_if(effectScenes, [scene](const cRefPtr<cScene>& entry) { return entry.Get() == scene; });
    effectScenes.push_back(std::move(held));
}

bool cEffectManager::RemoveEffectScene(cScene* scene) {
    cLockGuard guard(lock);
    return std::erase_if(effectScenes, [scene](const cRefPtr<cScene>& entry) { return entry.Get() == scene; }) > 0;
}

cScene* cEffectManager::EffectScene() {
    cLockGuard guard(lock);
    return effectScenes.empty() ? nullptr : effectScenes.back().Get();
}

int32_t cEffectManager::EffectSceneCount() {
    cLockGuard guard(lock);
    return static_cast<int32_t>(effectScenes.size());
}

cEffect* AttachEffect(c3dNode* node, cEffectDef* def, const cMatrix4& matrix, bool matrixIsLocal, bool startStopped,
                      int32_t userValue) {
    if (!def) return nullptr;
    cLockGuard guard(GetEffectManager()->Lock());
    cMatrix4 local = matrix;
    // A world matrix is carried into the node's frame.
    if (node && !matrixIsLocal) matrix.Multiply(node->GetInvWorldMatrix(), local);
    cMatrix4 world = local;
    if (node) local.Multiply(node->WorldMatrix(), world);
    cEnvironmentHost* host = cEnvironmentHost::Current();
    c3dNode* camera = host ? host->WorldCamera() : nullptr;
    // A definition without elements passes no filter, so it makes no effect.
    if (!def->IsActiveFor(world.Translation(), camera)) return nullptr;
    // The registry takes its own reference when the effect is made.
    auto* effect = new cEffect();
    effect->AddRef();
    effect->SetDefinition(def);
    effect->SetAttachedNode(node);
    effect->SetLocalMatrix(local);
    effect->stopped = startStopped;
    effect->userValue = userValue;
    effect->MakeParts();
    return effect;
}

cEffect* AttachEffectAt(c3dNode* node, cEffectDef* def, const cVector3& point, bool pointIsLocal, bool startStopped,
                        int32_t userValue) {
    cMatrix4 matrix;
    matrix.m[3][0] = point.x;
    matrix.m[3][1] = point.y;
    matrix.m[3][2] = point.z;
    return AttachEffect(node, def, matrix, pointIsLocal, startStopped, userValue);
}

cEffect* CreateEffect(cEffectDef* def, const cMatrix4& worldMatrix) {
    return AttachEffect(nullptr, def, worldMatrix, false, false, 0);
}

cEffect* CreateEffectAt(cEffectDef* def, const cVector3& point) {
    return AttachEffectAt(nullptr, def, point, false, false, 0);
}
