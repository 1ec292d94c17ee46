// The demo smoke through the whole post-processing pipeline on llvmpipe: the sprites draw only in
// the pipeline's particle pass (8, under water 9), whose picture is shrunk into the half-size
// particle target and laid over the scene by the composite pass. The finished frame shows the
// smoke over a dark plate; hiding the system leaves the plate alone. Under the waves the pass keeps
// only what lies below the calm sea level. A gun's flash shows at the range a ship sees another fire
// and is gone after its life.
#include "core/random/RandomThreads.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleRenderResources.h"
#include "environment/particles/ParticleDebugSwitches.h"
#include "environment/particles/ParticleSystem.h"
#include "files/FileSystemX86.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/ShaderDefinition.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderCache.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/PostProcessShaders.h"
#include "support/SunlitScene.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

class ParticlePipelineGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        GetParticleDebugSwitches()->hideParticles = false;
        if (system) system->Detach();
        system.Reset();
        preloaded.clear();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    // The pipeline, the particle resources and the manager as the game's start-up makes them.
    void StartPipeline() {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        cFileSystemX86* files =
            MountDemoData({"shaderfx\\", "shaderfx\\common\\", "shaderfx\\postprocess\\", "shaderfx\\particles\\"});
        files->AddSearchGroupExtension("textures", "tga");
        files->AddSearchGroupExtension("textures", "dds");
        files->AddSearchGroupFolder("textures", "textures\\");
        files->AddExtensionFolder("pes", "particles\\");
        // As the start-up's preload does: the effect shaders' passes exist before the pipeline binds
        // its constants to them.
        preloaded = PreloadPostProcessShaders(*renderer);
        pipeline = new cPostProcessPipeline(); // these four are owned by the singleton registry
        pipeline->Setup(0, false, 0);
        ASSERT_TRUE(pipeline->IsComplete());
        new cTextureAtlasManager();
        resources = new cParticleRenderResources();
        manager = new cParticleManager();
    }

    // A dark plate 30 m behind the origin and the seeded demo smoke rising from the source for the
    // given number of 50 ms steps, seen by a camera of the scene.
    void SmokeBeforeThePlate(const cVector3& source, int32_t steps) {
        PlateScene();
        if (HasFatalFailure()) return;
        StartSystem("demo_smoke.pes", source);
        if (HasFatalFailure()) return;
        Step(steps);
        ASSERT_GT(system->LiveParticles(), 15);
    }

    // The scene with its camera and a dark plate 30 m behind the origin, twice the half size a side.
    void PlateScene(float h = 60.0f) {
        BuildSunlitScene({0.3f, -0.8f, 0.5f});
        camera = new cCamera(cString("view"));
        camera->SetScene(scene.Get());
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(1000.0f);
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        // A dark plate behind the smoke.
        c3dObject* plate = CreateMeshObject(cString("plate"), cString("position.mvfm"), cString("solid.mshd"), 4, 6, 2, 0);
        ASSERT_NE(plate, nullptr);
        const float z = 30.0f;
        const float v[6][3] = {{-h, -h, z}, {-h, h, z}, {h, h, z}, {-h, -h, z}, {h, h, z}, {h, -h, z}};
        cD3DVertexBuffer* stream = plate->GetMesh()->GetVertexStream(0);
        uint8_t* data = stream->Lock(6);
        ASSERT_NE(data, nullptr);
        std::memcpy(data, v, sizeof(v));
        stream->Unlock();
        cMaterialColors& colours = *plate->GetMesh()->GetSubset(0)->GetMaterial()->GetColorBlock();
        colours.diffuse[0] = colours.diffuse[1] = colours.diffuse[2] = 0.05f;
        plate->SetScene(scene.Get()); // the scene's tree keeps our reference
    }

    // The seeded system of the file at the source, in the scene.
    void StartSystem(const char* file, const cVector3& source, bool soft = false) {
        cRefPtr<cParticleSystemDef> def;
        def.Attach(new cParticleSystemDef(cString(file)));
        ASSERT_TRUE(def->LoadFile(cString(file)));
        if (soft) def->softParticle = true;
        SeedRandom(0, 1234);
        system.Attach(new QkParticleSystem(def.Get()));
        cMatrix4 at;
        at.SetTranslation(source);
        system->SetLocalMatrix(at);
        system->SetScene(scene.Get());
        system->AddRef(); // the scene's tree holds a reference of its own
    }

    void Step(int32_t steps) {
        for (int i = 0; i < steps; ++i)
            system->Update(0.05f, false);
    }

    std::vector<uint32_t> Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            manager->Update(camera, camera);
            renderer->BeginFrame();
            renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
            pipeline->QueueFrame(scene.Get(), camera);
            GetRenderBatchManager()->RenderAll();
            renderer->EndFrame();
        }
        return ReadBack();
    }

    std::vector<cRefPtr<cShaderDefinition>> preloaded;
    cPostProcessPipeline* pipeline = nullptr;
    cParticleManager* manager = nullptr;
    cParticleRenderResources* resources = nullptr;
    cCamera* camera = nullptr; // the scene holds it
    cRefPtr<QkParticleSystem> system;
};

} // namespace

TEST_F(ParticlePipelineGlTest, SmokeDrawsInTheHalfSizeParticlePassAndLiesOverTheScene) {
    StartPipeline();
    if (IsSkipped() || HasFatalFailure()) return;
    // Every sprite material draws in the particle passes and the reflection and floating scenes,
    // never in the scene's own passes (0, under water 3).
    for (bool normals : {false, true})
        for (bool soft : {false, true}) {
            cMaterial* material = resources->SpriteMaterial(normals, soft);
            ASSERT_NE(material, nullptr);
            for (int32_t pass : {1, 4, 8, 9})
                EXPECT_NE(material->GetShaderPass(pass, 1.0f), nullptr) << normals << soft << pass;
            for (int32_t pass : {0, 3, 10})
                EXPECT_EQ(material->GetShaderPass(pass, 1.0f), nullptr) << normals << soft << pass;
        }

    SmokeBeforeThePlate({0.0f, 0.0f, 0.0f}, 40);
    if (HasFatalFailure()) return;
    camera->LookAt({0.0f, 8.0f, -40.0f}, {0.0f, 8.0f, 0.0f});
    const std::vector<uint32_t> smoke = Frames(3);
    EXPECT_GT(system->spritesWritten, 15);
    EXPECT_TRUE(pipeline->LastFrameDrewParticles());
    GetParticleDebugSwitches()->hideParticles = true;
    // Without particles the pass and its composite are skipped: the frames after the smoke show
    // the plate alone, nothing of the particle target's last picture.
    const std::vector<uint32_t> bare = Frames(3);
    EXPECT_FALSE(pipeline->LastFrameDrewParticles());
    // The smoke is grey over the dark plate: lighter pixels where it lies, many of them; the plate
    // alone is the same everywhere.
    auto grey = [](uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); };
    int32_t lighter = 0, plateVaries = 0;
    for (size_t i = 0; i < smoke.size(); ++i) {
        lighter += grey(smoke[i]) > grey(bare[i]) + 8 ? 1 : 0;
        plateVaries += grey(bare[i]) != grey(bare[kWidth * kHeight / 2 + kWidth / 2]) ? 1 : 0;
    }
    EXPECT_GT(lighter, kWidth * kHeight / 50);
    EXPECT_LT(plateVaries, kWidth * kHeight / 100);
    // The smoke rises from the origin: the middle column just above the source is covered, the
    // corners are not.
    const size_t source = static_cast<size_t>((kHeight / 2 + 10) * kWidth + kWidth / 2);
    EXPECT_GT(grey(smoke[source]), grey(bare[source]) + 8);
    EXPECT_EQ(grey(smoke[0]), grey(bare[0]));
}

// The demo smoke rises 2 m before the plate, its puffs spreading to the plate and through it. Hard
// sprites read no depth: the frame leaves the pre-pass out. Soft ones fade over the last 2 m before
// the scene behind them, by the half-size depth the pre-pass makes: the frame draws it, and where
// the puffs meet the plate the soft column is darker than the hard one.
TEST_F(ParticlePipelineGlTest, ThePrepassDrawsOnlyWhileSoftSmokeReadsItsDepth) {
    StartPipeline();
    if (IsSkipped() || HasFatalFailure()) return;
    PlateScene();
    if (HasFatalFailure()) return;
    camera->LookAt({0.0f, 8.0f, -40.0f}, {0.0f, 8.0f, 0.0f});
    std::vector<uint32_t> frames[2];
    for (bool soft : {false, true}) {
        if (system) system->Detach();
        StartSystem("demo_smoke.pes", {0.0f, 0.0f, 28.0f}, soft);
        if (HasFatalFailure()) return;
        Step(40);
        frames[soft ? 1 : 0] = Frames(3);
        EXPECT_TRUE(pipeline->LastFrameDrewParticles()) << soft;
        EXPECT_EQ(pipeline->LastFrameDrewPrepass(), soft);
    }
    auto grey = [](uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); };
    int32_t darker = 0, lighter = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
        darker += grey(frames[1][i]) + 8 < grey(frames[0][i]) ? 1 : 0;
        lighter += grey(frames[1][i]) > grey(frames[0][i]) + 8 ? 1 : 0;
    }
    EXPECT_GT(darker, kWidth * kHeight / 100);
    EXPECT_EQ(lighter, 0);
}

// The smoke rises from 6 m under the sea through the calm level, seen from 3 m under it by a
// camera looking level at it from 40 m. With the 40 degree view 120 pixels high, y = 0 lies 3 m
// above the eye: 3 / (40 tan 20 deg) x 60 = 12.4 pixels above the middle, at row 47.6 (46 to 49
// for puffs 5 m nearer or farther). Under the waves (pass index 3) the particle pass cuts the
// column there: nothing of it above row 43, plenty below row 52. The same camera over the waves
// (pass index 0, after the underwater frames, so the cut must not stay behind) shows the column
// above the line too.
TEST_F(ParticlePipelineGlTest, UnderTheWavesTheParticlePassKeepsWhatLiesBelowTheSeaLevel) {
    StartPipeline();
    if (IsSkipped() || HasFatalFailure()) return;
    SmokeBeforeThePlate({0.0f, -6.0f, 0.0f}, 120);
    if (HasFatalFailure()) return;
    camera->LookAt({0.0f, -3.0f, -40.0f}, {0.0f, -3.0f, 0.0f});
    // No bloom: its glow round the bright smoke would light the rows above the cut too.
    cPostProcessPipeline::sHDRSettings hdr;
    hdr.bloomScale = 0.0f;
    pipeline->SetHDRSettings(hdr);

    GetParticleDebugSwitches()->hideParticles = true;
    const std::vector<uint32_t> bare = Frames(3);
    GetParticleDebugSwitches()->hideParticles = false;
    camera->SetPassIndex(3);
    const std::vector<uint32_t> under = Frames(3);
    EXPECT_TRUE(pipeline->LastFrameDrewParticles());
    camera->SetPassIndex(0);
    const std::vector<uint32_t> over = Frames(3);

    auto grey = [](uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); };
    // Smoke-lit pixels of the rows [first, last).
    auto lighter = [&](const std::vector<uint32_t>& frame, int32_t first, int32_t last) {
        int32_t count = 0;
        for (int32_t row = first; row < last; ++row)
            for (int32_t x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(row * kWidth + x);
                count += grey(frame[i]) > grey(bare[i]) + 8 ? 1 : 0;
            }
        return count;
    };
    const int32_t overAbove = lighter(over, 0, 43);
    const int32_t overBelow = lighter(over, 52, kHeight);
    EXPECT_GT(overAbove, 150) << "the column reaches above the sea level";
    EXPECT_GT(overBelow, 150);
    EXPECT_EQ(lighter(under, 0, 43), 0) << "smoke drawn in the water over the sea level";
    EXPECT_GT(lighter(under, 52, kHeight), overBelow / 2) << "the smoke under the sea level stays";
}

// A gun's flash as the raider's shows to the player's chase camera some 950 m off: the ship's 60
// degree view 720 pixels high draws 720 / (2 x 950 x tan 30 deg) = 0.66 pixels a metre there, as
// this 40 degree view 120 pixels high does at 120 / (2 x 0.66 x tan 20 deg) = 250 m. The flash's
// particles are born over its emitter's 0.1 s and live 0.2 s, 30 % either way: in each of its first
// three frames (0.15 s) the flash, drawn in the half-size particle pass and glowing past it, is a
// bright orange blot of several pixels over the dark plate; nine frames (0.45 s) after the shot
// nothing of it is left, neither particle nor pixel.
TEST_F(ParticlePipelineGlTest, AGunFlashShowsAtTheRangeAShipSeesItAndIsGoneAfterItsLife) {
    StartPipeline();
    if (IsSkipped() || HasFatalFailure()) return;
    // The plate fills the view.
    PlateScene(200.0f);
    if (HasFatalFailure()) return;
    camera->LookAt({0.0f, 0.0f, -250.0f}, {0.0f, 0.0f, 0.0f});
    GetParticleDebugSwitches()->hideParticles = true;
    const std::vector<uint32_t> bare = Frames(2);
    GetParticleDebugSwitches()->hideParticles = false;
    StartSystem("gun_flash.pes", {0.0f, 0.0f, 0.0f});
    if (HasFatalFailure()) return;
    // Flash-lit pixels: redder than the plate, and more red than blue.
    const auto flashed = [&](const std::vector<uint32_t>& frame) {
        int32_t count = 0;
        for (size_t i = 0; i < frame.size(); ++i) {
            const int32_t r = static_cast<int32_t>(frame[i] >> 16 & 0xFF), b = static_cast<int32_t>(frame[i] & 0xFF);
            count += r > static_cast<int32_t>(bare[i] >> 16 & 0xFF) + 40 && r > b + 30 ? 1 : 0;
        }
        return count;
    };
    int32_t least = 1 << 30;
    for (int32_t step = 1; step <= 3; ++step) {
        Step(1);
        const int32_t seen = flashed(Frames(1));
        EXPECT_GT(system->spritesWritten, 0) << step;
        least = std::min(least, seen);
    }
    EXPECT_GE(least, 6) << "the flash is seen in each of its first three frames";
    Step(6);
    EXPECT_EQ(system->LiveParticles(), 0);
    EXPECT_EQ(flashed(Frames(2)), 0);
}
