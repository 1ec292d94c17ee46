#pragma once
// The "Particle" element of an effect: puts a particle system (smoke, fire, spray) under the effect
// node. The element names one or several definition files; each part picks one of them at random,
// builds a system from it and updates it on the worker pool among the registry's parallel parts.
#include "core/RefCounted.h"
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>
#include <vector>

class QkParticleSystem;
class cParticleSystemDef;

class cParticleElement : public cEffectElement {
public:
    ~cParticleElement() override;

    int32_t GetKind() const override { return cEffectPartBase::kKindParticles; }
    // The base keys, then "Particle": one file name or a table of names, each fetched from the
    // particle definition cache; "UnderWater", written into every definition it names (the last
    // element that loads a file decides).
    void Load(const cScriptValue& table) override;
    // A part with a system of one of the definitions picked at random; null when there are none
    // or while the particles are frozen.
    cEffectPartBase* CreateInstance(cEffect* effect) override;
    // Passes when a definition loops, or when one fades in at the point for the camera and its
    // sphere is in view; never without definitions.
    bool PassesOwnFilter(const cVector3& point, c3dNode* camera) const override;

    std::vector<cParticleSystemDef*> systems;
};

class cParticlePart : public cEffectPartBase {
public:
    // The system hangs under the effect node at an identity local matrix; its spawn matrix is the
    // effect's world matrix. The part joins the registry's parallel parts.
    cParticlePart(cParticleElement* element, cEffect* effect, cParticleSystemDef* def);
    // Leaves the parallel parts and takes the system out of the scene.
    ~cParticlePart() override;

    // Runs on the worker pool: the system emits while the camera's under-water state (render mode
    // 3) matches its definition's.
    void Update(float frameTime, cCamera* camera) override;
    bool IsFinished() override;
    void Stop() override;
    // The detail scale of the system.
    void SetIntensity(float value) override;
    // The particle factor of the named emitter's states.
    void SetParameter(const char* name, float value) override;
    void SetEmitOneAtATime(bool on) override;

    QkParticleSystem* System() const { return system; }

private:
    QkParticleSystem* system;
};
