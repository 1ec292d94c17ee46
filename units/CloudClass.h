#pragma once
// Minimal: lacks the model resource, the cloud group of the sky's cloud system and CreateEntity.
//
// The class of a cloud, built from its entry of the script table "CloudClass": a particle cloud
// (type 0) drawn by the sky's cloud system, or a model cloud (types 1 and 2).
#include "units/AmbientObjectClass.h"

class MCloudClass : public MAmbientObjectClass {
public:
    // Replaces the base reading: "CloudType" (0 when absent) and "Mesh"; for a particle cloud
    // also "Texture" (empty when absent) and "ParticleMultiplier" (1 when absent).
    void Load(const cScriptValue& entry) override;

    int32_t CloudType() const { return cloudType; }
    const cString& Texture() const { return texture; }
    float ParticleMultiplier() const { return particleMultiplier; }

private:
    int32_t cloudType = 0;
    cString texture;
    float particleMultiplier = 1.0f;
};
