#include "world/WorldParams.h"

#include "core/text/TextLexer.h"
#include "files/FileSystemX86.h"
#include "media/MusicManager.h"
#include "render/EnvironmentSettings.h"
#include "render/ShaderParameterTable.h"
#include "script/proptree/PropTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<CPropTree> Tree(const std::string& text) {
    auto tree = std::make_unique<CPropTree>();
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    EXPECT_TRUE(tree->Parse(lexer, false, nullptr)) << text;
    return tree;
}

class WorldParamsReadTest : public ::testing::Test {
protected:
    void TearDown() override { SetHdrSwitch(false); }
    void Read(const std::string& text, bool sound = false) {
        WorldParams::ReadSceneRootProps(*Tree(text), scene, sound);
    }
    WorldParams scene;
};

// What a scene record holds before any table of its file is read; a new record also puts the
// terrain-shading values a scene's materials changed back to theirs.
TEST(SceneEnvironmentDefaults, ANewRecordHoldsTheDefaultsAndResetsTheTerrainShading) {
    *GetTerrainShaderConstants().Single("d_Dirt_Height") = 99.0f;
    GetTerrainShaderConstants().subtypes[2][1] = 0.5f;
    GetTerrainShaderConstants().shadowShotSize = 5.0f;
    const WorldParams scene;
    const EnvironmentSettings& env = scene.environment;
    EXPECT_FALSE(env.isRain);
    EXPECT_EQ(env.rainDropNum, 1400);
    EXPECT_EQ((std::vector<float>(env.rainSpeed, env.rainSpeed + 3)), (std::vector<float>{6.0f, -12.0f, 3.0f}));
    // (208, 208, 255, 128) stored blue, green, red, alpha from the lowest byte.
    EXPECT_EQ((std::vector<int>(env.rainColor, env.rainColor + 4)), (std::vector<int>{255, 208, 208, 128}));
    EXPECT_EQ(env.fogColor, (cColour4{0.644f, 0.64f, 0.667f, 0.0f}));
    EXPECT_EQ(env.linFogDistEnd, 7500.0f);
    EXPECT_EQ(env.linFogUwHeightEnd, -120.0f);
    EXPECT_EQ(env.uwExpHeightMaxvalue, 0.995f);
    EXPECT_EQ(env.windDirection, 0.5f);
    EXPECT_EQ(env.windSpeed, 64.0f);
    EXPECT_EQ(env.waveHeight, 80.0f);
    EXPECT_STREQ(env.causticsType.CStr(), "CausticsDayLight");
    EXPECT_EQ(env.reflectionTint, (cColour4{0.13f, 0.28f, 0.31f, 1.0f}));
    for (const cString* name : {&env.reflectionCubeMap, &env.cloudShadowMap, &env.diffAtlas, &env.normAtlas,
                                &env.maskTexture, &env.noiseTexture, &env.staticShadowTexture})
        EXPECT_STREQ(name->CStr(), "white.tga");
    for (const WaterParticleSettings* params : {&scene.waterParticles, &scene.beams}) {
        EXPECT_EQ(params->count, 500);
        EXPECT_EQ(params->speed, 1.0f);
        EXPECT_STREQ(params->textureFile.CStr(), "white.dds");
        EXPECT_EQ(params->color, (cColour4{1.0f, 1.0f, 1.0f, 1.0f}));
    }
    const TerrainShaderConstants& terrain = GetTerrainShaderConstants();
    EXPECT_EQ(*GetTerrainShaderConstants().Single("d_Dirt_Height"), 30.0f);
    EXPECT_EQ(*GetTerrainShaderConstants().Single("cb_GROUND_Dirt_Rock_Slope"), 0.3f);
    EXPECT_EQ(*GetTerrainShaderConstants().Single("eb_UW_TerrSlope_Scale"), 0.03f);
    EXPECT_EQ(*GetTerrainShaderConstants().Single("x_Noise_UVmul"), 3.0f);
    EXPECT_EQ(terrain.subtypes[2][1], 0.2f);
    EXPECT_EQ(terrain.shadowShotSize, 1000.0f);
}

TEST_F(WorldParamsReadTest, StageScriptsAndDefaultsOfTheRootTable) {
    Read("{ StageScript = S \"old\"; StageScriptIslandCapture = S \"isle\"; StageScriptDuel = S \"duel\"; }");
    EXPECT_STREQ(scene.stageScripts[8].CStr(), "old");
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(scene.stageScripts[static_cast<size_t>(i)].CStr(), "isle");
    EXPECT_STREQ(scene.stageScripts[4].CStr(), "duel");
    EXPECT_EQ(scene.dummyAiEnabled, 3);
    EXPECT_EQ(scene.maxPlayerNum, 8);
    EXPECT_EQ(scene.competitiveModeParty, 0);

    Read("{ StageScript = S \"old\"; GameStageScript = S \"new\"; DummyAIEnabled = I 1; MaxPlayerNum = I 4; "
         "MultiPlay { Player2 { Party = I 1; Race = I 2; Unit1 { Name = S \"Tug\"; Icon = I 7; ClassId = I 12; "
         "Pool2 { Icon = I 3; Num = I 5; } } } } }");
    EXPECT_STREQ(scene.stageScripts[8].CStr(), "new");
    EXPECT_EQ(scene.dummyAiEnabled, 1);
    EXPECT_EQ(scene.maxPlayerNum, 4);
    const auto& slot = scene.players[1];
    EXPECT_EQ(slot.party, 1);
    EXPECT_EQ(slot.race, 2);
    EXPECT_EQ(slot.units[0].icon, -1);
    EXPECT_STREQ(slot.units[1].name.CStr(), "Tug");
    EXPECT_EQ(slot.units[1].classId, 12);
    EXPECT_EQ(slot.units[1].pools[2].num, 5);
    EXPECT_EQ(slot.units[1].pools[0].icon, -1);
}

TEST_F(WorldParamsReadTest, CloudAreasSkipEmptyOnesAndCapTheirCount) {
    Read("{ Cloud { Area01 { Num = I 4; BoxMinX = I -10; BoxMaxX = F 10.5; SmallWeight = F 1; } "
         "Area02 { Num = I 0; } Area03 { Num = I 100000; } Area05 { Num = I 3; } } }");
    ASSERT_EQ(scene.cloudAreaCount, 2);
    EXPECT_EQ(scene.cloudAreas[0].count, 4);
    EXPECT_EQ(scene.cloudAreas[0].boxMin[0], -10.0f);
    EXPECT_EQ(scene.cloudAreas[0].boxMax[0], 10.5f);
    EXPECT_EQ(scene.cloudAreas[1].count, 256);
}

// The scene's music reaches the music manager on the full pass only: every mood of a party the
// table names is registered, a mood without a file as an empty entry in place of the last scene's.
TEST_F(WorldParamsReadTest, SceneMusicIsRegisteredWithTheMusicManager) {
    cMusicManager music;
    cMusicRequest old;
    old.fileName = "sound/music/old.wav";
    music.SetMusicEntry(old, 0, 1);
    music.SetMusicEntry(old, 1, 5);
    const std::string root = "{ Sound { Music { Party0 { Calm { FileName = S \"patrol.wav\"; Channel = S \"calm\"; } "
                             "Tension { Channel = S \"tense\"; } } Party1 { Action { FileName = S \"battle.wav\"; } } "
                             "} } }";
    Read(root, false);
    EXPECT_STREQ(music.Entry(0, 1).fileName.CStr(), "sound/music/old.wav") << "the header passes read no sound";

    Read(root, true);
    EXPECT_STREQ(music.Entry(0, 5).fileName.CStr(), "sound/music/patrol.wav");
    EXPECT_STREQ(music.Entry(0, 5).channelSet.CStr(), "calm");
    EXPECT_STREQ(music.Entry(0, 1).fileName.CStr(), "");
    EXPECT_STREQ(music.Entry(0, 1).channelSet.CStr(), "tense");
    EXPECT_STREQ(music.Entry(1, 2).fileName.CStr(), "sound/music/battle.wav");
    EXPECT_STREQ(music.Entry(1, 5).fileName.CStr(), "");
    EXPECT_STREQ(scene.music[0][5].path.CStr(), "sound/music/patrol.wav");

    // A scene without a party-0 table leaves that party's entries; party 1 is read as before.
    Read("{ Sound { Music { Party1 { Calm { FileName = S \"harbour.wav\"; } } } } }", true);
    EXPECT_STREQ(music.Entry(0, 5).fileName.CStr(), "sound/music/patrol.wav");
    EXPECT_STREQ(music.Entry(1, 5).fileName.CStr(), "sound/music/harbour.wav");
    EXPECT_STREQ(music.Entry(1, 2).fileName.CStr(), "");
}

TEST_F(WorldParamsReadTest, AfterEffectsSplitAtCommasOutsideQuotes) {
    struct sCase {
        const char* text;
        std::vector<std::string> pieces;
    };
    const sCase cases[] = {
        {"\"Bloom\",\"Grain\"", {"Bloom", "Grain"}},
        {"\"a,b\",,c,", {"a,b", "c"}},
        {",,", {}},
        {"\"\"x\"\"", {"x"}},
    };
    for (const sCase& c : cases) {
        WorldParams fresh;
        WorldParams::ReadAfterEffects(c.text, fresh);
        std::vector<std::string> pieces;
        for (int32_t i = 0; i < fresh.afterEffects.Count(); ++i)
            pieces.emplace_back(fresh.afterEffects[i].CStr());
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

TEST_F(WorldParamsReadTest, LightsAnglesSkyAndCubeMaps) {
    const std::string text = "{ g_Environment { Skybox = S \"sky\"; ReflCubemap = S \"bay.dds\"; Lights { "
                             "Ambient { R = F 1; G = F 0.5; B = F 0; L = F 2; } AmbientLumScale = F 0.5; "
                             "AmbientLumOffset = F 1; Diffuse { R = F 0.5; G = F 0.5; B = F 0.5; } "
                             "Angles { HorizontalAngle = I 90; VerticalAngle = I 45; } } } }";
    Read(text);
    EXPECT_FLOAT_EQ(scene.lights.horizontalAngle, 1.5707964f);
    EXPECT_FLOAT_EQ(scene.lights.verticalAngle, 0.7853982f);
    EXPECT_FLOAT_EQ(scene.lightAnglesCopy[0], 1.5707964f);
    EXPECT_EQ(scene.lights.ambient[3], 2.0f);
    EXPECT_EQ(scene.lights.sun[0], 0.5f);
    // Without "Specular": grey, luminance 1.
    EXPECT_EQ(scene.lights.specular[0], 0.6f);
    EXPECT_EQ(scene.lights.specular[3], 1.0f);
    EXPECT_EQ(scene.lights.specularLuminance, 1.0f);
    EXPECT_STREQ(scene.skybox.CStr(), "sky");
    EXPECT_STREQ(scene.environment.reflectionCubeMap.CStr(), "bay.dds");
    EXPECT_STREQ(scene.environment.oceanReflectionCubeMap.CStr(), "bay_ocean.dds");

    SetHdrSwitch(true);
    WorldParams hdr;
    WorldParams::ReadSceneRootProps(*Tree(text), hdr, false);
    EXPECT_STREQ(hdr.skybox.CStr(), "HDR_sky");
    EXPECT_STREQ(hdr.environment.reflectionCubeMap.CStr(), "HDR_bay.dds");
    EXPECT_STREQ(hdr.environment.oceanReflectionCubeMap.CStr(), "HDR_bay_ocean.dds");
    EXPECT_FLOAT_EQ(hdr.lights.sun[0], std::pow(0.5f, 2.2f));
    EXPECT_FLOAT_EQ(hdr.lights.ambient[1], std::pow(0.5f, 2.2f));

    // A name under four characters has no extension to cut.
    WorldParams shortName;
    SetHdrSwitch(false);
    WorldParams::ReadSceneRootProps(*Tree("{ g_Environment { ReflCubemap = S \"ab\"; } }"), shortName, false);
    EXPECT_STREQ(shortName.environment.oceanReflectionCubeMap.CStr(), "ab_ocean.dds");
}

TEST_F(WorldParamsReadTest, OceanColoursParticlesAndConversion) {
    const std::string text =
        "{ g_Ocean { Optics { 1SprayTintColor { R = F 0.5; G = F 0; B = F -0.5; } "
        "1ReflectionTint { R = F 0.5; G = F 0.5; B = F 0.5; } } "
        "Fog { UWFogColor { R = F 1; G = F 1; B = F 1; L = F 0.5; MaxDarken = F 0.3; } "
        "UWExpDistMinvalue = I 50; } "
        "WaterParticle { NumParticles = I 9; Tex04 = I 2; } Beam { NumBeams = I 3; Tex04 = I 2; } } "
        "g_Weather { Fog { DirFogColor { Back { R = F 0.5; G = F 0.5; B = F 0.5; L = F 2; } } } } }";
    Read(text);
    const EnvironmentSettings& env = scene.environment;
    // The spray tint is converted even with the switch off; the sign is dropped.
    EXPECT_FLOAT_EQ(env.sprayTintColor[0], std::pow(0.5f, 2.2f));
    EXPECT_EQ(env.sprayTintColor[1], 0.0f);
    EXPECT_FLOAT_EQ(env.sprayTintColor[2], std::pow(0.5f, 2.2f));
    EXPECT_EQ(env.reflectionTint[0], 0.5f);
    EXPECT_EQ(env.uwFogColor, (cColour4{0.5f, 0.5f, 0.5f, 0.3f}));
    EXPECT_FLOAT_EQ(env.uwExpDistMinvalue, 0.5f);
    EXPECT_EQ(scene.waterParticles.count, 9);
    EXPECT_EQ(scene.waterParticles.tex[4], 1.0f);
    EXPECT_EQ(scene.beams.count, 3);
    EXPECT_EQ(scene.beams.tex[4], 2.0f);
    EXPECT_EQ(env.dirFogColors[3], (cColour4{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(env.dirFogColors[0], (cColour4{0.4f, 0.4f, 0.4f, 0.0f}));

    SetHdrSwitch(true);
    WorldParams hdr;
    WorldParams::ReadSceneRootProps(*Tree(text), hdr, false);
    EXPECT_FLOAT_EQ(hdr.environment.reflectionTint[0], std::pow(0.5f, 2.2f));
    EXPECT_FLOAT_EQ(hdr.environment.uwFogColor[0], std::pow(0.5f, 2.2f));
    EXPECT_EQ(hdr.environment.uwFogColor[3], 0.3f);
    // The directional fog colours are never converted.
    EXPECT_EQ(hdr.environment.dirFogColors[3], (cColour4{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(WorldParamsReadTest, WithoutWeatherOnlyTheWeatherValuesReset) {
    Read("{ g_Ocean { Waves { WindSpeed = I 12; } } g_Weather { Rain { IsRain = B true; RainDropNum = I 5; } } }");
    EXPECT_TRUE(scene.environment.isRain);
    Read("{ g_Ocean { Waves { WindSpeed = I 30; } } }");
    EXPECT_FALSE(scene.environment.isRain);
    EXPECT_EQ(scene.environment.rainDropNum, 1400);
    EXPECT_EQ(scene.environment.windSpeed, 30.0f);
}

// With the HDR switch on: the fog colour is its RGB times "L" with "L" as its fourth value, then
// converted; the four directional fog colours are scaled the same way, fourth value 1, and never
// converted; an underwater light is scaled by its own "L" in all three components.
TEST_F(WorldParamsReadTest, FogAndUnderwaterColoursTakeTheirLuminance) {
    SetHdrSwitch(true);
    Read("{ g_Weather { Fog { FogColor { R = F 1; G = F 0.5; B = F 0.25; L = F 0.5; } "
         "DirFogColor { Right { R = F 1; G = F 0.5; B = F 0.25; L = F 0.5; } } } } "
         "g_Environment { Lights { UWAmbient { R = F 1; G = F 0.5; B = F 0.25; L = F 2; } } } }");
    const EnvironmentSettings& env = scene.environment;
    EXPECT_FLOAT_EQ(env.fogColor[0], std::pow(0.5f, 2.2f));
    EXPECT_FLOAT_EQ(env.fogColor[1], std::pow(0.25f, 2.2f));
    EXPECT_FLOAT_EQ(env.fogColor[2], std::pow(0.125f, 2.2f));
    EXPECT_EQ(env.fogColor[3], 0.5f);
    EXPECT_EQ(env.dirFogColors[0], (cColour4{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_FLOAT_EQ(scene.lights.underwaterAmbient[0], std::pow(2.0f, 2.2f));
    EXPECT_FLOAT_EQ(scene.lights.underwaterAmbient[1], 1.0f);
    EXPECT_FLOAT_EQ(scene.lights.underwaterAmbient[2], std::pow(0.5f, 2.2f));
    EXPECT_EQ(scene.lights.underwaterAmbient[3], 1.0f);
}

TEST_F(WorldParamsReadTest, TerrainConstantsAndTheLookUpTableName) {
    struct sCase {
        const char* path;
        const char* table;
    };
    const sCase cases[] = {
        {"maps/abcdefghijklmnopqrstuvwx.scn", "LUT_abcdefghijklmnopqrst.tga"},
        {"maps\\bay.scn", "LUT_bay.tga"},
        {"bay.scn", "LUT_bay.scn.tga"},
    };
    for (const sCase& c : cases) {
        WorldParams fresh;
        fresh.path = cString(c.path);
        WorldParams::ReadSceneRootProps(*Tree("{ g_Terrain { } }"), fresh, false);
        EXPECT_STREQ(GetTerrainShaderConstants().lookUpTable.CStr(), c.table) << c.path;
    }
    Read("{ g_Terrain { d_Shore_Height = I 7; h_UW_Color1 { R = F 0.5; G = F 0.25; B = F 1; } "
         "i_GROUND_subtypes { dirt_subtypes { d0_width = I 50; d1d2_delta = F 12.5; } } "
         "g_DiffAtlas = S \"atlas.dds\"; } }");
    TerrainShaderConstants& constants = GetTerrainShaderConstants();
    EXPECT_EQ(*constants.Single("d_Shore_Height"), 7.0f);
    EXPECT_EQ(*constants.Single("d_Dirt_Height"), 30.0f);
    EXPECT_EQ(constants.underwaterColours[1], (cColour4{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(constants.subtypes[4][0], 0.5f);
    EXPECT_FLOAT_EQ(constants.subtypes[4][3], 0.125f);
    EXPECT_FLOAT_EQ(constants.subtypes[0][0], 0.2f);
    EXPECT_STREQ(scene.environment.diffAtlas.CStr(), "atlas.dds");
    EXPECT_STREQ(scene.environment.normAtlas.CStr(), "white.tga");

    // A new environment block puts the constants back.
    EnvironmentSettings reset;
    EXPECT_EQ(*constants.Single("d_Shore_Height"), 3.5f);
}

TEST_F(WorldParamsReadTest, PostProcessingRecordsScaleTheirPercentages) {
    Read("{ g_PostProcess { HDR { AdaptationPercent = I 25; NewHDRParam0 = I 4; AntiBandingON = B true; } "
         "UnderWaterWave { HorizAmplitude = I 20; VertAmplitude = I 5; } "
         "Colorize { TextureName = S \"warm.tga\"; } } }");
    EXPECT_FLOAT_EQ(scene.hdr.adaptationFactor, 0.75f);
    EXPECT_EQ(scene.hdr.newHdrParam0, 4.0f);
    EXPECT_TRUE(scene.hdr.antiBanding);
    EXPECT_FLOAT_EQ(scene.underWaterWave.horizAmplitude, 0.02f);
    EXPECT_FLOAT_EQ(scene.underWaterWave.vertAmplitude, 0.005f);
    EXPECT_STREQ(scene.colorizeTexture.CStr(), "warm.tga");
    EXPECT_EQ(scene.motionBlur.maxVelocity, 1.0f);
}

// The scene's textures go to the shader definitions' texture-name substitutions, the one atlas
// under both of its names and the terrain's look-up table under its own.
TEST(WorldParamsResourcesTest, TheScenesTexturesBecomeTheShadersTextureNames) {
    cShaderParameterTable table;
    WorldParams scene;
    EnvironmentSettings& env = scene.environment;
    env.reflectionCubeMap = cString("cube.dds");
    env.cloudShadowMap = cString("clouds.dds");
    env.diffAtlas = cString("atlas.dds");
    env.normAtlas = cString("normals.dds");
    env.maskTexture = cString("mask.dds");
    env.noiseTexture = cString("noise.dds");
    env.staticShadowTexture = cString("shade.dds");
    GetTerrainShaderConstants().lookUpTable = cString("LUT_demo.tga");
    WorldParams::ApplySceneResources(scene);
    const std::pair<const char*, const char*> expected[] = {
        {"ReflectionCubeMap", "cube.dds"}, {"CloudShadowMap", "clouds.dds"}, {"DiffAtlas_A", "atlas.dds"},
        {"DiffAtlas_B", "atlas.dds"},      {"NormAtlas", "normals.dds"},     {"MaskTexture", "mask.dds"},
        {"NoiseTexture", "noise.dds"},     {"TerrainLUT", "LUT_demo.tga"},   {"StaticShadowTexture", "shade.dds"}};
    for (const auto& [key, name] : expected)
        EXPECT_STREQ(table.GetString(cString(key)).CStr(), name) << key;
    GetTerrainShaderConstants().lookUpTable = cString();
}

TEST(WorldParamsResourcesTest, TheScenesRenameScriptRedirectsFilesUntilTheNextScene) {
    cTempFolder folder;
    folder.Write("maps/renames.lua", "Files = { { name = \"a.txt\", newname = \"b.txt\" }, "
                                     "{ name = \"c.txt\", newname = \"d.txt\" } }\n");
    cFileSystemX86 fileSystem;
    fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1);
    WorldParams scene;
    scene.fileSystemLua = cString("maps/renames.lua");
    WorldParams::ApplySceneResources(scene);
    cString name("C.TXT");
    fileSystem.ApplyRedirect(name);
    EXPECT_STREQ(name.CStr(), "d.txt");

    WorldParams next;
    WorldParams::ApplySceneResources(next);
    cString again("a.txt");
    fileSystem.ApplyRedirect(again);
    EXPECT_STREQ(again.CStr(), "a.txt");
}

} // namespace
