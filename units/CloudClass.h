#pragma once
// The class of a cloud, built from its entry of the script table "CloudClass": a particle cloud
// (type 0) drawn by the sky's cloud system from a sphere file, or a model cloud (type 1 with the
// rim-light shader, type 2 with a diffuse colour).
#include "units/SceneObjectClass.h"

class cCloudModel;
class cSceneGeometryResource;

class MCloudClass : public MSceneObjectClass {
public:
    MCloudClass() = default;
    ~MCloudClass() override;

    // Replaces the base reading: "CloudType" (0 when absent) and "Mesh"; a model cloud loads
    // "Mesh" as its model; a particle cloud reads "Texture" (empty when absent) and
    // "ParticleMultiplier" (1 when absent) and has the sky's cloud system make its cloud model.
    void Load(const cScriptValue& entry) override;
    // A new cloud entity of this class, queued for the world's initialisation.
    SEntity* CreateEntity() override;

    int32_t CloudType() const { return cloudType; }
    const cString& Texture() const { return texture; }
    float ParticleMultiplier() const { return particleMultiplier; }
    // The particle cloud's model, kept by the cloud system; null for model clouds and without a sky.
    // The particle cloud's model in the current sky's cloud system: a class read before the sky
    // existed, or for an earlier sky, makes it there now. Null for other types or without a sky.
    cCloudModel* CloudModel();
    // The model cloud's model; null for particle clouds and when the file cannot be opened.
    cSceneGeometryResource* Model() const { return model; }

private:
    int32_t cloudType = 0;
    cString texture;
    float particleMultiplier = 1.0f;
    cCloudModel* cloudModel = nullptr;
    cSceneGeometryResource* model = nullptr;
};
