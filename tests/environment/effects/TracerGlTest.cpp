// A tracer's trail drawn on llvmpipe with the trace-line shader and the particle atlas: a ribbon
// across the view, spread sideways by the shader and added onto the clear colour, with the head
// and its glow at the front, compared with the stored reference image.
#include "environment/effects/TracerElement.h"
#include "environment/particles/ParticleRenderResources.h"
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

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;
constexpr uint32_t kClear = 0xFF102030;

class TracerGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        line.Reset();
        camera.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    cRefPtr<cCamera> camera;
    cRefPtr<cTraceLine> line;
};

} // namespace

TEST_F(TracerGlTest, TheTrailIsARibbonAddedAcrossTheView) {
    Start(kWidth, kHeight);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\particles\\"});
    files->AddSearchGroupExtension("textures", "dds");
    auto* atlases = new cTextureAtlasManager(); // both owned by the singleton registry
    new cParticleRenderResources();
    BuildSunlitScene({0.3f, -0.8f, 0.5f});

    sTraceLineSettings s;
    s.frames = MTracerPartDef::FindRibbonFrames(MTracerPartDef::kDefaultRibbon);
    ASSERT_EQ(s.frames.size(), 1u);
    s.capacity = 64;
    s.segmentLength = 1.0f;
    s.lifetime = 10.0f;
    s.tileLength = 8.0f;
    s.width = 1.5f;
    s.colour = 0xFFFFC080u;
    s.head = true;
    s.headItem = atlases->FindItem(MTracerPartDef::kDefaultTail);
    s.glowItem = atlases->FindItem(MTracerPartDef::kDefaultHead);
    s.headLength = 4.0f;
    s.glowSize = 4.0f;
    // A round flying left to right, 40 m across at the height of the camera.
    line.Attach(cTraceLine::Create(&s, scene.Get()));
    line->AddPoint({-20.0f, 8.0f, 0.0f}, 0.0f);
    line->AddPoint({20.0f, 8.0f, 0.0f}, 0.0f);
    line->Update(0.5f);
    // Fixed points every metre from -20 to 20, the last one under the live end.
    ASSERT_EQ(line->PointCount(), 42);

    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(0);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
    camera->LookAt({0.0f, 8.0f, -40.0f}, {0.0f, 8.0f, 0.0f});

    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
    GetRenderBatchManager()->RenderAll();
    renderer->EndFrame();
    ASSERT_NE(line->GetMesh(), nullptr);
    EXPECT_EQ(line->GetMesh()->GetSubset(0)->GetVertexCount(), 2 * 42 + cTraceLine::kHeadVertices);
    const std::vector<uint32_t> pixels = ReadBack();

    auto red = [&](int32_t x, int32_t y) {
        return static_cast<int32_t>((pixels[static_cast<size_t>(y * kWidth + x)] >> 16) & 0xFF);
    };
    // The ribbon lies on the middle row: lit warm there, well above the clear colour's 0x10 of red,
    // and the picture is untouched well above and below it.
    const int32_t middle = kHeight / 2;
    EXPECT_GT(red(kWidth / 2 - 20, middle), 0x40);
    EXPECT_EQ(red(kWidth / 2 - 20, middle - 20), 0x10);
    EXPECT_EQ(red(kWidth / 2 - 20, middle + 20), 0x10);
    int32_t lit = 0, magenta = 0;
    for (uint32_t p : pixels) {
        const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        lit += r > 0x30 ? 1 : 0;
        magenta += r > 200 && b > 200 && g < 60 ? 1 : 0;
    }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(lit, kWidth * 4);
    EXPECT_LT(lit, kWidth * kHeight / 4);
    reference_image::Expect("effects_trace_line", pixels, kWidth, kHeight);
    line->Detach();
}
