// Particles drawn on llvmpipe and compared with stored reference images (VARDECK_REWRITE_IMAGES=1
// rewrites them): the demo smoke, a seeded system of data/particles/demo_smoke.pes run for two
// seconds, its vertices built and uploaded by the particle manager and drawn with the sprite shader
// and the particle atlas; and floating cards drawn by their own node with the floating shader.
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
#include "tests/environment/particles/ParticleTestText.h"

#include <algorithm>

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

// Floating cards lie flat on the water: two puffs on the sea plane, 12 m and 6 m across, seen from
// 30 degrees above the horizon by a camera of the floating scene's pass. A flat card shows about
// half as tall as it is wide; a card turned to the camera would show as tall as wide.
TEST_F(ParticleGlTest, FloatingCardsLieFlatInTheFloatingScene) {
    Start(kWidth, kHeight);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\particles\\"});
    files->AddSearchGroupExtension("textures", "dds");
    new cTextureAtlasManager(); // these three are owned by the singleton registry
    new cParticleRenderResources();
    auto* manager = new cParticleManager();
    BuildSunlitScene({0.3f, -0.8f, 0.5f});

    const cRefPtr<cParticleSystemDef> def = ParticleDefFromText(
        "ParticleSystem foam\n{\nParam LODInnerDistance 0 Const 2000\nParam LODOuterDistance 0 Const 4000\n"
        "Layer sea\n{\nParam MaxParticles 0 Const 8\n}\nEmitter e ConeEmitter\n{\nParam Lifetime 0 Const 100\n"
        "Particle card FloatingParticle\n{\nParam Texture puff000.dds\nParam Lifetime 0 Const 100\n"
        "Param Alpha 0 Const 1\nParam Size 0 Const 12\nParam Color_R 0 Const 1\nParam Color_G 0 Const 0.6\n"
        "Param Color_B 0 Const 0.2\n}\n}\n}\nBoundSphere\n{\nParam Coords 0 0 0 20 20\n}\n");
    system.Attach(new QkParticleSystem(def.Get()));
    system->SetFloatingScene(scene.Get());
    system->Update(0.0f, false);
    ASSERT_EQ(system->Layer(0)->Emit(def->Emitter(0)->Type(0), system->Emitters().Live(0), 2.0f), 2);
    const float x[2] = {-8.0f, 8.0f};
    for (int32_t i = 0; i < 2; ++i) {
        cParticle& card = system->Layer(0)->Pool()->Live(i);
        card.birthPosition = {x[i], 0.0f, 0.0f};
        card.velocity = {};
        card.sizeFactor = i == 0 ? 1.0f : 0.5f;
    }

    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(4); // the pass of the floating scene, drawn here straight into the frame
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(1.0f);
    camera->LookAt({0.0f, 20.0f, -34.641f}, {0.0f, 0.0f, 0.0f});
    manager->Update(camera.Get(), camera.Get());
    ASSERT_EQ(system->floatingWritten, 2);
    ASSERT_NE(system->FloatingNode(), nullptr);
    EXPECT_EQ(system->FloatingNode()->GetScene(), scene.Get());
    EXPECT_EQ(system->FloatingNode()->GetMesh()->GetSubset(0)->GetVertexCount(), 8);

    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
    GetRenderBatchManager()->RenderAll();
    renderer->EndFrame();
    const std::vector<uint32_t> pixels = ReadBack();

    // The lit box of each half of the picture: warm pixels, red well above the clear colour's.
    struct sBox {
        int32_t left = kWidth, right = -1, top = kHeight, bottom = -1;
    } boxes[2];
    int32_t magenta = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t px = 0; px < kWidth; ++px) {
            const uint32_t p = pixels[static_cast<size_t>(y * kWidth + px)];
            const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            magenta += r > 200 && b > 200 && g < 60 ? 1 : 0;
            if (r < 0x20 + 24 || r <= b) continue;
            sBox& box = boxes[px < kWidth / 2 ? 0 : 1];
            box.left = std::min(box.left, px);
            box.right = std::max(box.right, px);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    EXPECT_EQ(magenta, 0);
    ASSERT_GE(boxes[0].right, 0);
    ASSERT_GE(boxes[1].right, 0);
    const float width[2] = {float(boxes[0].right - boxes[0].left + 1), float(boxes[1].right - boxes[1].left + 1)};
    const float height[2] = {float(boxes[0].bottom - boxes[0].top + 1), float(boxes[1].bottom - boxes[1].top + 1)};
    EXPECT_NEAR(width[0] / width[1], 2.0f, 0.4f);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_NEAR(height[i] / width[i], 0.5f, 0.15f) << i;
    // Both lie on the middle row of the picture, where the camera looks at the sea's origin.
    for (const sBox& box : boxes) {
        EXPECT_LT(box.top, kHeight / 2);
        EXPECT_GT(box.bottom, kHeight / 2);
    }
    reference_image::Expect("particles_floating_cards", pixels, kWidth, kHeight);

    // Without a floating scene the node leaves the scene it was in.
    system->SetFloatingScene(nullptr);
    EXPECT_EQ(system->FloatingNode(), nullptr);
}

// Axial strips stand along their axis: a strip 20 m long (Length 10 about its centre) and 2 m wide,
// laid along x by AngleHeading 90 and along y by AngleElevation 90, seen from 40 m ahead, shows as a
// bar about ten times as long one way as the other; the same vertices drawn as sprites would meet in
// one point and show nothing.
TEST_F(ParticleGlTest, AxialStripsStandAlongTheirAxis) {
    Start(kWidth, kHeight);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\particles\\"});
    files->AddSearchGroupExtension("textures", "dds");
    new cTextureAtlasManager(); // these three are owned by the singleton registry
    new cParticleRenderResources();
    auto* manager = new cParticleManager();
    BuildSunlitScene({0.3f, -0.8f, 0.5f});
    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(8); // the pipeline's particle pass, drawn here straight into the frame
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(1.0f);
    camera->LookAt({0.0f, 0.0f, -40.0f}, {0.0f, 0.0f, 0.0f});

    struct sCase {
        const char* angle;
        bool horizontal;
    };
    for (const sCase c : {sCase{"Param AngleHeading 0 Const 90\n", true}, sCase{"Param AngleElevation 0 Const 90\n", false}}) {
        SCOPED_TRACE(c.angle);
        const cRefPtr<cParticleSystemDef> def = ParticleDefFromText(
            std::string("ParticleSystem strip\n{\nParam LODInnerDistance 0 Const 2000\nParam LODOuterDistance 0 Const "
                        "4000\nLayer main\n{\nParam MaxParticles 0 Const 4\n}\nEmitter e ConeEmitter\n{\n"
                        "Param Lifetime 0 Const 100\nParticle spark AxialParticle\n{\nParam Texture puff000.dds\n"
                        "Param Lifetime 0 Const 100\nParam Alpha 0 Const 1\nParam Length 0 Const 10\n"
                        "Param Width 0 Const 1\nParam Color_R 0 Const 1\nParam Color_G 0 Const 0.8\n"
                        "Param Color_B 0 Const 0.3\n") +
            c.angle + "}\n}\n}\nBoundSphere\n{\nParam Coords 0 0 0 20 20\n}\n");
        system.Attach(new QkParticleSystem(def.Get()));
        system->SetScene(scene.Get());
        system->AddRef(); // the scene's tree holds a reference of its own
        system->Update(0.0f, false);
        ASSERT_EQ(system->Layer(0)->Emit(def->Emitter(0)->Type(0), system->Emitters().Live(0), 1.0f), 1);
        cParticle& spark = system->Layer(0)->Pool()->Live(0);
        spark.birthPosition = {};
        spark.velocity = {};
        manager->Update(camera.Get(), camera.Get());
        ASSERT_EQ(system->spritesWritten, 1);

        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
        const std::vector<uint32_t> pixels = ReadBack();
        int32_t left = kWidth, right = -1, top = kHeight, bottom = -1;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y * kWidth + x)];
                if (static_cast<int32_t>((p >> 16) & 0xFF) < 0x20 + 40) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        ASSERT_GE(right, 0);
        const float across = static_cast<float>(right - left + 1), upright = static_cast<float>(bottom - top + 1);
        const float along = c.horizontal ? across : upright, wide = c.horizontal ? upright : across;
        EXPECT_GT(along, 5.0f * wide);
        // Centred on the picture: the strip spans its particle both ways.
        EXPECT_NEAR((left + right) * 0.5f, kWidth / 2.0f, 3.0f);
        EXPECT_NEAR((top + bottom) * 0.5f, kHeight / 2.0f, 3.0f);
        system->Detach();
        system.Reset();
    }
}
