#pragma once
// "ObjectParticle": particles that are 3D models (debris, splinters, bodies thrown by explosions)
// rather than textured quads. Each particle shows one of a numbered set of model files, starts at
// a random orientation, spins about the model's z axis and moves along the integrals of its speed
// curves. Its model's node tree lives in the particle system's scene; the pools write no quads for it.
#include "environment/particles/ParticleType.h"

class cModelResource;

class cObjectParticleKind : public cParticleType {
public:
    cObjectParticleKind(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* emitter)
        : cParticleType(name, system, emitter, kObject) {}
    ~cObjectParticleKind() override;

    void ClampAnimFrames() override {}
    void SetShader(const cString&) override {}
    void AssignVertexFormat() override {}
    // Birth: lifetime, start angle, spin, size, and a model of a random variant in the scene.
    void InitParticle(cParticle& particle, const sEmitterState& emitter) override;
    // Death: the model leaves the scene, the orientation goes.
    bool ReleaseParticle(cParticle& particle, bool force) override;
    void GetBoundingSphere(const cParticle& particle, float lifePercent, cVector3& centre,
                           float& radius) const override;
    // Moves and turns the particle's model; writes no quad (0).
    int32_t WriteVertices(cParticle& particle, float lifePercent, const cMatrix4& space,
                          sParticleWriteContext& context) override;

    // The model variants of a file name: base01.mmod gives base01, base02, ... up to the first
    // missing file; a name without a number gives that file alone, when it exists.
    void SetModel(const char* fileName);
    int32_t VariantCount() const { return static_cast<int32_t>(variants.size()); }
    // The variant of a uniform draw in [0, 1]: a draw of 1 takes the last.
    static int32_t VariantIndex(float draw, int32_t count);

    std::unique_ptr<cKeyframeCurve> rotationSpeed;
    std::unique_ptr<cKeyframeCurve> size;
    float sizeFirstValue = 0.0f;

protected:
    bool ReadOwnKey(const char* words) override;
    bool ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;

private:
    void ReleaseVariants();

    std::vector<cModelResource*> variants;
};
