#include "render/EnvironmentSettings.h"

#include <cmath>
#include <strings.h>

namespace {

bool g_hdrSwitch = false;

} // namespace

bool HdrSwitch() {
    return g_hdrSwitch;
}

void SetHdrSwitch(bool on) {
    g_hdrSwitch = on;
}

cColour4 ColourToLinear(const cColour4& colour) {
    cColour4 out = colour;
    for (int i = 0; i < 3; ++i)
        out[i] = colour[i] == 0.0f ? 0.0f : std::pow(std::fabs(colour[i]), 2.2f);
    return out;
}

const char* const TerrainShaderConstants::kSingleKeys[kSingleCount] = {"a_UW_Coral_Sand_Slope",
                                                                       "ab_UW_Sand_Rock_Slope",
                                                                       "a_UW_Coral_Sand_Delta",
                                                                       "ab_UW_Sand_Rock_Delta",
                                                                       "c_GROUND_Grass_Dirt_Slope",
                                                                       "cb_GROUND_Dirt_Rock_Slope",
                                                                       "b_SHORE_Sand_Rock_Delta",
                                                                       "c_GROUND_Grass_Dirt_Delta",
                                                                       "cb_GROUND_Dirt_Rock_Delta",
                                                                       "d_Shore_Height",
                                                                       "d_Dirt_Height",
                                                                       "e_TerrSlope_Scale",
                                                                       "e_UV_Scale",
                                                                       "e_MaskUV_Scale",
                                                                       "eb_UW_TerrSlope_Scale",
                                                                       "eb_UW_UV_Scale",
                                                                       "x_Slope_Noise_Divisor",
                                                                       "x_Slope_Noise_Scaler",
                                                                       "x_Noise_UVmul",
                                                                       "x_Height_Noise_Divisor",
                                                                       "x_Height_Noise_Scaler",
                                                                       "f_NmPower_Coral",
                                                                       "f_NmPower_Sand",
                                                                       "f_NmPower_Grass",
                                                                       "f_NmPower_Dirt",
                                                                       "f_NmPower_Rock"};

void TerrainShaderConstants::SetDefaults() {
    single = {0.002f, 0.05f, 0.02f, 0.05f, 0.01f, 0.3f, 0.1f, 0.15f, 0.15f, 3.5f, 30.0f, 0.7f, 2.0f,
              4.0f,   0.03f, 2.0f,  6.0f,  1.0f,  3.0f, 6.0f, 1.0f,  1.0f,  1.0f, 1.0f,  1.0f, 1.0f};
    for (cColour4& colour : underwaterColours)
        colour = {0.0f, 0.0f, 0.0f, 1.0f};
    for (auto& group : subtypes)
        group.fill(0.2f);
    shadowShotSize = 1000.0f;
    shadowShotOffsetX = 0.0f;
    shadowShotOffsetZ = 0.0f;
    lookUpTable = cString("white.tga");
    extra[0] = 150000.0f;
    extra[1] = 0.8f;
}

float* TerrainShaderConstants::Single(const char* key) {
    for (int32_t i = 0; i < kSingleCount; ++i)
        if (strcasecmp(kSingleKeys[i], key) == 0) return &single[static_cast<size_t>(i)];
    return nullptr;
}

TerrainShaderConstants& GetTerrainShaderConstants() {
    static TerrainShaderConstants constants = [] {
        TerrainShaderConstants made;
        made.SetDefaults();
        return made;
    }();
    return constants;
}

EnvironmentSettings::EnvironmentSettings() {
    GetTerrainShaderConstants().SetDefaults();
}
