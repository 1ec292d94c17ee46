// The demo island's bushes and trees drawn on llvmpipe: the island model with its heightmap, the
// bushes and trees placement files the island tool wrote, the tree model, the bush atlas and the
// bush and tree shaders of data/, compared with the stored reference image
// (VARDECK_REWRITE_IMAGES=1 rewrites it).
#include "support/TestPaths.h"
#include "environment/terrain/Terrain.h"
#include "environment/vegetation/BushGroup.h"
#include "environment/vegetation/FoliageManager.h"
#include "environment/vegetation/TreeGroup.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"
#include "world/scene/Landscape.h"

namespace {

constexpr int32_t kFoliageWidth = 256;
constexpr int32_t kFoliageHeight = 192;
constexpr uint32_t kFoliageClear = 0xFF607890;

class FoliageGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        camera.Reset();
        terrain.Reset();
        instance.Reset();
        model.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    // The demo island with its bushes and trees, seen by a camera from the sea.
    void LoadIsland() {
        Start(kFoliageWidth, kFoliageHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        MountDemoData({"shaderfx\\", "shaderfx\\common\\", "shaderfx\\terrain\\"});
        new cTextureAtlasManager;      // owned by the singleton registry
        foliage = new cFoliageManager; // owned by the singleton registry
        foliage->SetEnabled(true);
        foliage->SetRenderClip(3000.0f);
        foliage->SetLowResDistance(400.0f);
        foliage->SetBushTexture(cString("demo_bush.dds"));
        ASSERT_NE(foliage->UpdateAtlases(), nullptr);
        ASSERT_NE(foliage->GetBushAtlasTexture(), nullptr);

        const float grey[4] = {0.4f, 0.42f, 0.45f, 1.0f};
        // The direction towards the sun.
        BuildSunlitScene({-0.4f, 0.7f, -0.6f}, &grey);
        model.Attach(GetResourceManager()->LoadResource("models/terrain/demo_island.mmod"));
        ASSERT_TRUE(model);
        instance.Attach(model->Instantiate(0));
        terrain.Attach(new cTerrain(scene.Get(), cString("demo_island")));
        terrain->SetUpFromModel(cString("demo_island"), model.Get(), instance->GetRoot(), 0.0f, 0.0f, cMatrix4{});
        // The island's ground takes the landscape's terrain constants, as in the game.
        MLandscape::ApplyTerrainShaderConstants(terrain->GetGroupNode());
        terrain->AttachFoliage(terrain->GetMapName());
        ASSERT_EQ(foliage->BushGroups().size(), 1u);
        EXPECT_GT(foliage->BushGroups()[0]->GetBushCount(), 500u);

        camera.Attach(new cCamera(cString("view")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(5000.0f);
        camera->SetAspect(static_cast<float>(kFoliageWidth) / kFoliageHeight);
        camera->LookAt({120.0f, 70.0f, -620.0f}, {0.0f, 15.0f, -150.0f});
    }

    cFoliageManager* foliage = nullptr;
    cRefPtr<cCamera> camera;
    cRefPtr<cTerrain> terrain;
    cRefPtr<cModelResource> model;
    cRefPtr<cModelInstance> instance;
};

} // namespace

TEST_F(FoliageGlTest, BushesAndTreesStandOnTheIslandsSlopes) {
    LoadIsland();
    if (IsSkipped() || HasFatalFailure()) return;

    // The island's trees, which the island tool placed on its middle slopes.
    ASSERT_EQ(foliage->TreeGroups().size(), 1u);
    cTreeGroup& trees = *foliage->TreeGroups()[0];
    EXPECT_GT(trees.GetInstanceCount(), 50u);

    cRenderBatchManager* batches = GetRenderBatchManager();
    const auto draw = [&] {
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFoliageClear, 1.0f, 0);
        foliage->Render(camera.Get());
        batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        batches->RenderAll();
        renderer->EndFrame();
        return ReadBack();
    };
    trees.SetEnabled(false);
    const std::vector<uint32_t> withoutTrees = draw();
    trees.SetEnabled(true);
    const std::vector<uint32_t> pixels = draw();
    // The trees show among the bushes: some hundreds of pixels differ from the picture without
    // them (about 400 at this distance).
    int32_t changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        changed += (pixels[i] & 0xFFFFFF) != (withoutTrees[i] & 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(changed, 200);
    // Bushes are drawn: a good share of the picture is leafy green.
    int32_t green = 0;
    for (uint32_t p : pixels) {
        const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        green += g > r + 30 && g > b + 30 ? 1 : 0;
    }
    EXPECT_GT(green, kFoliageWidth * kFoliageHeight / 50);
    reference_image::Expect("foliage_island", pixels, kFoliageWidth, kFoliageHeight);
    foliage->Render(camera.Get());
}

// A display change makes the pipeline's targets anew: the next frame gives the low-resolution
// bushes the new half-size target.
TEST_F(FoliageGlTest, LowResolutionBushesTakeUpThePipelinesNewHalfSizeTargetAfterReleaseAndSetup) {
    LoadIsland();
    if (IsSkipped() || HasFatalFailure()) return;
    auto* pipeline = new cPostProcessPipeline(); // owned by the singleton registry
    pipeline->Setup(0, false, 0);
    cMaterial* lowRes = foliage->BushGroups()[0]->GetLowResMaterial();
    ASSERT_NE(lowRes, nullptr);
    foliage->Render(camera.Get());
    ASSERT_NE(pipeline->GetHalfSizeTexture(), nullptr);
    EXPECT_EQ(lowRes->GetTexture(2), pipeline->GetHalfSizeTexture());

    cTexture* old = pipeline->GetHalfSizeTexture();
    pipeline->Release();
    pipeline->Setup(0, false, 0);
    ASSERT_NE(pipeline->GetHalfSizeTexture(), old);
    foliage->Render(camera.Get());
    EXPECT_EQ(lowRes->GetTexture(2), pipeline->GetHalfSizeTexture());
}
