// The particle materials on llvmpipe: the seeded demo smoke (data/particles/demo_smoke.pes) drawn
// with each sprite material a system can choose, with the system's own material copy and its
// matrices. Soft particles fade against a depth texture standing in for the pipeline's half-size
// depth; a system in its own space moves with its parent after its particles were born.
#include "core/random/RandomThreads.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleRenderResources.h"
#include "environment/particles/ParticleSystem.h"
#include "files/FileSystemX86.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/resources/D3DTexture2D.h"
#include "render/Material.h"
#include "render/RenderBatchManager.h"
#include "render/ShaderDefinition.h"
#include "render/Surface.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/SunlitScene.h"
#include "ParticleTestText.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int32_t kSize = 128;
constexpr uint32_t kMaterialsClear = 0xFF203040;

// The demo smoke with extra system lines.
std::string DemoSmoke(const std::string& systemLines) {
    std::ifstream in(VARDECK_SOURCE_PATH("/data/particles/demo_smoke.pes"), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string anchor = "\tParam ColorBurn 60\n";
    const size_t at = text.find(anchor);
    if (at != std::string::npos) text.insert(at + anchor.size(), systemLines);
    return text;
}

struct sCoverage {
    int32_t pixels = 0;
    int32_t magenta = 0;
    double centreX = 0.0;
    // Summed brightness of the covered pixels left and right of the picture's middle.
    double left = 0.0;
    double right = 0.0;
};

sCoverage Measure(const std::vector<uint32_t>& pixels) {
    sCoverage c;
    double sumX = 0.0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y * kSize + x)];
            const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            c.magenta += r > 200 && b > 200 && g < 60 ? 1 : 0;
            if ((p & 0xFFFFFFu) == (kMaterialsClear & 0xFFFFFFu)) continue;
            ++c.pixels;
            sumX += x;
            (x < kSize / 2 ? c.left : c.right) += r + g + b;
        }
    c.centreX = c.pixels ? sumX / c.pixels : 0.0;
    return c;
}

class ParticleMaterialsGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        if (system) system->Detach();
        system.Reset();
        parent.Reset();
        camera.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    bool Open(const cVector3& sun) {
        Start(kSize, kSize);
        if (IsSkipped()) return false;
        cShaderCache::devShaders = true;
        cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\particles\\"});
        files->AddSearchGroupExtension("textures", "dds");
        new cTextureAtlasManager(); // these three are owned by the singleton registry
        resources = new cParticleRenderResources();
        manager = new cParticleManager();
        BuildSunlitScene(sun);
        camera.Attach(new cCamera(cString("view")));
        camera->SetPassIndex(8); // the pipeline's particle pass, drawn here straight into the frame
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(1000.0f);
        camera->SetAspect(1.0f);
        camera->LookAt({0.0f, 8.0f, -40.0f}, {0.0f, 8.0f, 0.0f});
        return true;
    }

    // Two seconds of the seeded smoke under a parent node at the origin.
    void Smoke(const std::string& systemLines, bool perPixelNormals = false) {
        bool loaded = false;
        def = ParticleDefFromText(DemoSmoke(systemLines), &loaded);
        ASSERT_TRUE(loaded);
        SeedRandom(0, 1234);
        parent.Attach(new c3dNode(cString("carrier")));
        parent->SetScene(scene.Get());
        parent->AddRef(); // the scene's tree holds a reference of its own
        if (perPixelNormals) def->perPixelNormal = true; // the reader never sets it
        system.Attach(new QkParticleSystem(def.Get()));
        system->AddRef(); // the tree's reference, which Detach drops
        parent->AddChild(system.Get());
        for (int i = 0; i < 40; ++i)
            system->Update(0.05f, false);
        ASSERT_GT(system->LiveParticles(), 15);
    }

    std::vector<uint32_t> Draw() {
        manager->Update(camera.Get(), camera.Get());
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kMaterialsClear, 1.0f, 0);
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
        return ReadBack();
    }

    // A 4 x 4 picture whose red channel is the pre-pass depth code: red / 255 x 20000 units.
    cRefPtr<cTexture> DepthTexture(uint8_t red) {
        cRefPtr<cD3DTexture2D> texture;
        texture.Attach(renderer->CreateTexture(4, 4, 1, D3DFMT_A8R8G8B8, 0));
        EXPECT_NE(texture.Get(), nullptr);
        if (!texture) return {};
        cRefPtr<cSurface> surface;
        surface.Attach(texture->GetSurfaceLevel(0));
        D3DLOCKED_RECT locked{};
        EXPECT_TRUE(surface->LockRect(locked, nullptr, 0));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                    0xFF000000u | (uint32_t{red} << 16);
        surface->UnlockRect();
        cRefPtr<cTexture> result;
        result.Assign(texture.Get());
        return result;
    }

    cParticleRenderResources* resources = nullptr;
    cParticleManager* manager = nullptr;
    cRefPtr<cCamera> camera;
    cRefPtr<c3dNode> parent;
    cRefPtr<cParticleSystemDef> def;
    cRefPtr<QkParticleSystem> system;
};

} // namespace

TEST_F(ParticleMaterialsGlTest, SixMaterialsOnTheirShadersShareTheAtlas) {
    if (!Open({0.3f, -0.8f, 0.5f})) return;
    // Sprites draw only in the particle passes (8, under water 9), into the half-size target that
    // the pipeline lays over the scene; the distortion and the floating cards in the scene's own.
    struct Case {
        cMaterial* material;
        const char* shader;
        int32_t pass;
        int32_t notPass;
    };
    const Case cases[] = {
        {resources->SpriteMaterial(false, false), "particleaxialsprite_n0s0", 8, 0},
        {resources->SpriteMaterial(false, true), "particleaxialsprite_n0s1", 9, 3},
        {resources->SpriteMaterial(true, false), "particleaxialsprite_n1s0", 8, 0},
        {resources->SpriteMaterial(true, true), "particleaxialsprite_n1s1", 9, 3},
        {resources->DistortionMaterial(), "particleaxialsprite_dist", 0, 8},
        {resources->FloatingMaterial(), "ParticleFloating", 0, 8},
    };
    cTexture* atlas = nullptr;
    for (const Case& c : cases) {
        ASSERT_NE(c.material, nullptr) << c.shader;
        ASSERT_NE(c.material->GetShaderDefinition(), nullptr) << c.shader;
        std::string name = c.material->GetShaderDefinition()->GetName().CStr();
        std::string wanted = c.shader;
        for (std::string* text : {&name, &wanted})
            for (char& ch : *text)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(name.find(wanted), std::string::npos) << name;
        EXPECT_NE(c.material->GetShaderPass(c.pass, 1.0f), nullptr) << c.shader;
        EXPECT_EQ(c.material->GetShaderPass(c.notPass, 1.0f), nullptr) << c.shader;
        ASSERT_NE(c.material->GetTexture(0), nullptr) << c.shader;
        if (!atlas) atlas = c.material->GetTexture(0);
        EXPECT_EQ(c.material->GetTexture(0), atlas) << c.shader;
    }
    // Asked again, the same objects.
    EXPECT_EQ(resources->SpriteMaterial(true, false), cases[2].material);
    EXPECT_EQ(resources->FloatingMaterial(), cases[5].material);
}

// A file's PerPixelNormal line leaves the puffs on the unlit shader: the sun's side makes no
// difference. Given per-pixel normals by hand, the lit shader shades each puff as a ball: the side
// the sun stands on is the brighter, and turning the sun round swaps the sides. The sprite
// material takes the file's ColorBurn as "cColorBurn", read at every draw.
TEST_F(ParticleMaterialsGlTest, PerPixelNormalsLightThePuffsFromTheSunsSide) {
    if (!Open({1.0f, 0.0f, 0.0f})) return;
    struct Case {
        bool byHand;
        const char* shader;
    };
    for (const Case& c : {Case{false, "particleaxialsprite_n0s0"}, Case{true, "particleaxialsprite_n1s0"}}) {
        sun->SetDirection({1.0f, 0.0f, 0.0f});
        Smoke("\tParam PerPixelNormal 1\n\tParam ColorBurn 12.5\n", c.byHand);
        EXPECT_EQ(def->perPixelNormal, c.byHand);
        const sCoverage towardsPlusX = Measure(Draw());
        ASSERT_NE(system->SpriteMaterial(), nullptr);
        const cShaderDefinition* used = system->SpriteMaterial()->GetShaderDefinition();
        EXPECT_EQ(used, resources->SpriteMaterial(c.byHand, false)->GetShaderDefinition());
        std::string name = used->GetName().CStr();
        for (char& ch : name)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(name.find(c.shader), std::string::npos) << name;
        const cMaterialConstantBinding* burn = system->SpriteMaterial()->FindConstantBinding(cString("cColorBurn"));
        ASSERT_NE(burn, nullptr);
        EXPECT_EQ(burn->data, &def->colorBurn);
        EXPECT_EQ(*burn->data, 12.5f);

        sun->SetDirection({-1.0f, 0.0f, 0.0f});
        const sCoverage towardsMinusX = Measure(Draw());
        EXPECT_EQ(towardsPlusX.magenta, 0);
        ASSERT_GT(towardsPlusX.pixels, kSize * kSize / 50);
        // The smoke drifts with the wind, so its sides differ already: what the sun changes is
        // the difference between them.
        const double first = towardsPlusX.left - towardsPlusX.right;
        const double second = towardsMinusX.left - towardsMinusX.right;
        const double total = towardsPlusX.left + towardsPlusX.right;
        if (c.byHand) {
            // The sun's direction points towards it: at +x it stands right of a camera looking
            // along +z, which brightens the right side.
            EXPECT_GT(second - first, total * 0.05) << first << " " << second << " " << total;
        } else {
            EXPECT_LT(std::abs(second - first), total * 0.01) << first << " " << second << " " << total;
        }
        system->Detach();
        system.Reset();
        parent->Detach();
    }
}

// ColorBurn 60 draws the smoke's colours as they are; 120 burns them twice as bright, 0 leaves
// only the puffs' cover, darker than the background.
TEST_F(ParticleMaterialsGlTest, ColorBurnScalesTheSmokesColour) {
    if (!Open({0.3f, -0.8f, 0.5f})) return;
    double brightness[3] = {};
    const char* lines[3] = {"\tParam ColorBurn 0\n", "", "\tParam ColorBurn 120\n"};
    for (int i = 0; i < 3; ++i) {
        Smoke(lines[i]);
        const sCoverage c = Measure(Draw());
        ASSERT_GT(c.pixels, kSize * kSize / 50);
        brightness[i] = c.left + c.right;
        system->Detach();
        system.Reset();
        parent->Detach();
    }
    EXPECT_LT(brightness[0], brightness[1]);
    EXPECT_GT(brightness[2], brightness[1] * 1.3);
}

TEST_F(ParticleMaterialsGlTest, SoftSmokeFadesWhereTheSceneIsCloserThanThePuffs) {
    if (!Open({0.3f, -0.8f, 0.5f})) return;
    Smoke("");
    const sCoverage plain = Measure(Draw());
    ASSERT_GT(plain.pixels, kSize * kSize / 50);
    EXPECT_EQ(plain.magenta, 0);
    // The system draws with its own copy of the shared material.
    ASSERT_NE(system->SpriteMaterial(), nullptr);
    EXPECT_NE(system->SpriteMaterial(), resources->SpriteMaterial(false, false));
    EXPECT_EQ(system->SpriteMaterial()->GetShaderDefinition(),
              resources->SpriteMaterial(false, false)->GetShaderDefinition());
    system->Detach();
    system.Reset();
    parent->Detach();

    // The puffs lie about 40 units from the camera. A depth code of 1 is 78 units, behind them:
    // they show as without the fade. A code of 0 puts the scene at the eye: nothing shows.
    const struct {
        uint8_t red;
        bool shows;
    } cases[] = {{1, true}, {255, true}, {0, false}};
    for (const auto& c : cases) {
        Smoke("\tParam SoftParticle 1\n");
        EXPECT_TRUE(def->softParticle);
        Draw(); // the first build makes the system's material
        ASSERT_NE(system->SpriteMaterial(), nullptr);
        EXPECT_EQ(system->SpriteMaterial()->GetShaderDefinition(),
                  resources->SpriteMaterial(false, true)->GetShaderDefinition());
        const cRefPtr<cTexture> depth = DepthTexture(c.red);
        system->SpriteMaterial()->SetTexture(1, depth.Get());
        const sCoverage soft = Measure(Draw());
        EXPECT_EQ(soft.magenta, 0);
        if (c.shows) {
            EXPECT_NEAR(soft.pixels, plain.pixels, plain.pixels / 50) << int(c.red);
        } else {
            EXPECT_EQ(soft.pixels, 0) << int(c.red);
        }
        system->Detach();
        system.Reset();
        parent->Detach();
    }
}

TEST_F(ParticleMaterialsGlTest, SmokeInItsOwnSpaceMovesWithItsCarrier) {
    if (!Open({0.3f, -0.8f, 0.5f})) return;
    // 10 units sideways 40 units ahead: the view is 2 x 40 x tan 20 degrees = 29.1 units wide, so
    // the smoke moves 10 / 29.1 x 128 = 44 pixels. Smoke in world space stays where it was born.
    const float view = 2.0f * 40.0f * std::tan(20.0f * 3.14159265f / 180.0f);
    const double expected = 10.0 / view * kSize;
    for (bool local : {true, false}) {
        Smoke(local ? "\tParam LocalSpace 1\n" : "");
        const sCoverage before = Measure(Draw());
        ASSERT_GT(before.pixels, kSize * kSize / 50);
        cMatrix4 moved;
        moved.SetTranslation({10.0f, 0.0f, 0.0f});
        parent->SetLocalMatrix(moved);
        system->Update(0.0f, false); // takes up the new world matrix, emits nothing
        EXPECT_EQ(system->CustWorldMatrix().Translation().x, local ? 10.0f : 0.0f);
        EXPECT_EQ(system->CustInvWorldMatrix().Translation().x, local ? -10.0f : 0.0f);
        const sCoverage after = Measure(Draw());
        const double shift = std::abs(after.centreX - before.centreX);
        EXPECT_NEAR(shift, local ? expected : 0.0, 3.0) << local;
        system->Detach();
        system.Reset();
        parent->Detach();
    }
}
