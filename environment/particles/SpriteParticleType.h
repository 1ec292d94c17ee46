#pragma once
// "SpriteParticle": a textured square that always faces the camera, turns about its centre and
// changes size, colour and alpha over its life; drawn into the colour stream, or into the
// distortion stream with Distort.
#include "environment/particles/ParticleType.h"

class cSpriteParticleType : public cParticleType {
public:
    cSpriteParticleType(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* emitter)
        : cParticleType(name, system, emitter, kSpriteOrAxial) {}

    void AssignVertexFormat() override;
    void InitParticle(cParticle& particle, const sEmitterState& emitter) override;
    float LightRadius() const override { return lightRadius; }
    void GetBoundingSphere(const cParticle& particle, float lifePercent, cVector3& centre,
                           float& radius) const override;
    int32_t WriteVertices(cParticle& particle, float lifePercent, const cMatrix4& space,
                          sParticleWriteContext& context) override;

    std::unique_ptr<cKeyframeCurve> initialRotation;
    std::unique_ptr<cKeyframeCurve> rotationSpeed;
    std::unique_ptr<cKeyframeCurve> size;
    // The largest size the Size curve and its spread allow.
    float lightRadius = 0.0f;

protected:
    bool ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;
};
