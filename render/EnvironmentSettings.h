#pragma once
// The environment of a scene as its root properties set it: the water surface and optics, rain and
// fog, the draw distances, the terrain and sky texture names (EnvironmentSettings); the water
// particles and light beams under water; the post-processing records; the process-wide terrain
// shading constants. Each starts at the defaults a scene without the keys gets.
#include "core/String.h"

#include <array>
#include <cstdint>

// A colour: R, G, B and a fourth value (alpha or luminance).
using cColour4 = std::array<float, 4>;

// Whether the renderer draws in high dynamic range: colours read from scenes are then converted
// to linear light and the sky textures take the "HDR_" variants.
bool HdrSwitch();
void SetHdrSwitch(bool on);

// R, G, B each become |c| to the power 2.2; the fourth value stays.
cColour4 ColourToLinear(const cColour4& colour);

// The terrain shader's constants; set back to their defaults whenever an EnvironmentSettings is
// constructed, then read from the scene's "g_Terrain".
struct TerrainShaderConstants {
    // In key order: "a_UW_Coral_Sand_Slope" ... "f_NmPower_Rock".
    static constexpr int32_t kSingleCount = 26;
    static const char* const kSingleKeys[kSingleCount];
    std::array<float, kSingleCount> single{};
    // "h_UW_Color0" to "h_UW_Color2" (fourth value 1).
    std::array<cColour4, 3> underwaterColours{};
    // Underwater coral, underwater rock, shore rock, ground grass, ground dirt, ground rock; each
    // {width 0, delta 0-1, width 1, delta 1-2, width 2} as fractions.
    std::array<std::array<float, 5>, 6> subtypes{};
    float shadowShotSize = 1000.0f;
    float shadowShotOffsetX = 0.0f;
    float shadowShotOffsetZ = 0.0f;
    cString lookUpTable;
    // Handed to the terrain shader after the shore and dirt heights.
    float extra[2] = {150000.0f, 0.8f};
    // The values above regrouped as the terrain shader's constants read them; materials bind to
    // these floats by address, so they live as long as the constants.
    struct Packed {
        float shot[3];
        float basic[4];
        float slopeNoise[3];
        float heightNoise[2];
        float ground[3];
        float underwater[2];
    } packed{};

    void SetDefaults();
    // The value of a single key; null for another name.
    float* Single(const char* key);
};
TerrainShaderConstants& GetTerrainShaderConstants();

struct EnvironmentSettings {
    // Constructs with the defaults and sets the terrain shader constants back to theirs.
    EnvironmentSettings();

    float foamScrollSpeed = 0, foamNoiseScrollSpeed = 0, foamFadeRange = 0;
    bool useFoam = false;
    float foamHeight = 0, foamScale = 0, foamNoiseScale = 0;
    cString foamTexture, foamNoiseTexture;
    float falloff = 0.6f, layerScale = 100.0f, timeScale = 1.0f;
    float waveDampeningDepth = 0, waveDampeningPower = 0, waveDampeningScale = 0;
    cString waveDampModel;
    // In units of pi radians.
    float windDirection = 0.5f, windSpeed = 64.0f, waveHeight = 80.0f, choppyWavesFactor = 0.04f, heightScale = 1.0f;
    bool isRain = false;
    int32_t rainDropNum = 1400;
    float rainSpeed[3] = {6.0f, -12.0f, 3.0f};
    // Blue, green, red, alpha from the lowest byte.
    uint8_t rainColor[4] = {255, 208, 208, 128};
    float rainDropLengthMin = 0.15f, rainDropLengthMax = 1.05f;
    cColour4 fogColor{0.644f, 0.64f, 0.667f, 0.0f};
    // Right, left, front, back.
    std::array<cColour4, 4> dirFogColors{
        {{0.4f, 0.4f, 0.4f, 0}, {0.4f, 0.4f, 0.4f, 0}, {0.4f, 0.4f, 0.4f, 0}, {0.4f, 0.4f, 0.4f, 0}}};
    float linFogDistDensity = 0.7f, linFogDistStart = 100.0f, linFogDistEnd = 7500.0f;
    float linFogHeightDensity = 0.7f, linFogHeightEnd = 200.0f, linFogUwHeightEnd = -120.0f;
    float objectRenderClip = 30000.0f, reflectRenderClip = 30000.0f, refractRenderClip = 30000.0f,
          shadowRenderClip = 30000.0f;
    float foliageRenderClip = 30000.0f, foliageLowResDist = 30000.0f;
    bool bushShadowAllowed = true;
    float uwExpDistMaxdist = 800.0f, uwExpDistMinvalue = 0.97f;
    float uwExpHeightCutdepth = -200.0f, uwExpHeightMaxdepth = -140.0f, uwExpHeightMaxvalue = 0.995f;
    cColour4 uwFogColor{0.2157f, 0.2392f, 0.1294f, 1.0f};
    float causticsScale = 0.3f;
    cColour4 causticsColor{0.644f, 0.64f, 0.867f, 0.0f};
    cString causticsType{"CausticsDayLight"};
    float skyReflBaseFact = 0, skyReflPowExp = 0, skyReflPowDiv = 0, skyReflDesatFact = 0;
    cColour4 localReflectionTint{};
    cColour4 reflectionTint{0.13f, 0.28f, 0.31f, 1.0f};
    cColour4 refractionTint{0.13f, 0.28f, 0.31f, 1.0f};
    cColour4 uwRefractionTint{0.13f, 0.28f, 0.31f, 1.0f};
    float uwBaseGlowStrength = 80.0f, uwSkyGlowStrength = 0.2f, uwSunSpotStrength = 80.0f;
    cColour4 sprayTintColor{};
    float shadowStrength = 0;
    float refractionTintExponent = 0, refractionTintPower = 0, deepWaterRefractionExponent = 0,
          deepWaterRefractionTintPower = 0;
    float refractionMaxDepth = 0, refractionDepthFadeRange = 0;
    float fresnelExponent = 0, fresnelScale = 0, fresnelOffset = 0;
    float shoreFadeDepth = 0, shoreFadeRange = 0, shoreFadePower = 0;
    cColour4 refrSpecularColor{1.0f, 1.0f, 1.0f, 1.0f};
    float underWaterRefrIndex = 0.9f;
    float fixedA[4] = {10.0f, 70.0f, 250.0f, 300.0f};
    cString reflectionCubeMap{"white.tga"}, oceanReflectionCubeMap{"white.tga"}, cloudShadowMap{"white.tga"};
    float fixedB[3] = {0.0f, 10.0f, 1000.0f};
    float reflectionMultiplier = 1.0f, finalMultiplier = 1.0f;
    cString diffAtlas{"white.tga"}, normAtlas{"white.tga"}, maskTexture{"white.tga"}, noiseTexture{"white.tga"},
        staticShadowTexture{"white.tga"};
    bool cloudsAffectedByWind = true;
    float layerScales[3] = {0, 0, 0};
    float layerScrollSpeeds[3] = {0, 0, 0};
    cString normalMapTexture;
};

// The water particles and the light beams under water (the same layout), with the defaults a
// scene record holds before its ocean table is read.
struct WaterParticleSettings {
    int32_t count = 500;
    float speed = 1.0f;
    cString textureFile{"white.dds"};
    cColour4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float tex[16] = {};
};
using BeamSettings = WaterParticleSettings;

struct HDRSettings {
    float brightPassThreshold = 0.2f, brightPassOffset = 0.8f, middleGray = 0.18f, adaptationFactor = 0.98f,
          bloomScale = 1.0f, minLuminance = 0.0f, maxLuminance = 1000.0f, newHdrParam0 = 3.0f, newHdrParam1 = 10.0f;
    bool antiBanding = false;
    float particleLuminanceMul = 1.0f;
};

struct MotionBlurSettings {
    float maxVelocity = 1.0f, velocityScale = 0.5f, minSpeed = 100.0f, divider = 600.0f, maxBlur = 100.0f;
    float unused[3] = {0, 0, 0};
};

struct UnderWaterWaveSettings {
    float horizSpeed = 4.0f, horizScale = 25.0f, horizPhase = 0.0f, horizAmplitude = 0.01f, vertSpeed = 2.7f,
          vertScale = 22.0f, vertPhase = 0.6f, vertAmplitude = 0.01f;
};
