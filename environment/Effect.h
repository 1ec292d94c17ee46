#pragma once
// Minimal: the reference count, the two update steps and the state the registry reads; it lacks
// the effect class, the scene node and the parts that draw.
//
// A running effect instance. It joins the effect registry when it is made, which holds one
// reference to it. When the last reference goes while the job batch runs, a worker may still be
// using the effect, so the registry deletes it after the batch; otherwise it is deleted at once.
#include <cstdint>

class cCamera;

class cEffect {
public:
    cEffect();
    virtual ~cEffect() = default;
    cEffect(const cEffect&) = delete;
    cEffect& operator=(const cEffect&) = delete;

    void AddRef() { ++refCount; }
    void Release();
    int32_t RefCount() const { return refCount; }

    // The step before the dynamic lights run, and the step after them.
    virtual void UpdateFirst(float time, cCamera* camera) {}
    virtual void UpdateSecond(float time, cCamera* camera) {}
    void Stop() { stopped = true; }

    // The registry drops an effect that is stopped, has nothing left to create, is not held alive
    // and has no part left.
    bool IsFinished() const { return stopped && !pendingElements && !keepAlive && partCount == 0; }

    bool stopped = false;
    bool keepAlive = false;
    bool pendingElements = false;
    int32_t partCount = 0;

private:
    int32_t refCount = 0;
};
