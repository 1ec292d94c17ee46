#pragma once
// "AxialParticle": a textured strip stretched along an axis (a fixed direction given by two angles,
// or the particle's own direction of motion) whose length and width change over its life: sparks,
// streaks, rain. The vertex shader turns the strip about its axis to face the camera; the type
// writes the axis, the particle's position and the strip's extents along and across it.
#include "environment/particles/ParticleType.h"

class cAxialParticleType : public cParticleType {
public:
    // How the strip sits on its particle.
    enum eScale : int32_t { kCenter = 0, kBottom = 1, kTop = 2, kLeft = 3, kRight = 4 };

    cAxialParticleType(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* emitter)
        : cParticleType(name, system, emitter, kSpriteOrAxial) {}

    void AssignVertexFormat() override;
    void InitParticle(cParticle& particle, const sEmitterState& emitter) override;
    void GetBoundingSphere(const cParticle& particle, float lifePercent, cVector3& centre,
                           float& radius) const override;
    int32_t WriteVertices(cParticle& particle, float lifePercent, const cMatrix4& space,
                          sParticleWriteContext& context) override;

    // The fixed axis from the two angles: (cos e sin h, sin e, cos e cos h).
    void UpdateFixedDirection();

    bool followDirection = false;
    float angleElevation = 0.0f;
    float angleHeading = 0.0f;
    // Half the strip's length and half its width over the life percent.
    std::unique_ptr<cKeyframeCurve> length;
    std::unique_ptr<cKeyframeCurve> width;
    cVector3 fixedDirection{0.0f, 0.0f, 1.0f};
    int32_t axialScaleType = kCenter;

protected:
    bool ReadOwnKey(const char* words) override;
    bool ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;

private:
    // The unit direction of the particle's motion at the life percent; zero when it is at rest.
    cVector3 MotionDirection(const cParticle& particle, float lifePercent, const cVector3& up) const;
};
