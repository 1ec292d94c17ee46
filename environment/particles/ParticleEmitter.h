#pragma once
// Emitters decide where, when and how many particles appear. A definition holds a tree of emitter
// definitions: top-level emitters follow their system, and every emitter may give birth to child
// emitters that fly off on their own and to particles of up to five types. At run time every living
// emitter is a state (sEmitterState) in its instance's fixed emitter pool; each simulation step
// moves the states, lets them emit into the layers and spawns child states. The three shapes
// (cone, sphere, smart area) differ only in where and how fast a particle leaves.
//
// Emission counts are fractional and carried from step to step (per second), so low rates still
// emit at the right average; per metre the remainder is dropped after every step.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "environment/particles/KeyframeCurve.h"

#include <cstdint>
#include <memory>
#include <vector>

class QkParticleSystem;
class cParticleDefReader;
class cParticleEmitterDef;
class cParticleSystemDef;
class cParticleType;
class cTextToken;

constexpr int32_t kMaxChildEmitters = 4;
constexpr int32_t kMaxParticleTypes = 5;

struct sEmitterState {
    cVector3 position;
    cVector3 previousPosition;
    cVector3 startPosition;
    cVector3 velocity;
    float startTime = 0.0f;
    float age = 0.0f;
    float lifetime = 0.0f;
    float invLifetime = 0.0f; // 100 / lifetime: the life percent per second
    cVector3 direction;
    cVector3 inheritedVelocity;
    cMatrix4 orientation;
    const cParticleEmitterDef* def = nullptr;
    QkParticleSystem* system = nullptr;
    float speedFactor = 1.0f;
    float verticalSpeedFactor = 1.0f;
    float windFactor = 1.0f;
    // Multiplies the alpha of the particles the state emits (QkParticleSystem::SetEmitterFactor).
    float particleFactor = 1.0f;
    float typeRemainder[kMaxParticleTypes] = {};
    float childRemainder[kMaxChildEmitters] = {};

    // age * 100 / lifetime, at most 100 (100 for a lifetime of 0 or less).
    float LifePercent() const;
    // A point the shape emits for the j-th of m particles of this step, moved back along the state's
    // path of the step: previous + (emitted - position) + (position - previous) * fraction.
    void SpawnPoint(float fraction, cVector3& point, cVector3& velocity) const;
};

class cParticleEmitterDef : public cRefCounted {
public:
    enum eEmission : int32_t { kPerSec = 0, kPerMeter = 1 };

    cParticleEmitterDef(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* parent);
    ~cParticleEmitterDef() override;

    // A new top-level state at the time: lifetime from Lifetime at 0 times its random factor; at the
    // system's position, oriented by the system's matrix.
    sEmitterState NewState(QkParticleSystem* system, float time) const;
    // The shape's point and velocity for a new particle of the state (no path correction).
    virtual void Emit(const sEmitterState& state, cVector3& point, cVector3& velocity) const = 0;
    // The matrix that turns the shape's directions: the state's own for a child emitter, else the
    // system's local matrix under LocalSpace or its world matrix.
    const cMatrix4& Orientation(const sEmitterState& state) const;

    // Reads the block that follows the emitter's line; depth is the emitter's nesting depth (0 for a
    // top-level emitter).
    void ReadBlock(cParticleDefReader& reader, int32_t depth);
    void AddChild(cParticleEmitterDef* child);
    void AddParticleType(cParticleType* type);
    void Prepare();

    int32_t ChildCount() const { return static_cast<int32_t>(children.size()); }
    cParticleEmitterDef* Child(int32_t i) const { return children[static_cast<size_t>(i)]; }
    int32_t TypeCount() const { return static_cast<int32_t>(types.size()); }
    cParticleType* Type(int32_t i) const { return types[static_cast<size_t>(i)]; }
    int32_t CountTree() const;

    cString name;
    cParticleSystemDef* system;
    cParticleEmitterDef* parent;
    bool looping = false;
    float bornRatio = 0.0f;
    bool stops = true;
    bool followDirection = false;
    std::unique_ptr<cKeyframeCurve> lifetime;
    std::unique_ptr<cKeyframeCurve> particleEmission;
    std::unique_ptr<cKeyframeCurve> emitterEmission;
    std::unique_ptr<cKeyframeCurve> speed;
    std::unique_ptr<cKeyframeCurve> verticalSpeed;
    std::unique_ptr<cKeyframeCurve> inheritedSpeed;
    std::unique_ptr<cKeyframeCurve> windSensitivity;
    float childRatioSum = 0.0f;
    float typeRatioSum = 0.0f;
    int32_t partEmissionType = kPerSec;
    int32_t emitEmissionType = kPerSec;

protected:
    // The shape's own curve keys; true when the key was taken.
    virtual bool ReadShapeCurve(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) = 0;

private:
    bool ReadEnumSetting(const char* words);
    bool ReadCurveSetting(const cTextToken& key, const cKeyframeCurveDef& curve, float percent);

    std::vector<cParticleEmitterDef*> children;
    std::vector<cParticleType*> types;
};

// A disc of radius Radius whose particles lean outwards by RadiusAngle at their distance from the
// centre (as 100 * the squared fraction of the radius), faster by RadiusSpeed there.
class cSmartAreaEmitter : public cParticleEmitterDef {
public:
    using cParticleEmitterDef::cParticleEmitterDef;
    void Emit(const sEmitterState& state, cVector3& point, cVector3& velocity) const override;
    std::unique_ptr<cKeyframeCurve> emittedSpeed, radius, radiusSpeed, radiusAngle;

protected:
    bool ReadShapeCurve(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;
};

// A spherical shell between InnerRadius and OuterRadius, particles leaving outwards.
class cSphereEmitter : public cParticleEmitterDef {
public:
    using cParticleEmitterDef::cParticleEmitterDef;
    void Emit(const sEmitterState& state, cVector3& point, cVector3& velocity) const override;
    std::unique_ptr<cKeyframeCurve> emittedSpeed, innerRadius, outerRadius;

protected:
    bool ReadShapeCurve(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;
};

// A cone of half-angle MaxAngle around the emitter's up axis; distance and speed blend from the inner
// values on the axis to the outer ones at the rim.
class cConeEmitter : public cParticleEmitterDef {
public:
    using cParticleEmitterDef::cParticleEmitterDef;
    void Emit(const sEmitterState& state, cVector3& point, cVector3& velocity) const override;
    std::unique_ptr<cKeyframeCurve> innerEmitSpeed, outerEmitSpeed, maxAngle, innerDistance, outerDistance;

protected:
    bool ReadShapeCurve(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;
};

// The emitter of a shape name ("ConeEmitter", "SphereEmitter", "SmartAreaEmitter", without case)
// that has read its block; null, the block skipped, for another name or beyond the nesting depth.
cParticleEmitterDef* CreateParticleEmitter(const cTextToken& shape, const cString& name, cParticleSystemDef* system,
                                           cParticleEmitterDef* parent, cParticleDefReader& reader, int32_t depth);

// The living emitters of one instance: a fixed table of states and an 8-bit index table whose first
// live-count entries name the live slots.
class cEmitterPool {
public:
    // capacity is clamped to [0, 256].
    cEmitterPool(QkParticleSystem* system, int32_t capacity);

    // Copies the state into the next free slot; dropped when none is free.
    void Add(const sEmitterState& state);
    // Steps every live state; a state that ends swaps with the last live one, which is stepped next.
    void StepAll(float time, float step, bool emitParticles);
    // Makes up to floor(count) child states of child around the parent's path; the number made.
    int32_t SpawnChildren(const cParticleEmitterDef* child, const sEmitterState& parent, float count, float time);

    int32_t LiveCount() const { return liveCount; }
    int32_t Capacity() const { return static_cast<int32_t>(states.size()); }
    sEmitterState& Live(int32_t i) { return states[index[static_cast<size_t>(i)]]; }

private:
    bool Step(sEmitterState& state, float time, float step, bool emitParticles);

    QkParticleSystem* system;
    std::vector<uint8_t> index;
    std::vector<sEmitterState> states;
    int32_t liveCount = 0;
};
