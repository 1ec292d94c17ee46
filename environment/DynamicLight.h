#pragma once
// Minimal: registration and the per-frame update hook; it lacks the light it feeds to the renderer.
//
// The dynamic-light part of an effect. It is known to the effect registry for its whole life, and
// the registry updates every such light once per frame as one job of the job batch.
class cCamera;

class cDynamicLight {
public:
    cDynamicLight();
    virtual ~cDynamicLight();
    cDynamicLight(const cDynamicLight&) = delete;
    cDynamicLight& operator=(const cDynamicLight&) = delete;

    // Runs on a worker thread with the registry's current effect time and camera.
    virtual void Update(float time, cCamera* camera) {}
};
