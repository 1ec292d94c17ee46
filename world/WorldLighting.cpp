#include "world/WorldLighting.h"

#include "environment/sky/Sky.h"
#include "render/HdrSetting.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "scene/Scene.h"
#include "world/WorldParams.h"

#include <cmath>

namespace {

// 35 degrees.
constexpr float kDefaultAngle = 0.6108653f;

void Set(float (&to)[4], float r, float g, float b, float a) {
    to[0] = r;
    to[1] = g;
    to[2] = b;
    to[3] = a;
}

} // namespace

void WorldParams::sWorldLights::Reset() {
    Set(ambient, 0.5f, 0.5f, 0.5f, 1.0f);
    Set(underwaterAmbient, 0.5f, 0.5f, 0.5f, 1.0f);
    Set(sun, 1.0f, 1.0f, 1.0f, 1.0f);
    Set(underwaterSun, 1.0f, 1.0f, 1.0f, 1.0f);
    Set(specular, 1.0f, 1.0f, 1.0f, 1.0f);
    sunLuminance = 1.0f;
    horizontalAngle = kDefaultAngle;
    verticalAngle = kDefaultAngle;
}

cVector3 Vec3FromPitchHeading(float pitch, float heading) {
    const float c = std::cos(pitch);
    return {std::sin(heading) * c, std::sin(pitch), std::cos(heading) * c};
}

void ApplyWorldLights(cLightSet& lightSet, cDirectionalLight& sun, const WorldParams* params) {
    cAmbientLight& ambient = *lightSet.GetAmbientLight();
    float colour[4];
    if (!params) {
        Set(colour, 0.5f, 0.5f, 0.5f, 1.0f);
        ambient.SetAmbientColor(colour);
        ambient.SetUnderwaterAmbientColor(colour);
        for (int32_t face = 0; face < 6; ++face)
            ambient.SetAmbientCubeColor(face, colour);
        sun.SetUnderwaterDiffuseColor(colour);
        Set(colour, 1.0f, 1.0f, 1.0f, 1.0f);
        sun.SetColor(colour);
        sun.SetDirection(cSky::sunDirection);
        Set(colour, 0.0f, 0.0f, 0.0f, 1.0f);
        sun.SetSpecularBaseColor(colour);
        return;
    }

    const WorldParams::sWorldLights& block = params->lights;
    const float* a = block.ambient;
    if (g_HdrEnabled)
        Set(colour, a[0] * a[3], a[1] * a[3], a[2] * a[3], 1.0f);
    else
        Set(colour, a[0], a[1], a[2], 1.0f);
    ambient.SetAmbientColor(colour);
    ambient.SetUnderwaterAmbientColor(block.underwaterAmbient);
    for (int32_t face = 0; face < 6; ++face) {
        const float* c = block.ambientCube[face];
        Set(colour, c[0] * c[3], c[1] * c[3], c[2] * c[3], 1.0f);
        ambient.SetAmbientCubeColor(face, colour);
    }

    sun.SetColor(block.sun);
    sun.SetUnderwaterDiffuseColor(block.underwaterSun);
    sun.SetDirection(Vec3FromPitchHeading(block.verticalAngle, block.horizontalAngle));
    sun.SetSpecularBaseColor(block.specular);
    sun.SetDiffuseIntensity(block.sunLuminance);
    sun.SetSpecularIntensity(block.specularLuminance);
}

cDirectionalLight* SetUpWorldLights(cScene& scene, const WorldParams* params) {
    cLightSet* lightSet = scene.GetLightSet();
    if (!lightSet) {
        lightSet = new cLightSet("AllLights");
        scene.SetLightSet(lightSet);
        lightSet->Release();
    }
    cAmbientLight* ambient = new cAmbientLight();
    lightSet->SetAmbientLight(ambient);
    ambient->Release();
    cDirectionalLight* sun = new cDirectionalLight("TestDirectionalLight");
    ApplyWorldLights(*lightSet, *sun, params);
    sun->SetLocalMatrix(cMatrix4::Identity());
    sun->AddToLightSet(lightSet, true);
    return sun;
}
