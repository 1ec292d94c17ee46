#pragma once
// A cloud placed in the scene (type code 61), made from a cloud class. A particle cloud (type 0)
// is an instance of its class's cloud model in the sky's cloud system; a model cloud (types 1 and
// 2) shows its class's model with the cloud shader's values. The cloud's colours and shader values
// come from its scene properties, applied once in its second initialisation phase.
#include "units/SceneObject.h"

#include <cstdint>

class c3dNode;
class cCloudInstance;
class cModelInstance;
class MCloudClass;

// The values of the model clouds' shader, one set for the program: the last cloud set up wins.
struct sModelCloudParams {
    float baseColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float skyColour[3] = {1.0f, 1.0f, 1.0f};
    float sunColour[3] = {1.0f, 1.0f, 1.0f};
    float rimPower = 1.0f;
    float backPower = 1.0f;
};
sModelCloudParams& ModelCloudParams();

class SCloud : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 61;

    explicit SCloud(MCloudClass* cloudClass = nullptr);
    // Takes the particle instance out of the cloud system and the model out of the scene.
    ~SCloud() override;

    // The cloud of the entity, or null when it is none.
    static SCloud* FromEntity(SEntity* entity) {
        return entity && entity->IsType(kTypeCode) ? dynamic_cast<SCloud*>(entity) : nullptr;
    }

    // The base phase (name and visual), then the scene properties, then one step.
    void Activate() override;
    // The visual: a particle instance (type 0) or an instance of the class's model (others).
    void CreateModel() override;
    void Save(cPropertySink& visitor) const override;
    void SetLocalMatrix(const cMatrix4& matrix) override;

    // The visual or the instance takes the entity's local matrix.
    void Step();
    // From now on the second phase keeps the current values.
    void MarkApplied() { applied = 1; }

    cCloudInstance* GetParticleInstance() const { return particleInstance; }
    c3dNode* GetVisualRoot() const { return visualRoot; }
    MCloudClass* CloudClass() const;
    // Type 1: the model's radius before scaling and "xScale" ("cVemp_Scale").
    const float* VempScale() const { return vempScale; }
    // Type 2: "Diffuse" red, green, blue and "Scale" ("cDiffuseColor_TellamScale").
    const float* DiffuseScale() const { return diffuseScale; }

    // How much of the cloud shows (1: all), set by the scripts.
    float visibility = 1.0f;

private:
    void ApplyProperties();
    void ApplyParticleProperties(const class CPropTree& tree);
    void ApplyRimLightProperties(const class CPropTree& tree);
    void ApplyDiffuseProperties(const class CPropTree& tree);

    cCloudInstance* particleInstance = nullptr;
    cModelInstance* visual = nullptr;
    c3dNode* visualRoot = nullptr;
    uint8_t applied = 0;
    float vempScale[2] = {0.0f, 1.0f};
    float rimBack[2] = {1.0f, 1.0f};
    float diffuseScale[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
