#include "app/WorldLighting.h"

#include "environment/Sky.h"
#include "render/HdrSetting.h"
#include "scene/Light.h"
#include "scene/LightSet.h"
#include "world/WorldParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectColour(const float (&actual)[4], float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(actual[0], r);
    EXPECT_FLOAT_EQ(actual[1], g);
    EXPECT_FLOAT_EQ(actual[2], b);
    EXPECT_FLOAT_EQ(actual[3], a);
}

class WorldLightingTest : public ::testing::Test {
protected:
    void TearDown() override { g_HdrEnabled = false; }
    cLightSet lightSet;
    cLight sun{"TestDirectionalLight"};
    WorldParams params;
};

} // namespace

TEST_F(WorldLightingTest, SceneWithoutLightsUsesTheBlockDefaults) {
    ApplyWorldLights(lightSet, sun, &params);
    ExpectColour(lightSet.ambient, 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(lightSet.underwaterAmbient, 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(sun.Color(), 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(sun.Intensity(), 1.0f);
    const float angle = 35.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(sun.direction.x, std::sin(angle) * std::cos(angle), 1e-6f);
    EXPECT_NEAR(sun.direction.y, std::sin(angle), 1e-6f);
    EXPECT_NEAR(sun.direction.z, std::cos(angle) * std::cos(angle), 1e-6f);
}

TEST_F(WorldLightingTest, AmbientCarriesLuminanceOnlyWithHdr) {
    struct sCase {
        bool hdr;
        float r, g, b;
    };
    const sCase cases[] = {{true, 0.4f, 0.8f, 1.2f}, {false, 0.2f, 0.4f, 0.6f}};
    float ambient[4] = {0.2f, 0.4f, 0.6f, 2.0f};
    for (int32_t i = 0; i < 4; ++i)
        params.lights.ambient[i] = ambient[i];
    for (int32_t i = 0; i < 4; ++i)
        params.lights.ambientCube[3][i] = ambient[i];
    for (const sCase& c : cases) {
        g_HdrEnabled = c.hdr;
        ApplyWorldLights(lightSet, sun, &params);
        ExpectColour(lightSet.ambient, c.r, c.g, c.b, 1.0f);
        // The cube always carries its luminance.
        ExpectColour(lightSet.ambientCube[3], 0.4f, 0.8f, 1.2f, 1.0f);
    }
}

TEST_F(WorldLightingTest, SunTakesColoursIntensitiesAndAngles) {
    WorldParams::sWorldLights& block = params.lights;
    const float sunColour[4] = {0.9f, 0.8f, 0.7f, 1.0f};
    for (int32_t i = 0; i < 4; ++i) {
        block.sun[i] = sunColour[i];
        block.underwaterSun[i] = 0.1f * static_cast<float>(i + 1);
        block.specular[i] = 0.5f;
    }
    block.sunLuminance = 2.0f;
    block.specularLuminance = 3.0f;
    block.verticalAngle = 3.14159265f / 2.0f;
    block.horizontalAngle = 0.0f;
    ApplyWorldLights(lightSet, sun, &params);
    ExpectColour(sun.Color(), 0.9f, 0.8f, 0.7f, 1.0f);
    ExpectColour(sun.ScaledColor(), 1.8f, 1.6f, 1.4f, 2.0f);
    ExpectColour(sun.underwaterColor, 0.1f, 0.2f, 0.3f, 0.4f);
    ExpectColour(sun.ScaledSpecular(), 1.5f, 1.5f, 1.5f, 1.5f);
    EXPECT_NEAR(sun.direction.y, 1.0f, 1e-6f);
    EXPECT_NEAR(sun.direction.x, 0.0f, 1e-6f);
}

TEST_F(WorldLightingTest, WithoutWorldParamsFollowsTheSkyAndKeepsIntensities) {
    sun.SetIntensity(4.0f);
    cSky::sunDirection = cVector3{0.6f, 0.8f, 0.0f};
    ApplyWorldLights(lightSet, sun, nullptr);
    ExpectColour(lightSet.ambient, 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(lightSet.ambientCube[5], 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(sun.underwaterColor, 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(sun.specularColor, 0.0f, 0.0f, 0.0f, 1.0f);
    ExpectColour(sun.ScaledColor(), 4.0f, 4.0f, 4.0f, 4.0f);
    EXPECT_EQ(sun.direction.x, 0.6f);
    EXPECT_EQ(sun.direction.y, 0.8f);
}
