#include "environment/EffectRegistry.h"

#include "core/LockGuard.h"
#include "core/thread/Job.h"
#include "core/thread/JobBatch.h"
#include "environment/DynamicLight.h"
#include "environment/Effect.h"
#include "environment/EffectLock.h"
#include "environment/EffectManager.h"
#include "environment/EffectPartBase.h"
#include "environment/ocean/WaterTracer.h"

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

void cEffectPartJob::Run(uintptr_t argument) {
    reinterpret_cast<cEffectPartBase*>(argument)->Update(currentTime, currentCamera);
}

cEffectPartJob* GetEffectPartJob() {
    static cEffectPartJob job;
    return &job;
}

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
    if (std::find(effects.begin(), effects.end(), effect) != effects.end()) return;
    effects.push_back(effect);
    effect->AddRef();
}

void cEffectRegistry::Forget(cEffect* effect) {
    // The locks are taken only while they exist: at shutdown an effect may go after them, and
    // asking for them then would make them anew.
    {
        cEffectManager* manager = cEffectManager::Instance();
        if (manager) manager->Lock().Enter();
        effects.erase(std::remove(effects.begin(), effects.end(), effect), effects.end());
        if (manager) manager->Lock().Leave();
    }
    cEffectPartLock* partLock = cEffectPartLock::Instance();
    if (partLock) partLock->Lock().Enter();
    pending.remove(effect);
    if (partLock) partLock->Lock().Leave();
}

void cEffectRegistry::DeferDelete(cEffect* effect) {
    cLockGuard guard(GetEffectPartLock()->Lock());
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

void cEffectRegistry::AddParallelPart(cEffectPartBase* part) {
    cLockGuard guard(GetEffectPartLock()->Lock());
    if (parallelParts.size() == parallelParts.capacity()) parallelParts.reserve(parallelParts.capacity() * 2 + 2);
    parallelParts.push_back(part);
}

void cEffectRegistry::RemoveParallelPart(cEffectPartBase* part) {
    cLockGuard guard(GetEffectPartLock()->Lock());
    auto found = std::find(parallelParts.begin(), parallelParts.end(), part);
    if (found == parallelParts.end()) return;
    *found = parallelParts.back();
    parallelParts.pop_back();
}

void cEffectRegistry::Update(float time, cCamera* camera) {
    for (size_t i = 0; i < effects.size(); ++i)
        effects[i]->UpdateFirst(time, camera);

    currentTime = time;
    currentCamera = camera;
    // The lights and the parallel parts run in one batch; the batch table is bounded, so what is
    // beyond it runs in further batches.
    const size_t total = lights.size() + parallelParts.size();
    if (total > 0) {
        cJobBatch* batch = GetJobBatch();
        size_t next = 0;
        while (next < total) {
            const size_t end = std::min(total, next + cWorkerPool::kMaxJobs);
            for (; next < end; ++next) {
                if (next < lights.size())
                    batch->Push(&lightJob, reinterpret_cast<uintptr_t>(lights[next]));
                else
                    batch->Push(GetEffectPartJob(), reinterpret_cast<uintptr_t>(parallelParts[next - lights.size()]));
            }
            batch->Run(multiThreaded);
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
    cWaterTracerPool::Instance().Tick(time);
}

void cEffectRegistry::StopAll(cEffect* effect) {
    for (cEffect* live : effects)
        if (!effect || live == effect) live->Stop();
}

void cEffectRegistry::KillEffects(cEffect* effect) {
    for (cEffect* live : effects)
        if (!effect || live == effect) live->Kill();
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
        cLockGuard guard(GetEffectPartLock()->Lock());
        taken.swap(pending);
    }
    for (cEffect* effect : taken)
        delete effect;
}
