// A ship's wake drawn on llvmpipe: a skinned trail of the default 25-point shape laid along a
// turning course with the demo foam texture, drawn by a camera of the floating scene's pass from
// above and compared with the stored reference image (VARDECK_REWRITE_IMAGES=1 rewrites it).
#include "environment/ocean/WaterTracer.h"
#include "environment/ocean/WaterTracerTemplate.h"
#include "files/FileSystemX86.h"
#include "render/RenderBatchManager.h"
#include "render/Texture.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"

#include <cmath>

namespace {

constexpr int32_t kTracerWidth = 160;
constexpr int32_t kTracerHeight = 160;
constexpr uint32_t kTracerClear = 0xFF102040;

class WaterTracerGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        if (tracer) {
            if (tracer->GetScene()) tracer->Detach();
            tracer->Release();
        }
        camera.Reset();
        shape.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    cRefPtr<cCamera> camera;
    cRefPtr<cWaterTracerTemplate> shape;
    cWaterTracer* tracer = nullptr;
};

} // namespace

TEST_F(WaterTracerGlTest, TheWakeBendsBehindATurningShip) {
    Start(kTracerWidth, kTracerHeight);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\ocean\\"});
    files->AddSearchGroupExtension("textures", "dds");
    files->AddSearchGroupFolder("textures", "textures\\");
    BuildSunlitScene({0.3f, -0.8f, 0.5f});

    shape.Attach(cWaterTracerTemplate::Create(sWaterTracerShape{}, "wake"));
    ASSERT_TRUE(shape);
    cTexture* foam = renderer->GetTexture(cString("ocean_foam.dds"));
    ASSERT_NE(foam, nullptr);
    tracer = new cWaterTracer(nullptr, foam, nullptr, shape.Get());
    foam->Release();
    tracer->AddRef(); // the scene's tree holds a reference of its own
    tracer->SetScene(scene.Get());
    tracer->SetLength(400.0f);
    tracer->SetSpacing(6.0f);
    tracer->SetWidthRange(0.6f, 1.0f);
    tracer->SetWidthScale(3.0f);
    tracer->SetAlphaScale(1.0f);
    tracer->SetFadeIn(0.5f);
    // 10 m/s for 9.4 s: a quarter circle of radius 60 round (60, 0, 0) from the origin, setting
    // out along +z and ending near (60, 0, 60) heading +x.
    const float radius = 60.0f;
    for (int32_t i = 0; i <= 94; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        const float angle = t * 10.0f / radius;
        const cVector3 at{radius - radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        const cVector3 heading{std::sin(angle), 0.0f, std::cos(angle)};
        tracer->Update(t, at, heading, 1.0f);
    }
    ASSERT_TRUE(tracer->IsShown());
    ASSERT_GT(tracer->LivePointCount(), 10);

    camera.Attach(new cCamera(cString("floating")));
    camera->SetPassIndex(cWaterTracer::kDrawPass);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(1.0f);
    // High over the middle of the arc, looking down with the end of the turn at the top.
    camera->LookAt({30.0f, 110.0f, 22.0f}, {30.0f, 0.0f, 32.0f});

    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kTracerClear, 1.0f, 0);
    GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
    GetRenderBatchManager()->RenderAll();
    renderer->EndFrame();
    const std::vector<uint32_t> pixels = ReadBack();

    // White foam over the dark blue: a band of light pixels, neither empty nor filling the view.
    int32_t foamy = 0, magenta = 0;
    for (uint32_t p : pixels) {
        const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        foamy += r > 0x40 && g > 0x50 ? 1 : 0;
        magenta += r > 200 && b > 200 && g < 60 ? 1 : 0;
    }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(foamy, kTracerWidth * 2);
    EXPECT_LT(foamy, kTracerWidth * kTracerHeight / 2);
    reference_image::Expect("ocean_wake_turning", pixels, kTracerWidth, kTracerHeight);
}
