#pragma once
// The registry of every running effect and every dynamic light of the process, made on first use
// (GetEffectRegistry). The game frame advances all effects through it once per frame, with the
// dynamic lights in parallel on the job batch, and it drops effects that have finished.
//
// An effect whose last reference goes while the job batch runs may still be in use by a worker,
// so it is queued here instead of deleted, and the queue is emptied on the main thread at the end
// of the next Update or Clear. New effects join under the effect manager's lock; the lights change
// under the effect lock, the parallel parts and the queue under the part lock, since workers create
// and destroy them.
#include "core/Singleton.h"
#include "core/thread/Job.h"

#include <cstdint>
#include <list>
#include <vector>

class cCamera;
class cDynamicLight;
class cEffect;
class cEffectPartBase;

class cEffectRegistry : public cSingleton<cEffectRegistry> {
public:
    cEffectRegistry() = default;
    // Releases the live effects and deletes the queued ones.
    ~cEffectRegistry() override;

    // Appends a new effect and takes a reference to it; an effect already registered is left as it
    // is, so the registry never holds one effect twice on one reference.
    void Add(cEffect* effect);
    // Drops an effect that is being destroyed from the live and the queued effects without
    // releasing it: whoever destroyed it did not go through the registry's reference, and the
    // registry must not touch it again.
    void Forget(cEffect* effect);
    // Queues an effect released while the job batch runs.
    void DeferDelete(cEffect* effect);
    void AddLight(cDynamicLight* light);
    // Moves the last light into the freed place.
    void RemoveLight(cDynamicLight* light);
    // The parts that update on the worker pool (particle systems), in the same batch as the lights;
    // removal moves the last entry into the freed place.
    void AddParallelPart(cEffectPartBase* part);
    void RemoveParallelPart(cEffectPartBase* part);
    int32_t ParallelPartCount() const { return static_cast<int32_t>(parallelParts.size()); }

    // Both update steps of every effect, the dynamic lights in between; then drops the finished
    // effects and deletes the queued ones.
    void Update(float time, cCamera* camera);
    // Clear, the lights and parallel parts update on the calling thread in list order: particle
    // emitters draw random numbers, and a single-threaded run (the "singlethread" switch) must draw
    // the calling thread's numbers in the same order every time for a seeded run to repeat itself.
    bool multiThreaded = true;
    // Stops one registered effect, or every one for null.
    void StopAll(cEffect* effect);
    // Kills one registered effect (its parts released at once), or every one for null.
    void KillEffects(cEffect* effect);
    // Releases every live effect (last first), then deletes the queued ones.
    void Clear();
    void DeletePending();

    int32_t EffectCount() const { return static_cast<int32_t>(effects.size()); }
    cEffect* EffectAt(int32_t i) const { return effects[i]; }
    int32_t PendingCount() const { return static_cast<int32_t>(pending.size()); }
    int32_t LightCount() const { return static_cast<int32_t>(lights.size()); }
    cDynamicLight* LightAt(int32_t i) const { return lights[i]; }

    // The time and camera the dynamic-light jobs of the running update use.
    static float CurrentTime();
    static cCamera* CurrentCamera();

private:
    std::list<cEffect*> pending;
    std::vector<cEffect*> effects;
    std::vector<cDynamicLight*> lights;
    std::vector<cEffectPartBase*> parallelParts;
};

cEffectRegistry* GetEffectRegistry();

// The job of the worker batch that updates one parallel part (the argument) with the running
// update's time and camera.
class cEffectPartJob : public cJob {
public:
    void Run(uintptr_t argument) override;
};

cEffectPartJob* GetEffectPartJob();
