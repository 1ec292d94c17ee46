#include "world/WorldLighting.h"

#include "environment/sky/Sky.h"
#include "render/HdrSetting.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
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
    void TearDown() override {
        g_HdrEnabled = false;
        sun.Release();
        lightSet.Release();
    }
    cLightSet& lightSet = *new cLightSet("AllLights");
    cDirectionalLight& sun = *new cDirectionalLight("TestDirectionalLight");
    const cAmbientLight& ambientLight = *lightSet.GetAmbientLight();
    WorldParams params;
};

} // namespace

TEST_F(WorldLightingTest, SceneWithoutLightsUsesTheBlockDefaults) {
    ApplyWorldLights(lightSet, sun, &params);
    ExpectColour(ambientLight.GetAmbientColor(), 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(ambientLight.GetUnderwaterAmbientColor(), 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(sun.GetDiffuseBaseColor(), 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(sun.GetDiffuseIntensity(), 1.0f);
    const float angle = 35.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(sun.GetDirection().x, std::sin(angle) * std::cos(angle), 1e-6f);
    EXPECT_NEAR(sun.GetDirection().y, std::sin(angle), 1e-6f);
    EXPECT_NEAR(sun.GetDirection().z, std::cos(angle) * std::cos(angle), 1e-6f);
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
        ExpectColour(ambientLight.GetAmbientColor(), c.r, c.g, c.b, 1.0f);
        // The cube always carries its luminance.
        ExpectColour(ambientLight.GetAmbientCubeColor(3), 0.4f, 0.8f, 1.2f, 1.0f);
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
    ExpectColour(sun.GetDiffuseBaseColor(), 0.9f, 0.8f, 0.7f, 1.0f);
    ExpectColour(sun.GetDiffuseColor(), 1.8f, 1.6f, 1.4f, 2.0f);
    ExpectColour(sun.GetUnderwaterDiffuseColor(), 0.1f, 0.2f, 0.3f, 0.4f);
    ExpectColour(sun.GetSpecularColor(), 1.5f, 1.5f, 1.5f, 1.5f);
    EXPECT_NEAR(sun.GetDirection().y, 1.0f, 1e-6f);
    EXPECT_NEAR(sun.GetDirection().x, 0.0f, 1e-6f);
}

TEST_F(WorldLightingTest, WithoutWorldParamsFollowsTheSkyAndKeepsIntensities) {
    sun.SetDiffuseIntensity(4.0f);
    cSky::sunDirection = cVector3{0.6f, 0.8f, 0.0f};
    ApplyWorldLights(lightSet, sun, nullptr);
    ExpectColour(ambientLight.GetAmbientColor(), 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(ambientLight.GetAmbientCubeColor(5), 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(sun.GetUnderwaterDiffuseColor(), 0.5f, 0.5f, 0.5f, 1.0f);
    ExpectColour(sun.GetSpecularBaseColor(), 0.0f, 0.0f, 0.0f, 1.0f);
    ExpectColour(sun.GetDiffuseColor(), 4.0f, 4.0f, 4.0f, 4.0f);
    EXPECT_EQ(sun.GetDirection().x, 0.6f);
    EXPECT_EQ(sun.GetDirection().y, 0.8f);
}

TEST_F(WorldLightingTest, SetsUpTheSceneLightSetAndItsSun) {
    cScene* scene = new cScene("world");
    params.lights.sunLuminance = 2.0f;
    cDirectionalLight* light = SetUpWorldLights(*scene, &params);
    cLightSet* allLights = scene->GetLightSet();
    ASSERT_NE(allLights, nullptr);
    EXPECT_STREQ(allLights->GetName().CStr(), "AllLights");
    EXPECT_EQ(allLights->FirstLight(), light);
    EXPECT_STREQ(light->GetName().CStr(), "TestDirectionalLight");
    EXPECT_EQ(light->GetLocalMatrix(), cMatrix4::Identity());
    EXPECT_FLOAT_EQ(light->GetDiffuseColor()[0], 2.0f);
    ExpectColour(allLights->GetAmbientLight()->GetAmbientColor(), 0.5f, 0.5f, 0.5f, 1.0f);
    // A scene that has a set keeps it.
    cDirectionalLight* second = SetUpWorldLights(*scene, nullptr);
    EXPECT_EQ(scene->GetLightSet(), allLights);
    EXPECT_EQ(allLights->Lights().size(), 2u);
    EXPECT_EQ(allLights->FirstLight(), light);
    light->Release();
    second->Release();
    scene->Release();
}
