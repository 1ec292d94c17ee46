// The demo smoke drawn on llvmpipe: a seeded system of data/particles/demo_smoke.pes run for two
// seconds, its vertices built and uploaded by the particle manager and drawn with the sprite shader
// and the particle atlas, compared with the stored reference image (VARDECK_REWRITE_IMAGES=1
// rewrites it).
#include "core/random/RandomThreads.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleRenderResources.h"
#include "environment/particles/ParticleSystem.h"
#include "files/FileSystemX86.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/RenderBatchManager.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"

namespace {

constexpr int32_t kWidth = 192;
constexpr int32_t kHeight = 192;
constexpr uint32_t kClear = 0xFF203040;

class ParticleGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        system.Reset();
        camera.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    cRefPtr<cCamera> camera;
    cRefPtr<QkParticleSystem> system;
};

} // namespace

TEST_F(ParticleGlTest, DemoSmokeRisesAsSoftGreyPuffs) {
    Start(kWidth, kHeight);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\particles\\"});
    files->AddSearchGroupExtension("textures", "dds");
    files->AddExtensionFolder("pes", "particles\\");
    new cTextureAtlasManager(); // these three are owned by the singleton registry
    new cParticleRenderResources();
    auto* manager = new cParticleManager();
    BuildSunlitScene({0.3f, -0.8f, 0.5f});

    cRefPtr<cParticleSystemDef> def;
    def.Attach(new cParticleSystemDef(cString("demo_smoke.pes")));
    ASSERT_TRUE(def->LoadFile(cString("demo_smoke.pes")));
    SeedRandom(0, 1234);
    system.Attach(new QkParticleSystem(def.Get()));
    system->SetScene(scene.Get());
    system->AddRef(); // the scene's tree holds a reference of its own
    for (int i = 0; i < 40; ++i)
        system->Update(0.05f, false);
    ASSERT_GT(system->LiveParticles(), 15);

    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(8); // the pipeline's particle pass, drawn here straight into the frame
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(1.0f);
    camera->LookAt({0.0f, 8.0f, -40.0f}, {0.0f, 8.0f, 0.0f});
    manager->Update(camera.Get(), camera.Get());
    ASSERT_TRUE(system->visible);
    ASSERT_NE(system->GetMesh(), nullptr);
    EXPECT_EQ(system->GetMesh()->GetSubset(0)->GetVertexCount(), system->spritesWritten * 4);
    EXPECT_GT(system->spritesWritten, 15);

    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
    GetRenderBatchManager()->RenderAll();
    renderer->EndFrame();
    const std::vector<uint32_t> pixels = ReadBack();

    // Grey smoke over the blue-grey clear colour: lighter, neutral pixels above the source.
    int32_t smoke = 0, magenta = 0;
    for (uint32_t p : pixels) {
        const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        smoke += r > 0x30 && g > 0x38 && r - 0x20 > 8 ? 1 : 0;
        magenta += r > 200 && b > 200 && g < 60 ? 1 : 0;
    }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(smoke, kWidth * kHeight / 50);
    reference_image::Expect("particles_demo_smoke", pixels, kWidth, kHeight);
    system->Detach();
}
