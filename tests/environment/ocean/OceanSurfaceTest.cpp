// The ocean surface and the water environment without graphics: settings from the world, the wave
// levels, splashes and the texture sources' frames.
#include "environment/ocean/OceanSurface.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/CausticsTextureSource.h"
#include "environment/ocean/ShaderAnimTextureSource.h"
#include "render/EnvironmentSettings.h"
#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/ShaderSubsetDrawable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

TEST(WaterEnvironmentTest, TheWorldsWindAndWavesReachTheField) {
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    EnvironmentSettings environment;
    environment.windDirection = 0.5f;
    environment.windSpeed = 20.0f;
    environment.waveHeight = 30.0f;
    environment.choppyWavesFactor = 0.05f;
    environment.layerScales[0] = 4.0f;
    water->ApplyEnvironment(environment);
    const cOceanSurface& ocean = *water->GetOcean();
    EXPECT_FLOAT_EQ(ocean.windAngle, 3.1415927f * 0.5f);
    EXPECT_NEAR(ocean.windSin, 1.0f, 1e-6f);
    EXPECT_NEAR(ocean.GetWaveField()->windDirZ, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ocean.normalMapInvScale[0], 0.25f);
    EXPECT_FLOAT_EQ(ocean.invLayerScale, 1.0f / environment.layerScale);

    // Both spectrum passes start from the same seed: the result depends on the final values only.
    cRefPtr<cWaveField> direct;
    direct.Attach(new cWaveField);
    direct->SetParameters(3.1415927f * 0.5f, 20.0f, 30.0f, 2.0f, 0.05f, 5e-5f);
    EXPECT_EQ(ocean.GetWaveField()->InitialSpectrum(), direct->InitialSpectrum());
}

// Every drawn frame the world's fog, cached when the environment was applied, goes into the drawing
// camera's fog settings, each value to its own setter; the underwater colour reaches them too and,
// packed as ARGB, the camera's colour value.
TEST(WaterEnvironmentTest, TheFogGoesToTheCameraAndTheUnderwaterColourIsPacked) {
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    EnvironmentSettings environment;
    environment.fogColor = {0.1f, 0.2f, 0.3f, 0.4f};
    environment.dirFogColors[1] = {0.5f, 0.6f, 0.7f, 0.8f};
    environment.linFogDistDensity = 1.0f;
    environment.linFogDistStart = 2.0f;
    environment.linFogDistEnd = 3.0f;
    environment.linFogHeightDensity = 4.0f;
    environment.linFogHeightEnd = 5.0f;
    environment.linFogUwHeightEnd = 6.0f;
    environment.uwExpDistMaxdist = 7.0f;
    environment.uwExpDistMinvalue = 8.0f;
    environment.uwExpHeightCutdepth = 9.0f;
    environment.uwExpHeightMaxdepth = 10.0f;
    environment.uwExpHeightMaxvalue = 11.0f;
    environment.uwFogColor = {0.25f, 0.5f, 0.75f, 1.0f};
    water->ApplyEnvironment(environment);
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("Operator")));
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    camera->SetFogSettings(fog.Get());
    water->Update(camera.Get(), 10.0f, 10.0f);
    EXPECT_EQ(camera->GetFogOverride(), 0xFF3F7FBFu);
    EXPECT_FLOAT_EQ(fog->GetFogColor()[3], 0.4f);
    EXPECT_FLOAT_EQ(fog->GetDirFogColor(1)[0], 0.5f);
    EXPECT_FLOAT_EQ(fog->GetDirFogColor(0)[0], environment.dirFogColors[0][0]);
    EXPECT_FLOAT_EQ(fog->GetUnderwaterFogColor()[2], 0.75f);
    const float got[11] = {fog->GetDistDensity(),
                           fog->GetDistStart(),
                           fog->GetDistEnd(),
                           fog->GetHeightDensity(),
                           fog->GetHeightEnd(),
                           fog->GetUnderwaterHeightEnd(),
                           fog->GetUnderwaterDistMax(),
                           fog->GetUnderwaterDistMinValue(),
                           fog->GetUnderwaterCutDepth(),
                           fog->GetUnderwaterMaxDepth(),
                           fog->GetUnderwaterMaxValue()};
    for (int i = 0; i < 11; ++i)
        EXPECT_FLOAT_EQ(got[i], static_cast<float>(i + 1)) << i;

    const float colour[4] = {0.5f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ(PackColour(colour), 0x007FFF00u);
}

TEST(OceanSurfaceTest, WaveLevelsAverageDownToOneTexel) {
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    cOceanSurface& ocean = *water->GetOcean();
    ocean.GetWaveField()->Update(2.0f);
    const auto& level0 = ocean.WaveLevel(0);
    ASSERT_EQ(level0.size(), 64u * 64u);
    EXPECT_FLOAT_EQ(level0[5 * 64 + 3].values[1], ocean.GetWaveField()->NodeHeight(3, 5));
    EXPECT_FLOAT_EQ(level0[5 * 64 + 3].values[0], ocean.GetWaveField()->Displacement()[5 * 64 + 3].real());
    const auto& level1 = ocean.WaveLevel(1);
    EXPECT_FLOAT_EQ(level1[0].values[1],
                    (level0[0].values[1] + level0[1].values[1] + level0[64].values[1] + level0[65].values[1]) * 0.25f);
    EXPECT_EQ(ocean.WaveLevel(6).size(), 1u);
}

TEST(OceanSurfaceTest, SplashesMakeTrianglesAroundTheirCircle) {
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    cOceanSurface& ocean = *water->GetOcean();
    cSplash* first = ocean.AddSplash({10, 0, 20}, 2.0f, 3.0f, 4.0f);
    ocean.AddSplash({-5, 0, 0}, 1.0f, 1.0f, 1.0f);
    cSplash* third = ocean.AddSplash({0, 0, 0}, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(first->phase, (2.0f - 6.2831855f) / 4.0f);
    std::vector<float> vertices(3 * 3 * 10);
    ocean.WriteSplashVertices(vertices.data());
    // The first corner lies 2r beyond the centre along +z, the others r behind it.
    EXPECT_FLOAT_EQ(vertices[2], 24.0f);
    EXPECT_FLOAT_EQ(vertices[10 + 2], 18.0f);
    EXPECT_NEAR(vertices[10 + 0], 10.0f + 2.0f * std::sqrt(3.0f), 1e-5f);
    EXPECT_FLOAT_EQ(vertices[6], 2.0f);
    EXPECT_FLOAT_EQ(vertices[8], 3.0f);
    EXPECT_FLOAT_EQ(vertices[9], 4.0f);
    ocean.RemoveSplash(third);
    ocean.RemoveSplash(first);
    std::vector<float> left(3 * 10);
    ocean.WriteSplashVertices(left.data());
    EXPECT_FLOAT_EQ(left[3], -5.0f);
}

c3dObject* Drawable(const char* name, std::initializer_list<const char*> shaders, c3dNode* parent) {
    return ShaderSubsetDrawable<cShaderDefinition>(name, shaders, parent);
}

// A terrain model with a damp mesh, a mesh of a damp and an ordinary subset, and a mesh whose
// shader has the word only in its folder: the two damp meshes leave the model (the mixed one keeps
// only its damp subset), the others stay. Without a readable damp texture no region is made.
// Removing the model's root lets the damp meshes go; removing a root never added changes nothing.
TEST(OceanSurfaceTest, WaveDampMeshesLeaveTheTerrainModelForTheSea) {
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    cOceanSurface& ocean = *water->GetOcean();
    c3dObject* root = Drawable("island", {"shaderfx/terrain/bterrain.shfx"}, nullptr);
    c3dObject* lagoon = Drawable("lagoon", {"shaderfx/ocean/oceanwavedamp.shfx"}, root);
    c3dObject* harbour = Drawable("harbour", {"shaderfx/terrain/bterrain.shfx", "fx/oceanwavedamp_soft.fx"}, root);
    c3dObject* folder = Drawable("folder", {"oceanwavedamp/terrain.fx"}, root);
    lagoon->AddRef();
    harbour->AddRef();

    ocean.AddWaveDampSource(root);
    ASSERT_EQ(ocean.DampSources().size(), 2u);
    for (const auto& [owner, node] : ocean.DampSources()) {
        EXPECT_EQ(owner, root);
        EXPECT_TRUE(node == lagoon || node == harbour);
    }
    EXPECT_NE(ocean.DampSources()[0].second, ocean.DampSources()[1].second);
    EXPECT_EQ(lagoon->GetParent(), nullptr);
    EXPECT_EQ(harbour->GetParent(), nullptr);
    ASSERT_EQ(harbour->GetMesh()->GetSubsetCount(), 1);
    EXPECT_STREQ(harbour->GetMesh()->GetSubset(0)->GetMaterial()->GetShaderDefinition()->GetName().CStr(),
                 "fx/oceanwavedamp_soft.fx");
    EXPECT_EQ(folder->GetParent(), root);
    EXPECT_EQ(root->GetMesh()->GetSubsetCount(), 1);
    EXPECT_TRUE(ocean.DampRegions().empty());

    c3dNode* stranger = Drawable("stranger", {"shaderfx/ocean/oceanwavedamp.shfx"}, nullptr);
    ocean.RemoveWaveDampSource(stranger);
    EXPECT_EQ(ocean.DampSources().size(), 2u);
    ocean.RemoveWaveDampSource(root);
    EXPECT_TRUE(ocean.DampSources().empty());
    lagoon->Release();
    harbour->Release();
    stranger->Detach();
    root->Detach();
}

TEST(TextureSourceTest, FramesFollowTheTimeAndWrap) {
    const struct {
        float timeMs;
        uint32_t frame;
    } cases[] = {{0.0f, 0}, {99.0f, 0}, {100.0f, 1}, {850.0f, 0}, {1234.0f, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(cShaderAnimTextureSource::FrameAt(c.timeMs, 10.0f, 8), c.frame) << c.timeMs;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(cShaderAnimTextureSource::FrameAt(nan, 10.0f, 8), 0u);
    EXPECT_EQ(cShaderAnimTextureSource::FrameAt(1e30f, 1e10f, 8), 0u);
    EXPECT_EQ(cShaderAnimTextureSource::FrameAt(100.0f, nan, 8), 0u);
    // Negative times wrap through the low 32 bits before the modulo: -1 is 0xFFFFFFFF.
    EXPECT_EQ(cShaderAnimTextureSource::FrameAt(-100.0f, 10.0f, 7), 0xFFFFFFFFu % 7);
}

TEST(TextureSourceTest, AnEmptySourceShowsNothingAndKeepsItsFrame) {
    cRefPtr<cCausticsTextureSource> source;
    source.Attach(new cCausticsTextureSource);
    source->Update(500.0f);
    EXPECT_EQ(source->frame, 0u);
    EXPECT_EQ(source->GetTexture(), nullptr);
    source->SetIntensity(0.3f);
    source->SetTint(0.4f, 0.4f, 0.1f, 1.0f);
    EXPECT_FLOAT_EQ(source->tint[2], 0.1f);
}

} // namespace
