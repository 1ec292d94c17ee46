// The weather around the camera: the rain node's drops and its camera effects, the rain controller
// with the weather presets, the lightning bolts' flash rhythm, the sheet lightning's records, the
// screen water drops and their element, and the skybox's texture sets.
#include "core/random/RandomThreads.h"
#include "environment/effects/RainController.h"
#include "environment/effects/ThunderstormElement.h"
#include "environment/effects/WaterDropsElement.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/LightningBolts.h"
#include "environment/sky/Rain.h"
#include "environment/sky/Sky.h"
#include "environment/sky/SkyLightning.h"
#include "environment/sky/Skybox.h"
#include "environment/sky/WaterDropLayer.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Scene.h"
#include "render/EnvironmentSettings.h"

#include "support/FileHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

TEST(RainTest, DropCountsAreHeldToWhatSixteenBitIndicesReach) {
    const struct {
        float asked;
        int32_t made;
    } cases[] = {{1400.0f, 1400}, {0.0f, 0},         {-5.0f, 0},     {std::nanf(""), 0}, {16383.9f, 16383},
                 {1e9f, 16383},   {INFINITY, 16383}, {-INFINITY, 0}, {2.5f, 2}, {16384.0f, 16383}};
    for (const auto& c : cases)
        EXPECT_EQ(cRain::WholeDropCount(c.asked), c.made) << c.asked;

    sRainParams params;
    params.dropCount = 1e9f;
    SetRainDropFactor(0.25f);
    cRain* rain = cRain::Build(params, nullptr);
    EXPECT_FLOAT_EQ(GetRainDropFactor(), 1.0f);
    ASSERT_EQ(rain->Drops().size(), 16383u);
    EXPECT_EQ(rain->Indices().back(), 4 * 16382 + 3);
    for (const sRainDrop& drop : rain->Drops()) {
        ASSERT_LE(std::fabs(drop.x), 15.0f);
        ASSERT_GE(drop.width, 0.1f);
        ASSERT_LE(drop.length, 0.95f + 0.9f + 1e-5f);
    }
    // Corners (0, 0), (1, 0), (1, 1), (0, 1): extent (width x cu, -length x cv).
    const sRainVertex& corner = rain->Vertices()[2];
    EXPECT_FLOAT_EQ(corner.extent[0], rain->Drops()[0].width);
    EXPECT_FLOAT_EQ(corner.extent[1], -rain->Drops()[0].length);
    EXPECT_EQ(corner.colour, 0x80D0D0FFu);
    rain->PrepareDraw(cMatrix4{}, 12.5f);
    EXPECT_FLOAT_EQ(rain->BoxCentre()[2], 20.0f);
    EXPECT_FLOAT_EQ(rain->Time(), 12.5f);
    rain->Release();
}

TEST(RainTest, ControllerAppliesPresetsAndReplacesItsRain) {
    auto scene = Adopt(new cScene(cString("world")));
    auto sky = Adopt(new cSky(scene.Get(), cString("sky_001")));
    auto* camera = new cCamera(cString("Operator"));
    auto fog = Adopt(new cFogSettings());
    camera->SetFogSettings(fog.Get());
    cRainController controller;
    EnvironmentSettings storm;
    storm.isRain = true;
    storm.rainDropNum = 300;
    storm.rainDropLengthMin = 0.5f;
    storm.rainDropLengthMax = 2.0f;
    storm.linFogDistEnd = 1234.0f;
    storm.cloudsAffectedByWind = false;
    // 127.5, 306 (held at 255), 63.75 and 255 truncate to the bytes 7F, FF, 3F and FF.
    storm.fogColor = {0.5f, 1.2f, 0.25f, 1.0f};
    controller.ApplyWeather(storm, scene.Get(), camera, sky.Get());
    ASSERT_TRUE(camera->HasFogOverride());
    EXPECT_EQ(camera->GetFogOverride(), 0xFF7FFF3Fu);
    cRain* first = controller.Rain();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetScene(), scene.Get());
    EXPECT_EQ(first->Drops().size(), 300u);
    EXPECT_FLOAT_EQ(controller.Params().lengthRange, 1.5f);
    EXPECT_EQ(controller.Params().colour, 0x80D0D0FFu);
    EXPECT_FLOAT_EQ(fog->GetDistEnd(), 1234.0f);
    EXPECT_EQ(sky->GetClouds()->GetWindAffected(), 0);

    // A second preset replaces the node; values no preset sets keep theirs.
    storm.rainDropNum = 20;
    controller.ApplyWeather(storm, scene.Get(), camera, sky.Get());
    ASSERT_NE(controller.Rain(), nullptr);
    EXPECT_EQ(controller.Rain()->Drops().size(), 20u);
    EXPECT_FLOAT_EQ(controller.Params().boxHalfSize, 15.0f);
    EXPECT_STREQ(controller.Params().texture.CStr(), "raindrop.tga");
    // At 20 percent and below sea level the rain starts no effect on the camera.
    SetRainDropFactor(0.2f);
    camera->SetPosition(cVector3{0.0f, -5.0f, 0.0f});
    controller.UpdateRain(0.05f, camera);
    EXPECT_EQ(controller.Rain()->RainCloud(), nullptr);
    EXPECT_EQ(controller.Rain()->Splashes(), nullptr);

    EnvironmentSettings clear;
    controller.ApplyWeather(clear, scene.Get(), camera, sky.Get());
    EXPECT_EQ(controller.Rain(), nullptr);
    controller.UpdateRain(0.05f, camera);
    camera->Release();
}

TEST(LightningTest, BoltsFlashOneToFourMoreTimesEachDimmerAndNeverChooseTheSeventh) {
    cLightningBolts bolts;
    bolts.Create(nullptr);
    EXPECT_LE(bolts.Timer(), cLightningBolts::kLongestPause);
    std::set<uint32_t> chosen;
    int32_t strikes = 0;
    const float dt = 0.02f;
    std::set<int32_t> repeatCounts;
    int32_t repeats = -1;
    for (int32_t frame = 0; frame < 200000 && strikes < 60; ++frame) {
        const uint32_t before = bolts.FlashesLeft();
        const float ageBefore = bolts.FlashAge();
        cVector3 thunder;
        const bool struck =
            bolts.UpdateFrom(cVector3{0, 10, 0}, cVector3{0, 0, 1}, cVector3{1, 0, 0}, nullptr, dt, thunder);
        if (struck) {
            if (repeats >= 0) repeatCounts.insert(repeats);
            repeats = 0;
            ++strikes;
            chosen.insert(bolts.CurrentBolt());
            const float d = std::hypot(thunder.x, thunder.z);
            ASSERT_GE(d, 200.0f - 1e-2f);
            ASSERT_LE(d, 1500.0f + 1e-2f);
            ASSERT_GE(bolts.FlashesLeft(), 1u);
            ASSERT_LE(bolts.FlashesLeft(), 4u);
            EXPECT_EQ(LightningIntensity(), 0.0f);
        } else if (bolts.FlashesLeft() + 1 == before) {
            ++repeats;
            EXPECT_EQ(LightningIntensity(), 0.0f);
        } else if (ageBefore >= 0.0f && bolts.FlashAge() >= 0.0f) {
            // Mid-flash: 1 - (6 - flashes left) x 0.14.
            EXPECT_NEAR(LightningIntensity(), 1.0f - (6.0f - static_cast<float>(bolts.FlashesLeft())) * 0.14f, 1e-5f);
        }
    }
    EXPECT_EQ(strikes, 60);
    EXPECT_EQ(chosen.count(6u), 0u);
    for (int32_t r : repeatCounts) {
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 4);
    }
    bolts.Clear();
    EXPECT_EQ(LightningIntensity(), 0.0f);
}

TEST(LightningTest, SheetLightningKeepsItsLimitsAndMakesNoPictureWithoutPictures) {
    sLightningDef def;
    def.maxStrikes = 40;
    def.spawnDelay = 0.0f;
    auto* sky = new cSkyLightning(nullptr, &def);
    EXPECT_EQ(sky->PictureItem(), nullptr);
    for (int32_t i = 0; i < 200; ++i) {
        sky->UpdateStrikes(0.01f);
        ASSERT_LE(sky->Quads().size(), 49u);
        ASSERT_TRUE(sky->Pictures().empty());
        ASSERT_EQ(sky->QuadVertices().size(), sky->Quads().size() * 4);
    }
    sky->Release();

    // With a picture, pictures come from strikes of two quads or more, near the horizon.
    def.pictures.push_back({0.5f, 0.5f, cString("bolt"), nullptr});
    def.minLife = def.maxLife = 10.0f;
    auto* withPictures = new cSkyLightning(nullptr, &def);
    size_t most = 0;
    for (int32_t i = 0; i < 100; ++i) {
        withPictures->UpdateStrikes(0.01f);
        most = std::max(most, withPictures->Pictures().size());
        for (const sLightningRecord& p : withPictures->Pictures())
            ASSERT_LE(p.direction.y * cSkyLightning::kSphereRadius, 400.0f);
        ASSERT_LE(withPictures->Pictures().size(), 49u);
    }
    EXPECT_GT(most, 0u);
    withPictures->Release();
}

TEST(WaterDropsTest, ElementCountsByDistanceAndTheLayersShareABudget) {
    const struct {
        float distance, radius;
        int32_t count, drops;
    } cases[] = {{0, 10, 50, 50}, {10, 10, 50, 50}, {15, 10, 50, 25}, {20, 10, 50, 0}, {500, 10, 50, 0},
                 {0, 0, 50, 50},  {1, 0, 50, 0},    {0, NAN, 50, 50}, {3, -1, 50, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(WaterDropsAtDistance(c.distance, c.radius, c.count), c.drops) << c.distance << " " << c.radius;

    EXPECT_EQ(cWaterDropLayer::FramesOf(256, 64), 4);
    EXPECT_EQ(cWaterDropLayer::FramesOf(64, 0), 1);
    EXPECT_EQ(cWaterDropLayer::FramesOf(32, 64), 1);

    cWaterDropLayer* big = CreateWaterDropLayer();
    big->SetDropCount(2900);
    big->Start(nullptr, cMatrix4{}, 1.5f);
    cWaterDropLayer* more = CreateWaterDropLayer();
    more->SetDropCount(200);
    more->Start(nullptr, cMatrix4{}, 1.5f);
    EXPECT_EQ(more->DropCount(), 100);
    cWaterDropLayer* none = CreateWaterDropLayer();
    none->SetDropCount(10);
    none->Start(nullptr, cMatrix4{}, 1.5f);
    EXPECT_EQ(none->DropCount(), 0);
    EXPECT_FALSE(none->IsVisibleFor(nullptr, 1.0f));
    EXPECT_EQ(cWaterDropLayer::TotalDrops(), 3000);
    none->Release();
    more->Release();
    big->Release();
    EXPECT_EQ(cWaterDropLayer::TotalDrops(), 0);
}

TEST(WaterDropsTest, StickyDropsStayAndOthersSlideOnceUnstuck) {
    cWaterDropLayer* layer = CreateWaterDropLayer();
    layer->SetDropCount(20);
    layer->SetStickyPercent(50.0f);
    layer->SetLifeRange(100.0f, 100.0f);
    layer->SetBottomHalf(0);
    layer->Start(nullptr, cMatrix4{}, 1.0f);
    // Drop numbers 1 to 9 are below 50 % of 20: sticky, with a doubled life.
    std::vector<sWaterDrop> start = layer->Drops();
    EXPECT_EQ(start[8].stickiness, 1000.0f);
    EXPECT_FLOAT_EQ(start[8].life, 200.0f);
    EXPECT_EQ(start[9].stickiness, 1.0f);
    // The followed unit moves: only drops at stickiness 1 or less are pushed.
    layer->Update(cMatrix4{}, cVector3{5, 0, 0}, 0.1f);
    EXPECT_EQ(layer->Drops()[0].x, start[0].x);
    EXPECT_EQ(layer->Drops()[0].y, start[0].y);
    EXPECT_NE(layer->Drops()[12].x, start[12].x);
    // After 5 s a non-sticky drop runs down at full speed; the sticky ones still hold.
    for (int32_t i = 0; i < 60; ++i)
        layer->Update(cMatrix4{}, cVector3{5, 0, 0}, 0.1f);
    EXPECT_EQ(layer->Drops()[12].stickiness, 0.0f);
    EXPECT_LT(layer->Drops()[12].y, start[12].y);
    EXPECT_EQ(layer->Drops()[0].y, start[0].y);
    EXPECT_EQ(layer->LiveDrops(), 20);
    EXPECT_TRUE(layer->IsVisibleFor(nullptr, 1.0f));
    EXPECT_EQ(layer->Vertices().size(), 80u);
    layer->Release();
}

TEST(SkyboxTest, PartsChooseTheirSetByMarkerAndTheBoxTurns) {
    const struct {
        const char* name;
        int32_t set;
    } cases[] = {
        {"skyboxdummy_a.tga", 0}, {"Models/SKYBOXDUMMY_B.dds", 1}, {"x_skyboxdummy_c", 2}, {"sky.tga", 0}, {"", 0},
        {"skyboxdummy_d", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(cSkybox::SetIndexFor(cString(c.name)), c.set) << c.name;

    auto sky = Adopt(new cSky(nullptr, cString("sky_001")));
    sky->GetSkybox()->SetLuminance(2.0f);
    sky->SetSky(cString("sky_night"));
    EXPECT_STREQ(sky->SkyboxName().CStr(), "sky_night");
    EXPECT_EQ(sky->GetSkybox()->GetLuminance(), 0.0f);
}

} // namespace
