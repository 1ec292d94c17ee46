#pragma once
// A cloud of suspended particles in a box that travels with the camera, seen only below y = 0. The
// motion is all in the vertex shader, driven by the box, the time and a random seed per particle.
#include "core/RefCounted.h"
#include "render/EnvironmentSettings.h"

#include <array>
#include <cstdint>

class c3dObject;
class cCamera;
class cScene;

class cWaterParticles {
public:
    explicit cWaterParticles(cScene* mainScene);
    ~cWaterParticles();
    cWaterParticles(const cWaterParticles&) = delete;
    cWaterParticles& operator=(const cWaterParticles&) = delete;

    // With a renderer and a count above 0: the object with its seeds.
    void Init();
    void Update(cCamera* camera, float t);

    WaterParticleSettings settings;
    // Bound to the material by address.
    std::array<float, 4> volumeSize{}, volumeCorner{}, tex1{}, tex2{}, myTime{}, colour{};
    bool visible = false;

private:
    cRefPtr<cScene> scene;
    cRefPtr<c3dObject> object;
    float rememberedTime = 0.0f;
};
