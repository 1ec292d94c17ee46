#pragma once
// Minimal: the reference count, the two update steps, the state the registry reads, the level, the
// definition, the attach node and the local matrix; it lacks the parts that draw (the level
// reaches no part) and the effect node.
//
// A running effect instance. It joins the effect registry when it is made, which holds one
// reference to it. When the last reference goes while the job batch runs, a worker may still be
// using the effect, so the registry deletes it after the batch; otherwise it is deleted at once.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "environment/EffectDef.h"
#include "environment/EffectSoundPart.h"
#include "scene/3dNode.h"

#include <cstdint>
#include <memory>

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
    // Hands the level to every particle part, then to every sound part.
    void SetLevel(float value) { level = value; }
    float Level() const { return level; }
    // The reference of a wave effect's strength (its reciprocal speed).
    void SetScale(float value) { scale = value; }
    float Scale() const { return scale; }
    // Both update steps with the time, as a pre-run before the first frame.
    void Update(float time) {
        UpdateFirst(time, nullptr);
        UpdateSecond(time, nullptr);
        ++updates;
    }
    // How many times Update ran.
    int32_t UpdateCount() const { return updates; }
    // Stores the local matrix; the world matrix is it times the node's world matrix when the effect
    // is attached to a node, else the local matrix itself.
    void SetLocalMatrix(const cMatrix4& matrix);
    const cMatrix4& LocalMatrix() const { return localMatrix; }
    const cMatrix4& WorldMatrix() const { return worldMatrix; }
    // The node the effect follows (held by a reference), or null; the local matrix is re-applied.
    void SetAttachedNode(c3dNode* node);
    c3dNode* AttachedNode() const { return attachedNode.Get(); }
    // The part of the name, made on the first request: "Sound" is the effect's sound; other names
    // have no part yet (null).
    cEffectSoundPart* GetPart(const char* name);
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

private:
    int32_t refCount = 0;
    float level = 1.0f;
    float scale = 1.0f;
    int32_t updates = 0;
    cMatrix4 localMatrix;
    cMatrix4 worldMatrix;
    cRefPtr<c3dNode> attachedNode;
    cRefPtr<cEffectDef> definition;
    std::unique_ptr<cEffectSoundPart> soundPart;
};
