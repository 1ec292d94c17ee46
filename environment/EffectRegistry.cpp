#include "environment/EffectRegistry.h"

#include "core/LockGuard.h"
#include "core/thread/Job.h"
#include "core/thread/JobBatch.h"
#include "environment/DynamicLight.h"
#include "environment/Effect.h"
#include "environment/EffectLock.h"
#include "environment/EffectManager.h"

#include <algorithm>

namespace {

float currentTime = 0.0f;
cCamera* currentCamera = nullptr;

class cLightJob : public cJob {
public:
    void Run(uintptr_t argument) override {
        reinterpret_cast<cDynamicLight*>(argument)->Update(currentTime, currentCamera);
    }
};

cLightJob lightJob;

} // namespace

cEffectRegistry* GetEffectRegistry() {
    return cEffectRegistry::GetOrCreate();
}

float cEffectRegistry::CurrentTime() {
    return currentTime;
}

cCamera* cEffectRegistry::CurrentCamera() {
    return currentCamera;
}

cEffectRegistry::~cEffectRegistry() {
    Clear();
}

void cEffectRegistry::Add(cEffect* effect) {
    cLockGuard guard(GetEffectManager()->Lock());
    effects.push_back(effect);
    effect->AddRef();
}

void cEffectRegistry::DeferDelete(cEffect* effect) {
    cLockGuard guard(GetEffectLock()->Lock());
    pending.push_back(effect);
}

void cEffectRegistry::AddLight(cDynamicLight* light) {
    cLockGuard guard(GetEffectLock()->Lock());
    // Grows to twice the capacity plus two when full.
    if (lights.size() == lights.capacity()) lights.reserve(lights.capacity() * 2 + 2);
    lights.push_back(light);
}

void cEffectRegistry::RemoveLight(cDynamicLight* light) {
    cLockGuard guard(GetEffectLock()->Lock());
    auto found = std::find(lights.begin(), lights.end(), light);
    if (found == lights.end()) return;
    *found = lights.back();
    lights.pop_back();
}

void cEffectRegistry::Update(float time, cCamera* camera) {
    for (size_t i = 0; i < effects.size(); ++i)
        effects[i]->UpdateFirst(time, camera);

    currentTime = time;
    currentCamera = camera;
    if (!lights.empty()) {
        cJobBatch* batch = GetJobBatch();
        // The batch table is bounded; lights beyond it run in further batches.
        size_t next = 0;
        while (next < lights.size()) {
            size_t end = std::min(lights.size(), next + cWorkerPool::kMaxJobs);
            for (; next < end; ++next)
                batch->Push(&lightJob, reinterpret_cast<uintptr_t>(lights[next]));
            batch->Run(true);
        }
    }

    size_t i = 0;
    while (i < effects.size()) {
        cEffect* effect = effects[i];
        effect->UpdateSecond(time, camera);
        if (effect->IsFinished()) {
            effects[i] = effects.back();
            effects.pop_back();
            effect->Release();
        } else {
            ++i;
        }
    }

    DeletePending();
}

void cEffectRegistry::StopAll(cEffect* effect) {
    for (cEffect* live : effects)
        if (!effect || live == effect) live->Stop();
}

void cEffectRegistry::Clear() {
    while (!effects.empty()) {
        cEffect* effect = effects.back();
        effects.pop_back();
        effect->Release();
    }
    DeletePending();
}

void cEffectRegistry::DeletePending() {
    std::list<cEffect*> taken;
    {
        cLockGuard guard(GetEffectLock()->Lock());
        taken.swap(pending);
    }
    for (cEffect* effect : taken)
        delete effect;
}
