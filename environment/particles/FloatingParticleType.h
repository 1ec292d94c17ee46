#pragma once
// "FloatingParticle": a textured square that drifts only along its emitted direction and turns
// about its centre; written into the system's floating stream, which has a vertex format of its own.
#include "environment/particles/ParticleType.h"

class cFloatingParticleType : public cParticleType {
public:
    // Bytes of one vertex of the floating stream.
    static constexpr int32_t kVertexSize = 36;

    cFloatingParticleType(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* emitter)
        : cParticleType(name, system, emitter, kFloating) {}

    void AssignVertexFormat() override;
    void InitParticle(cParticle& particle, const sEmitterState& emitter) override;
    void GetBoundingSphere(const cParticle& particle, float lifePercent, cVector3& centre,
                           float& radius) const override;
    int32_t WriteVertices(cParticle& particle, float lifePercent, const cMatrix4& space,
                          sParticleWriteContext& context) override;

    std::unique_ptr<cKeyframeCurve> initialRotation;
    std::unique_ptr<cKeyframeCurve> rotationSpeed;
    std::unique_ptr<cKeyframeCurve> size;

protected:
    bool ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;
};
