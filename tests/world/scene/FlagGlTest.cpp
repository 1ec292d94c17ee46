// A flag drawn on llvmpipe: the mesh the flag makes over the shared cloth's device buffers, with
// the flag material and a white texture, seen square-on from both sides under the sun.
#include "files/FileSystemX86.h"
#include "render/Material.h"
#include "render/RenderBatchManager.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/SunlitScene.h"
#include "world/scene/Flag.h"

#include <cmath>

namespace {

constexpr int32_t kSize = 96;
constexpr uint32_t kClear = 0xFF203040;

class FlagGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        camera.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    // Pixels that are not the clear colour, and whether the centre is one of them.
    std::pair<int32_t, bool> Draw(float eyeX) {
        camera->LookAt({eyeX, -5.5f, -5.5f}, {0.0f, -5.5f, -5.5f});
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
        const std::vector<uint32_t> pixels = ReadBack();
        int32_t covered = 0;
        for (uint32_t p : pixels)
            covered += (p & 0xFFFFFFu) != (kClear & 0xFFFFFFu) ? 1 : 0;
        const uint32_t centre = pixels[static_cast<size_t>(kSize / 2 * kSize + kSize / 2)];
        return {covered, (centre & 0xFFFFFFu) != (kClear & 0xFFFFFFu)};
    }

    cRefPtr<cCamera> camera;
};

} // namespace

TEST_F(FlagGlTest, TheFlagsMeshDrawsTheClothFromBothSides) {
    Start(kSize, kSize);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    MountDemoData({"shaderfx\\", "shaderfx\\common\\"});
    BuildSunlitScene({1.0f, -1.0f, 0.0f});

    // The cloth at rest: rows down from y = 0 to -11, columns back from z = 0 to -11 (the pole
    // column bows out a little), in the plane x = 0.
    FlagCloth cloth(0.0f);
    FlagDesc desc;
    desc.texture = "white.tga";
    desc.cloth = &cloth;
    auto* flag = new MFlag(cString("MFlag"), desc);
    // No buffers on the device yet: nothing to draw, and no mesh.
    EXPECT_FALSE(flag->BuildMesh());
    EXPECT_EQ(flag->GetMesh(), nullptr);
    cloth.UpdateVertices(renderer);
    flag->SetScene(scene.Get()); // the scene's tree holds the first reference

    camera.Attach(new cCamera(cString("view")));
    camera->SetPassIndex(0);
    camera->SetAspect(1.0f);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    // 40 units away the view is 2 x 40 x tan 20 degrees = 29.1 units high, the cloth 11: 0.378 of
    // each side, about 1,320 of the 9,216 pixels.
    const float side = 2.0f * 40.0f * std::tan(20.0f * 3.14159265f / 180.0f);
    const float expected = (11.0f / side) * (11.0f / side) * kSize * kSize;
    for (float eyeX : {-40.0f, 40.0f}) {
        const auto [covered, centre] = Draw(eyeX);
        EXPECT_TRUE(centre) << eyeX;
        EXPECT_GT(covered, expected * 0.85f) << eyeX;
        EXPECT_LT(covered, expected * 1.2f) << eyeX;
    }

    cMesh* mesh = flag->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexStream(0), cloth.VertexBuffer());
    EXPECT_EQ(mesh->GetIndexBuffer(), cloth.IndexBuffer());
    ASSERT_EQ(mesh->GetSubsetCount(), 1);
    cMeshSubset* subset = mesh->GetSubset(0);
    EXPECT_EQ(subset->GetVertexCount(), 2 * 16 * 16);
    EXPECT_EQ(subset->GetPrimitiveCount(), (4 * 16 - 4) * 15);
    ASSERT_NE(flag->Material(), nullptr);
    EXPECT_NE(flag->Material()->GetTexture(0), nullptr);

    flag->Detach();
}
