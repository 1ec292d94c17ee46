// The demo sky drawn on llvmpipe: the skybox model with the sky textures of data/textures and its
// shader, and a particle cloud built from the demo's sphere file with the puff texture, lit by the
// sun and from below, compared with the stored reference image (VARDECK_REWRITE_IMAGES=1 rewrites
// it).
#include "support/TestPaths.h"
#include "core/random/RandomGenerator.h"
#include "core/random/RandomThreads.h"
#include "environment/EnvironmentHost.h"
#include "environment/sky/CloudInstance.h"
#include "environment/sky/CloudModel.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/LightningBolts.h"
#include "environment/sky/Rain.h"
#include "environment/sky/Sky.h"
#include "environment/sky/SkyLightning.h"
#include "environment/sky/SkyObjectFactory.h"
#include "environment/sky/Skybox.h"
#include "environment/sky/WaterDropLayer.h"
#include "files/FileSystemX86.h"
#include "render/Material.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/Texture.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SceneColourTarget.h"
#include "support/SunlitScene.h"

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;
// Magenta: what no sky pixel may be (the stand-in for a missing texture is magenta and black).
constexpr uint32_t kClear = 0xFFFF00FF;

// A world that gives only its time; registered while it exists.
class cTimeOnlyHost : public cEnvironmentHost {
public:
    explicit cTimeOnlyHost(float time) : time(time) { SetCurrent(this); }
    ~cTimeOnlyHost() override { SetCurrent(nullptr); }
    cScene* WorldScene() const override { return nullptr; }
    c3dNode* WorldCamera() const override { return nullptr; }
    cShakeViewer* Viewer() const override { return nullptr; }
    cEffectDef* ThunderEffect() const override { return nullptr; }
    float WorldTime() const override { return time; }

private:
    float time;
};

struct sCounts {
    int32_t blue = 0;    // sky: blue above red
    int32_t white = 0;   // cloud: bright and grey
    int32_t magenta = 0; // the clear colour or the missing texture
};

sCounts Count(const std::vector<uint32_t>& pixels, int32_t top, int32_t bottom) {
    sCounts counts;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y * kWidth + x)];
            const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            counts.blue += b > r + 40 ? 1 : 0;
            counts.white += r > 200 && g > 200 && b > 200 ? 1 : 0;
            counts.magenta += r > 200 && b > 200 && g < 60 ? 1 : 0;
        }
    return counts;
}

class SkyGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void StartWithData() {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\common\\", "shaderfx\\sky\\"});
        files->AddSearchGroupExtension("textures", "tga");
        files->AddSearchGroupExtension("textures", "dds");
        for (const char* folder : {"textures\\", "Effects\\Lightning\\"})
            files->AddSearchGroupFolder("textures", folder);
        new cSkyObjectFactory; // owned by the singleton registry
        // The direction towards the sun: high in front of the camera, to its right.
        BuildSunlitScene({0.5f, 0.6f, -0.62f});
        camera.Attach(new cCamera(cString("view")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(6000.0f);
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
    }
    void TearDown() override {
        camera.Reset();
        sky.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    std::vector<uint32_t> Draw() {
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
        return ReadBack();
    }

    cRefPtr<cCamera> camera;
    cRefPtr<cSky> sky;
};

} // namespace

TEST_F(SkyGlTest, DemoSkyShowsItsGradientAndALitCloud) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    ASSERT_NE(sky->GetSkybox()->GetRoot(), nullptr);
    for (int32_t k = 0; k < cSkybox::kSetCount; ++k)
        EXPECT_FLOAT_EQ(sky->GetSkybox()->Set(k).size[0], 256.0f) << k;
    cCloudSystem* clouds = sky->GetClouds();
    clouds->SetSunLight(sun.Get());
    cCloudModel* model = clouds->CreateCloud(cString("clouds/cloud_medium.msph"), cString("cloud_puff.tga"), 0.12f);
    ASSERT_GT(model->PuffCount(), 20);
    cCloudInstance* cloud = clouds->AddInstance(model);
    ASSERT_NE(cloud, nullptr);
    cloud->SetPosition({0.0f, 700.0f, -2200.0f});

    // At sea level looking a little up: the horizon low in the picture, the cloud above it.
    camera->LookAt({0.0f, 20.0f, 0.0f}, {0.0f, 520.0f, -2200.0f});
    clouds->Update(camera.Get(), 0.0f);
    ASSERT_TRUE(cloud->IsLit());
    const std::vector<uint32_t> pixels = Draw();

    const sCounts all = Count(pixels, 0, kHeight);
    EXPECT_EQ(all.magenta, 0);
    EXPECT_GT(all.blue, kWidth * kHeight / 4);
    EXPECT_GT(all.white, kWidth * kHeight / 100);
    reference_image::Expect("sky_demo_cloud", pixels, kWidth, kHeight);

    // Under water (pass 3) the sky reaches the eye only through the surface's refraction view:
    // the same view without the cloud is the same picture.
    camera->SetPassIndex(3);
    const std::vector<uint32_t> underwater = Draw();
    clouds->RemoveInstance(cloud);
    EXPECT_EQ(Draw(), underwater) << "a cloud drawn straight into the underwater view";
}

// The clouds sample the pipeline's half-size depth (slot 3) and scene (slot 4). A display change
// releases the pipeline and sets it up again with new textures: near and far clouds alike take
// them up at their next update instead of keeping the old ones alive.
TEST_F(SkyGlTest, CloudsTakeUpThePipelinesNewTexturesAfterReleaseAndSetup) {
    StartWithData();
    if (IsSkipped()) return;
    auto* pipeline = new cPostProcessPipeline(); // owned by the singleton registry
    pipeline->Setup(0, false, 0);
    ASSERT_NE(pipeline->GetHalfSizeTexture(), nullptr);
    ASSERT_NE(pipeline->GetSceneTexture(), nullptr);
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    cCloudSystem* clouds = sky->GetClouds();
    clouds->SetSunLight(sun.Get());
    cCloudModel* model = clouds->CreateCloud(cString("clouds/cloud_medium.msph"), cString("cloud_puff.tga"), 0.12f);
    cCloudInstance* nearCloud = clouds->AddInstance(model);
    cCloudInstance* farCloud = clouds->AddInstance(model);
    ASSERT_NE(nearCloud, nullptr);
    ASSERT_NE(farCloud, nullptr);
    nearCloud->SetPosition({0.0f, 700.0f, -1000.0f});
    // Half faded: past the start of the fade, where the far update binds its constants.
    farCloud->SetPosition({0.0f, 700.0f, -(model->Radius() + cCloudInstance::kFadeStart + 300.0f)});
    camera->LookAt({0.0f, 20.0f, 0.0f}, {0.0f, 520.0f, -2200.0f});
    const auto slot = [](cCloudInstance* cloud, int32_t index) {
        return cloud->GetMesh()->GetSubset(0)->GetMaterial()->GetTexture(index);
    };
    const auto expectLinked = [&](const char* when) {
        for (cCloudInstance* cloud : {nearCloud, farCloud}) {
            ASSERT_NE(cloud->GetMesh(), nullptr);
            EXPECT_EQ(slot(cloud, 3), pipeline->GetHalfSizeTexture()) << when;
            EXPECT_EQ(slot(cloud, 4), pipeline->GetSceneTexture()) << when;
        }
    };
    clouds->Update(camera.Get(), 0.0f);
    EXPECT_FLOAT_EQ(nearCloud->GetDissolve(), 1.0f);
    EXPECT_GT(farCloud->GetDissolve(), 0.0f);
    EXPECT_LT(farCloud->GetDissolve(), 1.0f);
    expectLinked("after Setup");

    cTexture* oldHalfSize = pipeline->GetHalfSizeTexture();
    pipeline->Release();
    pipeline->Setup(0, false, 0);
    ASSERT_NE(pipeline->GetHalfSizeTexture(), oldHalfSize);
    clouds->Update(camera.Get(), 0.0f);
    expectLinked("after Release and Setup");
}

TEST_F(SkyGlTest, SkyboxFollowsTheCameraAndHidesNothingInFront) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    // Far from the origin and looking straight up, the sky is still all around: the zenith is blue.
    camera->LookAt({40000.0f, 300.0f, -25000.0f}, {40000.0f, 5000.0f, -25001.0f});
    std::vector<uint32_t> pixels = Draw();
    sCounts up = Count(pixels, 0, kHeight);
    EXPECT_EQ(up.magenta, 0);
    EXPECT_GT(up.blue, kWidth * kHeight * 9 / 10);
    // Looking down from high above, the lower half's haze fills the view: no blue sky, no gaps.
    camera->LookAt({0.0f, 3000.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    pixels = Draw();
    const sCounts down = Count(pixels, 0, kHeight);
    EXPECT_EQ(down.magenta, 0);
    EXPECT_LT(down.white, kWidth * kHeight / 100);
    // A quarter turn about the vertical: the box's x axis comes to point along -z, its z axis along +x.
    c3dNode* box = sky->GetSkybox()->GetRoot();
    ASSERT_NE(box, nullptr);
    sky->GetSkybox()->SetRotation(90.0f);
    const cMatrix4& turned = box->GetWorldMatrix();
    EXPECT_NEAR(turned.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(turned.m[0][2], -1.0f, 1e-6f);
    EXPECT_NEAR(turned.m[2][0], 1.0f, 1e-6f);
    EXPECT_NEAR(turned.m[1][1], 1.0f, 1e-6f);
}

// Above the waves the sky under the horizon is seen only through the sea's refraction, where the
// ground under the water fades into the fog's colour: there the skybox takes that colour too
// (fully from a fiftieth of a radian down), so that the sea over the island's floor and the open
// sea beyond its edge look alike. Above the horizon, and for a camera without fog, the sky is kept.
TEST_F(SkyGlTest, UnderTheHorizonTheSkyTakesTheFogColourTheSeaFloorFadesInto) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    const auto centre = [&](const cVector3& at) {
        camera->LookAt({0.0f, 20.0f, 0.0f}, at);
        return Draw()[static_cast<size_t>(kHeight / 2 * kWidth + kWidth / 2)] & 0xFFFFFFu;
    };
    const cVector3 down{0.0f, -480.0f, -1000.0f}, up{0.0f, 520.0f, -1000.0f};
    const uint32_t skyDown = centre(down), skyUp = centre(up);
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    const float fogColour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    fog->SetFogColor(fogColour);
    camera->SetFogSettings(fog.Get());
    EXPECT_EQ(centre(down), 0x336699u);
    EXPECT_NE(skyDown, 0x336699u) << "the sky's own colour under the horizon";
    EXPECT_EQ(centre(up), skyUp);
}

// Under the waves the view draws in pass 3, where no sky is seen straight: behind everything lies
// the water in the underwater fog colour, darkened by the depth the view reaches, down to the full
// darkening 140 m down (0.995 of it, times the colour's MaxDarken of 1). From 10 m down: straight
// up the view meets the surface, the colour itself; level, 10 of the 140 m, 0.929 of it; straight
// down 150 m, past the full depth, 0.005 of it. The surface lies above, the deep below.
TEST_F(SkyGlTest, UnderTheWavesTheSkyboxIsTheWaterLightAboveAndDarkBelow) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    const float water[4] = {0.2f, 0.3f, 0.25f, 1.0f};
    fog->SetUnderwaterFogColor(water);
    fog->SetUnderwaterMaxDepth(-140.0f);
    fog->SetUnderwaterMaxValue(0.995f);
    camera->SetFogSettings(fog.Get());
    camera->SetPassIndex(3);
    cSceneColourTarget target(*renderer, kWidth, kHeight);
    ASSERT_TRUE(target.IsValid());
    const auto draw = [&](const cVector3& at) {
        camera->LookAt({0.0f, -10.0f, 0.0f}, at);
        renderer->BeginFrame();
        target.Clear(0xFF000000);
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), target.GetTargetSet(), "X");
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
        return target.ReadBack(true);
    };
    const struct {
        cVector3 at;
        float share;
        const char* what;
    } kViews[] = {{{0.0f, 990.0f, -1.0f}, 1.0f, "up"},
                  {{0.0f, -10.0f, -1000.0f}, 1.0f - 0.995f * 10.0f / 140.0f, "level"},
                  {{0.0f, -1010.0f, -1.0f}, 0.005f, "down"}};
    for (const auto& view : kViews) {
        const std::vector<uint32_t> pixels = draw(view.at);
        const uint32_t p = pixels[static_cast<size_t>(kHeight / 2 * kWidth + kWidth / 2)];
        const int32_t rgb[3] = {static_cast<int32_t>(p >> 16 & 0xFF), static_cast<int32_t>(p >> 8 & 0xFF),
                                static_cast<int32_t>(p & 0xFF)};
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_NEAR(rgb[c], water[c] * view.share * 255.0f, 2.0f) << view.what << " channel " << c;
    }
    // Level, the picture's top rows look up towards the surface and are lighter than its bottom rows.
    const std::vector<uint32_t> level = draw({0.0f, -10.0f, -1000.0f});
    const auto green = [&](int32_t y) {
        return static_cast<int32_t>(level[static_cast<size_t>(y * kWidth + kWidth / 2)] >> 8 & 0xFF);
    };
    EXPECT_GT(green(2), green(kHeight - 3) + 10);
}

TEST_F(SkyGlTest, RainStreaksFallAcrossTheSkyAheadOfTheCamera) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    GetRandomGenerator(0)->Seed(11);
    sRainParams params;
    params.colour = 0xE0E0E8FFu; // brighter than the demo's, so the streaks stand out of the sky
    // The scene holds the new node's reference; Detach gives it up.
    cRain* rain = cRain::Build(params, scene.Get());
    ASSERT_NE(rain->GetMesh(), nullptr);
    camera->LookAt({0.0f, 20.0f, 0.0f}, {0.0f, 25.0f, -100.0f});
    const std::vector<uint32_t> dry = [&] {
        rain->SetDissolve(0.0f, false);
        return Draw();
    }();
    rain->SetDissolve(1.0f, false);
    const std::vector<uint32_t> wet = Draw();
    // The box followed the camera: its centre lies ahead along the view.
    EXPECT_NEAR(rain->BoxCentre()[2], -params.forwardOffset, 0.5f);
    int32_t changed = 0;
    for (size_t i = 0; i < wet.size(); ++i)
        changed += wet[i] != dry[i] ? 1 : 0;
    EXPECT_GT(changed, kWidth * kHeight / 50);
    EXPECT_EQ(Count(wet, 0, kHeight).magenta, 0);
    reference_image::Expect("sky_rain", wet, kWidth, kHeight);
    EXPECT_FLOAT_EQ(rain->Time(), 0.0f); // no world: the time stands at its start
    {
        cTimeOnlyHost world(12.5f);
        Draw();
        EXPECT_FLOAT_EQ(rain->Time(), 12.5f);
    }
    rain->Detach();
}

TEST_F(SkyGlTest, WaterDropsLieOnTheScreenBelowTheHorizonLine) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    camera->LookAt({0.0f, 20.0f, 0.0f}, {0.0f, 20.0f, -100.0f});
    GetRandomGenerator(0)->Seed(5);
    const std::vector<uint32_t> dry = Draw();
    cRefPtr<cTexture> texture;
    texture.Attach(renderer->GetTexture(cString("waterdrop.tga")));
    // Started in the scene, the layer's reference is the scene's; Detach gives it up.
    cWaterDropLayer* layer = CreateWaterDropLayer();
    layer->SetDropTexture(texture.Get());
    EXPECT_EQ(layer->Frames(), 4);
    layer->SetSizeRange(0.04f, 0.08f);
    layer->SetLifeRange(3.0f, 4.0f);
    layer->SetDropCount(60);
    layer->Start(scene.Get(), camera->WorldMatrix(), static_cast<float>(kWidth) / kHeight);
    ASSERT_NE(layer->GetMesh(), nullptr);
    for (const sWaterDrop& drop : layer->Drops())
        ASSERT_LE(drop.y, 0.0f);
    // The followed unit stands still where the camera is: nothing pushes the drops.
    for (int i = 0; i < 2; ++i)
        layer->Update(camera->GetViewMatrix(), camera->WorldMatrix().Translation(), 0.05f);
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(Count(pixels, 0, kHeight).magenta, 0);
    // The drops scatter over the lower half of the screen only: the top rows stay plain sky.
    int32_t changedTop = 0, changedBottom = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y * kWidth + x);
            (y < kHeight / 3 ? changedTop : changedBottom) += pixels[i] != dry[i] ? 1 : 0;
        }
    EXPECT_EQ(changedTop, 0);
    EXPECT_GT(changedBottom, 300);
    reference_image::Expect("sky_water_drops", pixels, kWidth, kHeight);
    layer->Detach();
}

TEST_F(SkyGlTest, SheetLightningGlowsOnTheSkyAroundTheStorm) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    camera->LookAt({0.0f, 20.0f, 0.0f}, {0.0f, 150.0f, -1000.0f});
    const std::vector<uint32_t> calm = Draw();
    GetRandomGenerator(0)->Seed(3);
    sLightningDef def;
    def.glowTexture = cString("lightning_glow.tga");
    def.minScale = 200.0f;
    def.maxScale = 600.0f;
    def.minLife = def.maxLife = 10.0f;
    def.maxStrikes = 40;
    def.spawnDelay = 0.0f;
    // The scene holds the node's reference; Detach gives it up.
    auto* storm = new cSkyLightning(nullptr, &def);
    storm->SetScene(scene.Get());
    ASSERT_NE(storm->GetMesh(), nullptr);
    ASSERT_EQ(storm->GetMesh()->GetSubsetCount(), 2);
    // One strike volley, drawn before its quads fade.
    storm->UpdateStrikes(0.001f);
    ASSERT_GT(storm->Quads().size(), 10u);
    EXPECT_EQ(storm->GetMesh()->GetSubset(0)->GetPrimitiveCount(), static_cast<int32_t>(storm->Quads().size() * 2));
    const std::vector<uint32_t> flashing = Draw();
    // The glow adds light: where it shows, the sky only gets brighter.
    int32_t brighter = 0, darker = 0;
    for (size_t i = 0; i < calm.size(); ++i) {
        const uint32_t a = calm[i], b = flashing[i];
        const int32_t before = ((a >> 16) & 0xFF) + ((a >> 8) & 0xFF) + (a & 0xFF);
        const int32_t after = ((b >> 16) & 0xFF) + ((b >> 8) & 0xFF) + (b & 0xFF);
        brighter += after > before + 6 ? 1 : 0;
        darker += after + 6 < before ? 1 : 0;
    }
    EXPECT_GT(brighter, 200);
    EXPECT_EQ(darker, 0);
    storm->Detach();
}

TEST_F(SkyGlTest, ABoltFlashesOnTheSkyAndGoesOutAfterItsFlash) {
    StartWithData();
    if (IsSkipped()) return;
    sky.Attach(new cSky(scene.Get(), cString("sky_001")));
    camera->LookAt({0.0f, 20.0f, 0.0f}, {0.0f, 300.0f, -1000.0f});
    const std::vector<uint32_t> calm = Draw();
    // The storm's node stands in the scene: the bolts and their flash light join its scene.
    c3dNode* storm = new c3dNode(cString("storm"));
    storm->SetScene(scene.Get());
    cLightningBolts bolts;
    bolts.Create(storm);
    for (int32_t i = 0; i < cLightningBolts::kBoltCount; ++i)
        ASSERT_NE(bolts.Bolt(i), nullptr) << i;
    // Strikes until one stands well inside the view (the angle is drawn from +-80 degrees).
    GetRandomGenerator(0)->Seed(9);
    const cMatrix4& view = camera->WorldMatrix();
    const cVector3 eye = view.Translation();
    bool inView = false;
    for (int32_t frame = 0; frame < 20000 && !inView; ++frame) {
        cVector3 thunder;
        if (!bolts.UpdateFrom(eye, view.Axis(2), view.Axis(0), storm, 0.05f, thunder)) continue;
        const cVector3 to = bolts.BoltPosition() - eye;
        inView = std::fabs(to.x) < 0.3f * std::fabs(to.z) && to.z < 0.0f;
    }
    ASSERT_TRUE(inView);
    ASSERT_NE(bolts.Light(), nullptr);
    // A moment into the flash: the bolt shows at the flash's intensity.
    cVector3 thunder;
    bolts.UpdateFrom(eye, view.Axis(2), view.Axis(0), storm, 0.02f, thunder);
    ASSERT_GT(LightningIntensity(), 0.0f);
    const std::vector<uint32_t> flashing = Draw();
    EXPECT_EQ(Count(flashing, 0, kHeight).magenta, 0);
    int32_t brighter = 0;
    for (size_t i = 0; i < calm.size(); ++i) {
        const uint32_t a = calm[i], b = flashing[i];
        const int32_t before = ((a >> 16) & 0xFF) + ((a >> 8) & 0xFF) + (a & 0xFF);
        const int32_t after = ((b >> 16) & 0xFF) + ((b >> 8) & 0xFF) + (b & 0xFF);
        brighter += after > before + 30 ? 1 : 0;
    }
    EXPECT_GT(brighter, 40);
    reference_image::Expect("sky_bolt", flashing, kWidth, kHeight);
    // Older than the flash's 0.1 s, the bolt is hidden again and its light gone.
    bolts.UpdateFrom(eye, view.Axis(2), view.Axis(0), storm, 0.1f, thunder);
    EXPECT_EQ(bolts.Light(), nullptr);
    EXPECT_FLOAT_EQ(LightningIntensity(), 0.0f);
    EXPECT_EQ(Draw(), calm);
    bolts.Clear();
    storm->Detach();
}
