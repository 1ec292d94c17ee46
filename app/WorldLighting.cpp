#include "app/WorldLighting.h"

#include "environment/Sky.h"
#include "render/HdrSetting.h"
#include "scene/Light.h"
#include "scene/LightSet.h"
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

void Copy(float (&to)[4], const float (&from)[4]) {
    Set(to, from[0], from[1], from[2], from[3]);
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

void ApplyWorldLights(cLightSet& lightSet, cLight& sun, const WorldParams* params) {
    float colour[4];
    if (!params) {
        Set(colour, 0.5f, 0.5f, 0.5f, 1.0f);
        lightSet.SetAmbient(colour);
        lightSet.SetUnderwaterAmbient(colour);
        for (int32_t face = 0; face < 6; ++face)
            lightSet.SetAmbientCube(colour, face);
        Copy(sun.underwaterColor, colour);
        Set(colour, 1.0f, 1.0f, 1.0f, 1.0f);
        sun.SetColor(colour);
        sun.direction = cSky::sunDirection;
        Set(sun.specularColor, 0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }

    const WorldParams::sWorldLights& block = params->lights;
    const float* a = block.ambient;
    if (g_HdrEnabled)
        Set(colour, a[0] * a[3], a[1] * a[3], a[2] * a[3], 1.0f);
    else
        Set(colour, a[0], a[1], a[2], 1.0f);
    lightSet.SetAmbient(colour);
    lightSet.SetUnderwaterAmbient(block.underwaterAmbient);
    for (int32_t face = 0; face < 6; ++face) {
        const float* c = block.ambientCube[face];
        Set(colour, c[0] * c[3], c[1] * c[3], c[2] * c[3], 1.0f);
        lightSet.SetAmbientCube(colour, face);
    }

    sun.SetColor(block.sun);
    Copy(sun.underwaterColor, block.underwaterSun);
    sun.direction = Vec3FromPitchHeading(block.verticalAngle, block.horizontalAngle);
    Copy(sun.specularColor, block.specular);
    sun.SetIntensity(block.sunLuminance);
    sun.SetSpecularIntensity(block.specularLuminance);
}
