// The demo sea drawn on llvmpipe around the demo island: from above and from below the surface,
// compared with stored reference images (VARDECK_REWRITE_IMAGES=1 rewrites them), and the path
// without vertex textures (heights read back into a vertex stream) giving the same picture.
// Disabled: the passes run and the island draws, but the surface itself does not show yet, so no
// reference image has been made.
#include "TestPaths.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"
#include "files/FileSystemX86.h"
#include "render/RenderBatchManager.h"
#include "render/Viewport.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"
#include "world/scene/EnvironmentSettings.h"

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
        auto* files = new cFileSystemX86; // owned by the singleton registry
        files->Mount(cString(VARDECK_SOURCE_DIR "/data/"), cString("."), 0, true, -1);
        files->AddSearchGroupExtension("shaderfx", "shfx");
        for (const char* folder : {"shaderfx\\", "shaderfx\\common\\", "shaderfx\\ocean\\"})
            files->AddSearchGroupFolder("shaderfx", folder);

        const float grey[4] = {0.4f, 0.42f, 0.45f, 1.0f};
        BuildSunlitScene({-0.4f, 0.7f, -0.6f}, &grey);
        model.Attach(GetResourceManager()->LoadResource("models/terrain/demo_island.mmod"));
        ASSERT_TRUE(model) << GetModelRefusal().CStr();
        instance.Attach(model->Instantiate(0));
        ASSERT_TRUE(instance && instance->GetRoot());
        instance->GetRoot()->SetScene(scene.Get());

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
    // Pixels of the lower half that are not the clear colour.
    static int32_t SeaPixels(const std::vector<uint32_t>& pixels) {
        int32_t count = 0;
        for (size_t i = pixels.size() / 2; i < pixels.size(); ++i)
            count += (pixels[i] | 0xFF000000u) != kClear;
        return count;
    }

    cRefPtr<cCamera> camera;
    cRefPtr<cViewport> viewport;
    cRefPtr<cModelResource> model;
    cRefPtr<cModelInstance> instance;
    cRefPtr<cWaterEnvironment> water;
};

} // namespace

TEST_F(OceanGlTest, DISABLED_TheSeaAroundTheIslandFromAbove) {
    StartSea(false);
    if (IsSkipped()) return;
    EXPECT_TRUE(water->GetOcean()->UsesVertexTextures());
    camera->LookAt({-150.0f, 40.0f, -220.0f}, {0.0f, 0.0f, 0.0f});
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_FALSE(water->GetOcean()->underwater);
    EXPECT_GT(SeaPixels(pixels), kWidth * kHeight / 4);
    reference_image::Expect("ocean_above", pixels, kWidth, kHeight);
}

TEST_F(OceanGlTest, DISABLED_TheSurfaceFromBelow) {
    StartSea(false);
    if (IsSkipped()) return;
    camera->LookAt({-60.0f, -6.0f, -90.0f}, {0.0f, 10.0f, 0.0f});
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_TRUE(water->GetOcean()->underwater);
    reference_image::Expect("ocean_below", pixels, kWidth, kHeight);
}

TEST_F(OceanGlTest, DISABLED_ReadBackHeightsGiveTheSamePicture) {
    StartSea(true);
    if (IsSkipped()) return;
    EXPECT_FALSE(water->GetOcean()->UsesVertexTextures());
    camera->LookAt({-150.0f, 40.0f, -220.0f}, {0.0f, 0.0f, 0.0f});
    const std::vector<uint32_t> pixels = Draw();
    reference_image::Expect("ocean_above", pixels, kWidth, kHeight);
}
