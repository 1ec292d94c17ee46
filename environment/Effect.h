#pragma once
// Minimal: the reference count, the two update steps, the state the registry reads, the level, the
// definition, the attach node, the local matrix and the parameters the water effects read; it
// lacks the parts that draw (the level and the parameters reach no part) and the effect node.
//
// A running effect instance. It joins the effect registry when it is made, which holds one
// reference to it. When the last reference goes while the job batch runs, a worker may still be
// using the effect, so the registry deletes it after the batch; otherwise it is deleted at once.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "environment/EffectDef.h"
#include "scene/3dNode.h"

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
    // Runs a stopped effect again.
    void Start() { stopped = false; }
    // Hands the level to every particle part, then to every sound part.
    void SetLevel(float value) { level = value; }
    float Level() const { return level; }
    // Stores the local matrix; the world matrix is it times the node's world matrix when the effect
    // is attached to a node, else the local matrix itself.
    void SetLocalMatrix(const cMatrix4& matrix);
    const cMatrix4& LocalMatrix() const { return localMatrix; }
    // Moves the effect to the point, keeping its rotation (in the node's frame when attached).
    void SetPosition(const cVector3& point);
    const cMatrix4& WorldMatrix() const { return worldMatrix; }
    // The node the effect follows (held by a reference), or null; the local matrix is re-applied.
    void SetAttachedNode(c3dNode* node);
    c3dNode* AttachedNode() const { return attachedNode.Get(); }
    // The definition the effect was started from (held by a reference), or null.
    void SetDefinition(cEffectDef* def) { definition.Assign(def); }
    cEffectDef* Definition() const { return definition.Get(); }

    // The registry drops an effect that is stopped (or handed over to end by itself), has nothing
    // left to create, is not held alive and has no part left.
    bool IsFinished() const { return (stopped || autoRelease) && !pendingElements && !keepAlive && partCount == 0; }

    bool stopped = false;
    // Its owner has let it go: it plays out and the registry drops it once it is empty.
    bool autoRelease = false;
    bool keepAlive = false;
    // The caller's value given when it started.
    int32_t userValue = 0;
    bool pendingElements = false;
    int32_t partCount = 0;

    // What the water effects (bow and stern waves, propeller wash) read each frame: how strongly
    // they show, the steering input, the factor that turns the strength into a ratio, the heading
    // along which they spread, a resting mark, the sizes of what makes them and an active mark.
    float strength = 0.0f;
    float steer = 0.0f;
    float scale = 1.0f;
    cVector3 direction;
    bool resting = false;
    cVector3 sizes;
    bool active = false;

private:
    int32_t refCount = 0;
    float level = 1.0f;
    cMatrix4 localMatrix;
    cMatrix4 worldMatrix;
    cRefPtr<c3dNode> attachedNode;
    cRefPtr<cEffectDef> definition;
};
