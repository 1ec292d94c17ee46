#pragma once
// A running effect instance. It joins the effect registry when it is made, which holds one
// reference to it. When the last reference goes while the job batch runs, a worker may still be
// using the effect, so the registry deletes it after the batch; otherwise it is deleted at once.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "environment/EffectDef.h"
#include "scene/3dNode.h"
#include "environment/EffectPartBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class cCamera;

class cEffect {
public:
    cEffect();
    // Releases the parts and takes the effect node out of its scene.
    virtual ~cEffect();
    cEffect(const cEffect&) = delete;
    cEffect& operator=(const cEffect&) = delete;

    void AddRef() { ++refCount; }
    void Release();
    int32_t RefCount() const { return refCount; }

    // The step before the dynamic lights run: a pending restart makes the autostart parts afresh,
    // the effect ages, follows its attach node (or, when the node's tree was let go, stops and
    // ends by itself) and its velocity is sampled. The step after them updates the parts.
    virtual void UpdateFirst(float time, cCamera* camera);
    virtual void UpdateSecond(float time, cCamera* camera) { UpdateParts(time, camera); }
    // No new part is made from now on; the live parts are stopped and play out as dying parts.
    void Stop();
    // Releases every live part without stopping it and every dying part; the registry then drops
    // the effect.
    void Kill();
    // Stop, then hands the effect over to end by itself: the registry drops it once its dying parts
    // have played out.
    void StopAndRelease() {
        Stop();
        autoRelease = true;
    }
    // When part is one of the live parts: stops it (if still active), moves it to the dying parts and
    // empties its slot; true then. The caller's reference to part is released either way.
    bool StopPart(cEffectPartBase* part);
    // Takes the effect back from its automatic release; a stopped one runs again, its autostart
    // parts made afresh in the next pre-update (it no longer reads as stopped from here on).
    void Start();
    // The level, the intensity and a named parameter go to every live and every dying part; each
    // kind does with them what it does (a sound takes the level, a particle system its detail and
    // emitter factors, a water trail its fade) and the others ignore them. The level is kept for
    // owners that ramp it.
    void SetLevel(float value);
    float Level() const { return level; }
    void SetIntensity(float value);
    void SetParameter(const char* name, float value);
    // Its particle systems make one particle of a type a step, or all they have pending.
    void SetEmitOneAtATime(bool on);
    // The reference of a wave effect's strength (its reciprocal speed).
    void SetScale(float value) { scale = value; }
    float Scale() const { return scale; }
    // Both update steps with the time, as a pre-run before the first frame.
    void Update(float time) {
        UpdateFirst(time, nullptr);
        UpdateSecond(time, nullptr);
    }
    // Stores the local matrix; the world matrix is it times the node's world matrix when the effect
    // is attached to a node, else the local matrix itself.
    void SetLocalMatrix(const cMatrix4& matrix);
    const cMatrix4& LocalMatrix() const { return localMatrix; }
    // Moves the effect to the world point, keeping its rotation: attached, the local position
    // becomes the point in the node's frame, so that the effect stays there as the node moves.
    void SetPosition(const cVector3& point);
    // Moves the effect to the point in the node's frame (the world's when not attached).
    void SetLocalPosition(const cVector3& point);
    const cMatrix4& WorldMatrix() const { return worldMatrix; }
    // The node the effect follows (held by a reference), or null; the local matrix is re-applied.
    void SetAttachedNode(c3dNode* node);
    c3dNode* AttachedNode() const { return attachedNode.Get(); }
    // The part of the definition's element of that name (same length, then without case), made
    // when its slot is empty, with a reference for the caller; null when no element has the name
    // or the element makes no part. Owners find the parts they drive this way: a ship's engine
    // effect keeps its playing sound under "Sound".
    cEffectPartBase* StartElement(const cString& name);
    // The definition the effect was started from (held by a reference), or null.
    void SetDefinition(cEffectDef* def) { definition.Assign(def); }
    cEffectDef* Definition() const { return definition.Get(); }

    // The registry drops an effect that is stopped (or handed over to end by itself), has nothing
    // left to create, is not held alive and has no part left.
    bool IsFinished() const {
        return (stopped || autoRelease) && !restartPending && !pendingElements && !keepAlive && partCount == 0 &&
               !HasParts();
    }

    // One slot per element of the definition, in its order: the parts of the autostart elements
    // (unless the effect starts stopped). Called once when the effect is made.
    void MakeParts();
    // Updates the live parts, retires those that finished, starts the elements whose delay has
    // come, plays out the dying parts and counts the update (when the frame time is positive).
    void UpdateParts(float frameTime, cCamera* camera);
    bool HasParts() const;
    cEffectPartBase* Part(int32_t slot) const { return parts[static_cast<size_t>(slot)].Get(); }
    int32_t SlotCount() const { return static_cast<int32_t>(parts.size()); }
    int32_t DyingPartCount() const { return static_cast<int32_t>(dyingParts.size()); }
    // The first live part of the kind, with a reference for the caller, or null.
    cEffectPartBase* FindPart(int32_t kind) const;
    // How many updates with a positive frame time the parts have had (pre-runs included).
    int32_t UpdateCount() const { return updateCount; }
    // The node, named after the definition, that parts hang what they draw under: made on the
    // first request at the effect's world matrix, in the current effect scene (else the world's).
    c3dNode* EffectNode();
    bool stopped = false;
    // Its owner has let it go: it plays out and the registry drops it once it is empty.
    bool autoRelease = false;
    // Start was called on a stopped effect: the next pre-update makes its autostart parts again.
    bool restartPending = false;
    // Whether the pre-update measures the velocity and the displacement from the effect node's
    // moves (sampled at most every 0.01 s); an owner that sets the velocity itself clears the first.
    int32_t trackVelocity = 1;
    int32_t trackDisplacement = 1;
    // Units per second, and the last sampled move.
    cVector3 velocity;
    cVector3 displacement;
    // Seconds since the effect was made, summed from the frame times.
    float age = 0.0f;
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
    void Retire(size_t slot);
    // Calls the operation on every live and every dying part, under the effect lock.
    template <class Operation> void ForEachPart(Operation operation);

    int32_t refCount = 0;
    float level = 1.0f;
    cMatrix4 localMatrix;
    cMatrix4 worldMatrix;
    cRefPtr<c3dNode> attachedNode;
    cRefPtr<cEffectDef> definition;
    std::vector<cRefPtr<cEffectPartBase>> parts;
    std::vector<cRefPtr<cEffectPartBase>> dyingParts;
    int32_t updateCount = 0;
    cVector3 previousSample;
    cVector3 currentSample;
    float sampleTime = 0.0f;
    cRefPtr<c3dNode> effectNode;
};
