// The demo sea drawn on llvmpipe around the demo island: from above and from below the surface,
// compared with stored reference images (VARDECK_REWRITE_IMAGES=1 rewrites them), and the path
// without vertex textures (heights read back into a vertex stream) giving the same picture. The
// cameras stand offshore, where the island's flanks lie under the water.
#include "support/TestPaths.h"
#include "environment/TextureSourceRegistry.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/CausticsTextureSource.h"
#include "environment/ocean/OceanMapGenerator.h"
#include "environment/ocean/OceanPipelineLink.h"
#include "environment/ocean/OceanSurface.h"
#include "environment/ocean/WaterTextureSources.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/HalfFloat.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderBatchManager.h"
#include "render/batches/RenderBatch.h"
#include "scene/3dObject.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/Surface.h"
#include "render/Viewport.h"
#include "render/resources/D3DCubeTexture.h"
#include "render/resources/D3DTexture2D.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SceneColourTarget.h"
#include "support/SunlitScene.h"
#include "render/EnvironmentSettings.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;
constexpr uint32_t kClear = 0xFF8098B0;

class OceanGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void StartSea(bool forceReadBack) {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\common\\", "shaderfx\\ocean\\", "shaderfx\\terrain\\"});
        files->AddSearchGroupExtension("textures", "dds");
        files->AddSearchGroupFolder("textures", "textures\\");

        const float grey[4] = {0.4f, 0.42f, 0.45f, 1.0f};
        BuildSunlitScene({-0.4f, 0.7f, -0.6f}, &grey);
        // The view under the waves lights with the lights' underwater colours: dimmer and bluer.
        const float deepAmbient[4] = {0.15f, 0.25f, 0.3f, 1.0f};
        const float deepSun[4] = {0.5f, 0.7f, 0.75f, 1.0f};
        ambient->SetUnderwaterAmbientColor(deepAmbient);
        sun->SetUnderwaterDiffuseColor(deepSun);
        model.Attach(GetResourceManager()->LoadResource("models/terrain/demo_island.mmod"));
        ASSERT_TRUE(model) << GetModelRefusal().CStr();
        instance.Attach(model->Instantiate(0));
        ASSERT_TRUE(instance && instance->GetRoot());
        instance->GetRoot()->SetScene(scene.Get());
        // The island's ground takes the landscape's terrain constants, as in the game.
        MLandscape::ApplyTerrainShaderConstants(instance->GetRoot());

        camera.Attach(new cCamera(cString("Operator")));
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(3000.0f);
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        // The mirror and map passes set viewports of their own, as in the game, the view has one.
        viewport.Attach(new cViewport());
        viewport->SetSize({kWidth, kHeight});
        camera->SetViewport(viewport.Get());

        water.Attach(new cWaterEnvironment(scene.Get(), false, forceReadBack));
        EnvironmentSettings environment;
        environment.fresnelExponent = 5.0f;
        environment.fresnelScale = 1.0f;
        environment.fresnelOffset = 0.05f;
        environment.layerScales[0] = environment.layerScales[1] = environment.layerScales[2] = 50.0f;
        environment.uwFogColor = {0.1f, 0.3f, 0.35f, 1.0f};
        water->ApplyEnvironment(environment);
    }
    void TearDown() override {
        water.Reset();
        instance.Reset();
        model.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }
    // One frame of the sea at 12 s of game time.
    std::vector<uint32_t> Draw() {
        cRenderBatchManager* batches = GetRenderBatchManager();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        water->Update(camera.Get(), 12.0f, 12.0f);
        batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        batches->RenderAll();
        renderer->EndFrame();
        return ReadBack();
    }
    // One frame of the sea seen from below into a float scene target, as the post-processing chain
    // receives it: under the waves the shaders store colour through the anti-banding curve, which
    // the read-back decodes as the chain does. The target is cleared black, as the chain clears the
    // scene from its second frame on.
    std::vector<uint32_t> DrawBelow() {
        cSceneColourTarget target(*renderer, kWidth, kHeight);
        EXPECT_TRUE(target.IsValid());
        if (!target.IsValid()) return {};
        cRenderBatchManager* batches = GetRenderBatchManager();
        renderer->BeginFrame();
        target.Clear(0xFF000000);
        water->Update(camera.Get(), 12.0f, 12.0f);
        EXPECT_EQ(camera->GetPassIndex(), 3);
        batches->AddBatch(scene.Get(), camera.Get(), target.GetTargetSet(), "X");
        batches->RenderAll();
        renderer->EndFrame();
        return target.ReadBack(true);
    }
    // Pixels of the lower half that are not the clear colour.
    static int32_t SeaPixels(const std::vector<uint32_t>& pixels) {
        int32_t count = 0;
        for (size_t i = pixels.size() / 2; i < pixels.size(); ++i)
            count += (pixels[i] | 0xFF000000u) != kClear;
        return count;
    }

    // The lowest and highest height (second value) of the height-scale map drawn this frame, read
    // back from the GPU.
    std::pair<float, float> HeightRange() {
        auto* map = dynamic_cast<cD3DTexture2D*>(water->GetOcean()->GetMapGenerator()->GetHeightScaleTexture());
        if (!map) return {0.0f, 0.0f};
        cRefPtr<cD3DTexture2D> copy;
        copy.Attach(renderer->CreateTexture(map->GetWidth(), map->GetHeight(), 1, map->GetFormat(), 2));
        cRefPtr<cSurface> from, to;
        from.Attach(map->GetSurfaceLevel(0));
        to.Attach(copy->GetSurfaceLevel(0));
        EXPECT_EQ(renderer->GetRenderTargetData(from.Get(), to.Get()), D3D_OK);
        D3DLOCKED_RECT locked{};
        if (!to->LockRect(locked, nullptr, D3DLOCK_READONLY)) return {0.0f, 0.0f};
        float low = 1e30f, high = -1e30f;
        for (uint32_t y = 0; y < map->GetHeight(); ++y)
            for (uint32_t x = 0; x < map->GetWidth(); ++x) {
                float texel[4];
                platform::Float16To32Array(
                    texel,
                    reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch) +
                        4 * x,
                    4);
                low = std::min(low, texel[1]);
                high = std::max(high, texel[1]);
            }
        to->UnlockRect();
        return {low, high};
    }

    cRefPtr<cCamera> camera;
    cRefPtr<cViewport> viewport;
    cRefPtr<cModelResource> model;
    cRefPtr<cModelInstance> instance;
    cRefPtr<cWaterEnvironment> water;
};

} // namespace

TEST_F(OceanGlTest, TheSeaAroundTheIslandFromAbove) {
    StartSea(false);
    if (IsSkipped()) return;
    EXPECT_TRUE(water->GetOcean()->UsesVertexTextures());
    camera->LookAt({-450.0f, 30.0f, -560.0f}, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(water->GetOcean()->GetReflectionCamera(), nullptr);
    water->GetOcean()->GetReflectionCamera()->SetLodScale(0.3f);
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_FALSE(water->GetOcean()->underwater);
    // The mirror view chooses its levels of detail at the full factor.
    EXPECT_FLOAT_EQ(water->GetOcean()->GetReflectionCamera()->GetLodScale(), 1.0f);
    // The ocean's own cameras draw in mode 7; the mirror view has no fog override.
    EXPECT_TRUE(camera->IsAboveWater());
    // The view draws in pass 0, the mirror view in pass 1 (their shaders' combiners 0 and 1).
    EXPECT_EQ(camera->GetPassIndex(), 0);
    EXPECT_EQ(water->GetOcean()->GetReflectionCamera()->GetPassIndex(), 1);
    EXPECT_EQ(water->GetOcean()->GetReflectionCamera()->GetRenderMode(), 7);
    EXPECT_FALSE(water->GetOcean()->GetReflectionCamera()->HasFogOverride());
    EXPECT_GT(SeaPixels(pixels), kWidth * kHeight / 4);
    // The waves reach the grid: heights on both sides of the calm level.
    const auto [low, high] = HeightRange();
    EXPECT_LT(low, -0.05f);
    EXPECT_GT(high, 0.05f);
    reference_image::Expect("ocean_above", pixels, kWidth, kHeight);
}

TEST_F(OceanGlTest, TheSurfaceFromBelow) {
    StartSea(false);
    if (IsSkipped()) return;
    camera->LookAt({-450.0f, -6.0f, -560.0f}, {0.0f, 10.0f, 0.0f});
    const std::vector<uint32_t> pixels = DrawBelow();
    EXPECT_TRUE(water->GetOcean()->underwater);
    // The water environment gave the camera the packed underwater colour; the refraction view
    // under the surface takes it over.
    EXPECT_FALSE(camera->IsAboveWater());
    ASSERT_TRUE(camera->HasFogOverride());
    EXPECT_EQ(camera->GetFogOverride(), PackColour(water->uwFogColor));
    const cCamera* refraction = water->GetOcean()->GetRefractionCamera();
    // Under the waves the view draws in pass 3, the view up through them in pass 4.
    EXPECT_EQ(camera->GetPassIndex(), 3);
    EXPECT_EQ(refraction->GetPassIndex(), 4);
    EXPECT_EQ(refraction->GetRenderMode(), 7);
    ASSERT_TRUE(refraction->HasFogOverride());
    EXPECT_EQ(refraction->GetFogOverride(), camera->GetFogOverride());
    reference_image::Expect("ocean_below", pixels, kWidth, kHeight);
}

// The world set-up binds the caustics source that the island's lit shader samples: seen from
// under the waves its submerged flanks show the flip-book frames, which move with the shader time.
// Above the water nothing changes.
TEST_F(OceanGlTest, CausticsPlayOnTheSubmergedIslandSeenFromBelow) {
    // Before the island's shader is built, so that its pass finds the source; owned by the
    // singleton registry.
    new cTextureSourceRegistry();
    StartSea(false);
    if (IsSkipped()) return;
    camera->LookAt({-450.0f, 30.0f, -560.0f}, {0.0f, 0.0f, 0.0f});
    const std::vector<uint32_t> aboveBefore = Draw();
    BindWaterTextureSources(nullptr);
    EXPECT_EQ(Draw(), aboveBefore);

    camera->LookAt({-450.0f, -6.0f, -560.0f}, {0.0f, 10.0f, 0.0f});
    GetShaderTextureLibrary()->SetTime(0.0f);
    const std::vector<uint32_t> first = DrawBelow();
    GetShaderTextureLibrary()->SetTime(150.0f);
    const std::vector<uint32_t> second = DrawBelow();
    int32_t moved = 0;
    for (size_t i = 0; i < first.size(); ++i)
        moved += first[i] != second[i];
    EXPECT_GT(moved, kWidth * kHeight / 50);
    reference_image::Expect("ocean_below_caustics", second, kWidth, kHeight);
}

TEST_F(OceanGlTest, ReadBackHeightsGiveTheSamePicture) {
    StartSea(true);
    if (IsSkipped()) return;
    EXPECT_FALSE(water->GetOcean()->UsesVertexTextures());
    camera->LookAt({-450.0f, 30.0f, -560.0f}, {0.0f, 0.0f, 0.0f});
    const std::vector<uint32_t> pixels = Draw();
    reference_image::Expect("ocean_above", pixels, kWidth, kHeight);
}

// With reflections off the mirror view stays empty (alpha 0) and the sea shows the demo's sky cube,
// made by the texture tool, as far as the sky reflection settings ask; settings of 0 keep the
// mirror's fog colour.
TEST_F(OceanGlTest, AnEmptyReflectionShowsTheSkyCube) {
    StartSea(false);
    if (IsSkipped()) return;
    cOceanSurface& ocean = *water->GetOcean();
    ocean.reflectionsOn = false;
    ocean.SetReflectionCubeMap(cString("sky/demo01_refl_ocean.dds"));
    ASSERT_NE(dynamic_cast<cD3DCubeTexture*>(ocean.GetSurfaceMaterial()->GetTexture(2)), nullptr);
    camera->LookAt({-450.0f, 30.0f, -560.0f}, {0.0f, 0.0f, 0.0f});
    const std::vector<uint32_t> fogOnly = Draw();
    const float skyShare[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    ocean.SetSkyReflection(skyShare);
    const std::vector<uint32_t> pixels = Draw();
    int32_t changed = 0;
    for (size_t i = pixels.size() / 2; i < pixels.size(); ++i)
        changed += pixels[i] != fogOnly[i];
    EXPECT_GT(changed, kWidth * kHeight / 8);
    reference_image::Expect("ocean_sky_cube", pixels, kWidth, kHeight);
}

// The demo's caustics: eight frames made by the texture tool, played at 10 frames a second.
TEST_F(OceanGlTest, TheDemoCausticsPlayTheirEightFrames) {
    StartSea(false);
    if (IsSkipped()) return;
    cRefPtr<cCausticsTextureSource> caustics;
    caustics.Attach(new cCausticsTextureSource);
    ASSERT_TRUE(caustics->Load(cString("CausticsDayLight")));
    EXPECT_FLOAT_EQ(caustics->fps, 10.0f);
    cTexture* first = caustics->GetTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dynamic_cast<cD3DTexture2D*>(first)->GetWidth(), 128u);
    caustics->Update(150.0f);
    EXPECT_EQ(caustics->frame, 1u);
    EXPECT_NE(caustics->GetTexture(), first);
    caustics->Update(800.0f);
    EXPECT_EQ(caustics->GetTexture(), first);
}

// The lowest detail draws the sea without the detail map's slope: with the demo's detail map the
// picture moves a little, the sea stays where it was, and the full level's grid and shader come
// back when the level rises. A surface made while the options hold the lowest level starts there.
TEST_F(OceanGlTest, TheLowestDetailDrawsTheSameSeaWithoutTheDetailMap) {
    StartSea(false);
    if (IsSkipped()) return;
    cOceanSurface& ocean = *water->GetOcean();
    ocean.SetNormalMapTexture(cString("ocean_normal.dds"));
    ASSERT_NE(dynamic_cast<cD3DTexture2D*>(ocean.GetSurfaceMaterial()->GetTexture(5)), nullptr);
    camera->LookAt({-450.0f, 30.0f, -560.0f}, {0.0f, 0.0f, 0.0f});
    const std::vector<uint32_t> full = Draw();
    cShaderDefinition* fullShader = ocean.GetSurfaceMaterial()->GetShaderDefinition();

    ocean.SetDetail(0);
    EXPECT_TRUE(ocean.UsesLowDetail());
    EXPECT_EQ(ocean.GridColumns(), 32);
    EXPECT_EQ(ocean.GridRows(), 64);
    EXPECT_NE(ocean.GetSurfaceMaterial()->GetShaderDefinition(), fullShader);
    const std::vector<uint32_t> low = Draw();
    EXPECT_EQ(SeaPixels(low), SeaPixels(full));
    int32_t changed = 0;
    int64_t difference = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        changed += full[i] != low[i];
        for (int shift = 0; shift < 24; shift += 8)
            difference += std::abs(static_cast<int32_t>((full[i] >> shift) & 0xFF) -
                                   static_cast<int32_t>((low[i] >> shift) & 0xFF));
    }
    // The detail map's slope is gone (some pixels change) but the sea's colours hold: on average
    // less than 4 of 255 a channel.
    EXPECT_GT(changed, 0);
    EXPECT_LT(static_cast<double>(difference) / (3.0 * static_cast<double>(full.size())), 4.0);

    ocean.SetDetail(1);
    EXPECT_FALSE(ocean.UsesLowDetail());
    EXPECT_EQ(ocean.GridColumns(), 128);
    EXPECT_EQ(ocean.GridRows(), 256);
    EXPECT_EQ(ocean.GetSurfaceMaterial()->GetShaderDefinition(), fullShader);

    cOceanSurface::SetStartDetail(0);
    cRefPtr<cWaterEnvironment> lowWater;
    lowWater.Attach(new cWaterEnvironment(scene.Get(), false, false));
    cOceanSurface::SetStartDetail(1);
    ASSERT_NE(lowWater->GetOcean(), nullptr);
    EXPECT_TRUE(lowWater->GetOcean()->UsesLowDetail());
    EXPECT_EQ(lowWater->GetOcean()->GridColumns(), 32);
    EXPECT_EQ(lowWater->GetOcean()->GridRows(), 64);
}

// Below the full render scale the scene is drawn into a surface smaller than the window: the
// refraction target takes that size (the copy then moves no more pixels than the scene holds), and
// the sea is still drawn. A scene of the window's size keeps the target the surface made.
TEST_F(OceanGlTest, TheRefractionTargetTakesTheSizeTheSceneIsDrawnAt) {
    StartSea(false);
    if (IsSkipped()) return;
    struct cSceneLink : cOceanPipelineLink {
        cSurface* surface = nullptr;
        cSurface* GetSceneColourSurface() override { return surface; }
    } link;
    cOceanSurface& ocean = *water->GetOcean();
    ocean.SetPipelineLink(&link);
    camera->LookAt({-450.0f, 30.0f, -560.0f}, {0.0f, 0.0f, 0.0f});
    cRefPtr<cSurface> window(renderer->GetBackBufferSurface());
    link.surface = window.Get();
    cD3DTexture2D* made = ocean.GetRefractionTexture();
    ASSERT_NE(made, nullptr);
    Draw();
    EXPECT_EQ(ocean.GetRefractionTexture(), made);

    cRefPtr<cSurface> half;
    half.Attach(renderer->CreateRenderTargetSurface(kWidth / 2, kHeight / 2, D3DFMT_A16B16G16R16F, 0));
    ASSERT_TRUE(half);
    link.surface = half.Get();
    const std::vector<uint32_t> pixels = Draw();
    ASSERT_NE(ocean.GetRefractionTexture(), nullptr);
    EXPECT_EQ(ocean.GetRefractionTexture()->GetWidth(), static_cast<uint32_t>(kWidth / 2));
    EXPECT_EQ(ocean.GetRefractionTexture()->GetHeight(), static_cast<uint32_t>(kHeight / 2));
    EXPECT_EQ(ocean.GetSurfaceMaterial()->GetTexture(3), ocean.GetRefractionTexture());
    EXPECT_GT(SeaPixels(pixels), kWidth * kHeight / 4);
    water.Reset(); // before the link goes
}

// The frame's map and mirror passes. The wave-damp view looks straight down from 100 km over the origin with a
// right-angled view, so only damp meshes within the 200 km square round the origin get into its
// batch; it clears its colour alone to opaque white (undamped) and draws into the grid's parameter
// space from the eye. The batches come in the order wave damp, height, height scale, normal; the
// normal pass clears colour, depth and stencil, the height pass nothing.
TEST_F(OceanGlTest, TheMapAndMirrorPassesLookWhereTheyShould) {
    StartSea(false);
    if (IsSkipped()) return;
    cOceanMapGenerator* maps = water->GetOcean()->GetMapGenerator();
    ASSERT_NE(maps, nullptr);
    std::vector<cRefPtr<c3dObject>> held;
    const auto addDamp = [&](const char* name, cVector3 at) {
        c3dObject* damp = CreateMeshObject(cString(name), cString("simple.mvfm"),
                                           cString("shaderfx/ocean/oceanwavedamp.shfx"), D3DPT_TRIANGLESTRIP, 4, 2, 0);
        EXPECT_NE(damp, nullptr);
        if (!damp) return;
        damp->SetBoundingSphere({0.0f, 0.0f, 0.0f, 50.0f});
        damp->SetWorldPosition(at);
        damp->SetScene(maps->GetWaveDampScene());
        held.emplace_back().Attach(damp);
    };
    addDamp("inside", {90000.0f, 0.0f, -90000.0f});
    addDamp("beyond", {110000.0f, 0.0f, 0.0f});
    addDamp("behind", {0.0f, 0.0f, -110000.0f});
    camera->LookAt({-450.0f, 30.0f, -560.0f}, {0.0f, 0.0f, 0.0f});

    cOceanSurface& sea = *water->GetOcean();
    sea.normalMapScroll = {2.0f, 3.0f, 4.0f, 0.0f};
    sea.windCos = 0.6f;
    sea.windSin = 0.8f;

    cRenderBatchManager* batches = GetRenderBatchManager();
    batches->DeleteAll();
    water->Update(camera.Get(), 12.0f, 12.0f);
    const auto indexOf = [&](cScene* wanted) {
        for (int32_t i = 0; i < batches->GetBatchCount(); ++i)
            if (batches->GetBatch(i)->GetScene() == wanted) return i;
        return -1;
    };
    const int32_t damp = indexOf(maps->GetWaveDampScene());
    ASSERT_GE(damp, 0);
    const int32_t heightPass = indexOf(maps->GetHeightMapScene());
    EXPECT_EQ(heightPass, damp + 1);
    cRenderBatch* dampBatch = batches->GetBatch(damp);
    EXPECT_EQ(dampBatch->GetPipe(0)->GetItemCount() + dampBatch->GetPipe(1)->GetItemCount(), 1);

    cCamera* dampCamera = maps->GetWaveDampCamera();
    EXPECT_EQ(dampCamera->GetClearFlags(), 1u);
    EXPECT_EQ(dampCamera->GetClearColor(), 0xFFFFFFFFu);
    const cVector3 at = dampCamera->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, -450.0f);
    EXPECT_FLOAT_EQ(at.y, 30.0f);
    EXPECT_FLOAT_EQ(at.z, -560.0f);
    cMatrix4 expected;
    water->GetOcean()->GetProjectedGrid().mapProjection.Multiply(cOceanSurface::kClipFromMap, expected);
    const cMatrix4& drawn = dampCamera->GetProjectionMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(drawn.m[r][c], expected.m[r][c]) << r << "," << c;
    EXPECT_EQ(maps->GetNormalCamera()->GetClearFlags(), 7u);
    EXPECT_EQ(maps->GetHeightCamera()->GetClearFlags(), 0u);

    // Above the water the mirror image is queued: the main scene through the reflection camera at
    // near max(1, 1.5) and half the far distance, pass 1, its world mirrored in the water plane.
    const int32_t reflected = indexOf(scene.Get());
    ASSERT_GE(reflected, 0);
    EXPECT_STREQ(batches->GetBatch(reflected)->GetTag().CStr(), "REFL");
    cCamera* reflection = sea.GetReflectionCamera();
    EXPECT_EQ(batches->GetBatch(reflected)->GetContext()->camera.Get(), reflection);
    EXPECT_FLOAT_EQ(reflection->GetNearPlane(), 1.5f);
    EXPECT_FLOAT_EQ(reflection->GetFarPlane(), 1500.0f);
    EXPECT_EQ(reflection->GetPassIndex(), 1);
    EXPECT_FLOAT_EQ(reflection->GetWorldMatrix().Translation().y, -30.0f);
    // The normal maps drift with the wind, layer i by its inverse scale (1/50) x scroll x clock (12 s).
    const float offset0[4] = {0.288f, 0.384f, 0.432f, 0.576f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(sea.normalMapOffset0[i], offset0[i], 1e-5f) << i;
    EXPECT_NEAR(sea.normalMapOffset1[0], 0.576f, 1e-5f);
    EXPECT_NEAR(sea.normalMapOffset1[1], 0.768f, 1e-5f);
    // The nine depth samples: one back-buffer texel round the pixel, row by row from (-1, -1).
    EXPECT_FLOAT_EQ(sea.depthSampleOffsets[0].x, -1.0f / kWidth);
    EXPECT_FLOAT_EQ(sea.depthSampleOffsets[0].y, -1.0f / kHeight);
    EXPECT_FLOAT_EQ(sea.depthSampleOffsets[5].x, 1.0f / kWidth);
    EXPECT_FLOAT_EQ(sea.depthSampleOffsets[5].y, 0.0f);
    EXPECT_FLOAT_EQ(sea.depthSampleOffsets[7].y, 1.0f / kHeight);
    batches->DeleteAll();
    for (const cRefPtr<c3dObject>& node : held) node->SetScene(nullptr);

    // The mirror views' texture matrices: the view-projection times the bias that takes clip space
    // to texture space (x halved, y halved and flipped, both moved by a half plus half a texel). The
    // square reflection target's width serves both of its offsets; the refraction's follow the
    // 256 x 192 back buffer.
    cOceanSurface& ocean = *water->GetOcean();
    cMatrix4 projection = cMatrix4::Identity();
    projection.m[0][0] = 2.0f;
    projection.m[1][1] = 3.0f;
    for (cCamera* mirror : {ocean.GetReflectionCamera(), ocean.GetRefractionCamera()}) {
        ASSERT_NE(mirror, nullptr);
        mirror->SetWorldMatrix(cMatrix4::Identity());
        mirror->SetProjectionMatrix(projection);
    }
    ocean.UpdateTextureProjections();
    const struct {
        const cMatrix4& matrix;
        float offsetX, offsetY;
    } cases[] = {{ocean.reflectionTexMatrix, 0.5f + 0.5f / 512.0f, 0.5f + 0.5f / 512.0f},
                 {ocean.refractionTexMatrix, 0.5f + 0.5f / kWidth, 0.5f + 0.5f / kHeight}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.matrix.m[0][0], 1.0f);
        EXPECT_FLOAT_EQ(c.matrix.m[1][1], -1.5f);
        EXPECT_FLOAT_EQ(c.matrix.m[2][2], 1.0f);
        EXPECT_FLOAT_EQ(c.matrix.m[3][0], c.offsetX);
        EXPECT_FLOAT_EQ(c.matrix.m[3][1], c.offsetY);
        EXPECT_FLOAT_EQ(c.matrix.m[3][3], 1.0f);
        EXPECT_FLOAT_EQ(c.matrix.m[0][1], 0.0f);
    }
}
