#pragma once
// The dynamic light of an effect: a point light that the effect places and sizes every frame and
// that lights the scene it joins. It is known to the effect registry for its whole life, and the
// registry runs every such light once per frame as one job of the job batch.
#include "core/RefCounted.h"
#include "core/String.h"

class cCamera;
class cPointLight;
class cScene;

class cDynamicLight {
public:
    // The point light of that name (none when the light pool has no room).
    explicit cDynamicLight(const cString& name = cString());
    // Leaves the scene and its light sets.
    virtual ~cDynamicLight();
    cDynamicLight(const cDynamicLight&) = delete;
    cDynamicLight& operator=(const cDynamicLight&) = delete;

    // Runs on a worker thread with the registry's current effect time and camera.
    virtual void Update(float time, cCamera* camera) {}

    cPointLight* Light() const { return light; }
    // Puts the light into the scene and its light set unless it is in a scene already.
    void JoinScene(cScene* scene);
    // Hands the light to the drawables of the scene its range reaches, once: a light that has
    // reached some keeps them (under the effect lock).
    void CollectAffectedNodes(cScene* scene);
    // Takes the light out of every light set and its scene, and lets it go.
    void Remove();

private:
    cPointLight* light = nullptr;
};
