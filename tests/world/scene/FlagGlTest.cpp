// A unit's flag drawn on llvmpipe: a model root (a group) in the game's effect scene carries an MFlag over a
// shared cloth; the frame shows the flag's texture (a plain red picture) where the cloth lies and
// the clear colour beside it.
#include "environment/EffectManager.h"
#include "files/FileSystemX86.h"
#include "render/Material.h"
#include "render/RenderBatchManager.h"
#include "render/Surface.h"
#include "render/resources/D3DTexture2D.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/SunlitScene.h"
#include "world/scene/Flag.h"
#include "world/scene/FlagCloth.h"

#include <algorithm>

namespace {

constexpr int32_t kSize = 128;
constexpr uint32_t kClear = 0xFF203040;

class FlagGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void TearDown() override {
        if (model) model->Detach();
        model.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    // A 4 x 4 picture of one colour.
    cRefPtr<cTexture> Plain(uint32_t argb) {
        cRefPtr<cD3DTexture2D> texture;
        texture.Attach(renderer->CreateTexture(4, 4, 1, D3DFMT_A8R8G8B8, 0));
        EXPECT_NE(texture.Get(), nullptr);
        cRefPtr<cTexture> result;
        if (!texture) return result;
        cRefPtr<cSurface> surface;
        surface.Attach(texture->GetSurfaceLevel(0));
        D3DLOCKED_RECT locked{};
        EXPECT_TRUE(surface->LockRect(locked, nullptr, 0));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = argb;
        surface->UnlockRect();
        result.Assign(texture.Get());
        return result;
    }

    // The pixel a world point falls on.
    void PixelOf(const cVector3& p, int32_t& x, int32_t& y) {
        const cMatrix4& m = camera->GetViewProjMatrix();
        float c[4];
        for (int32_t i = 0; i < 4; ++i)
            c[i] = p.x * m.m[0][i] + p.y * m.m[1][i] + p.z * m.m[2][i] + m.m[3][i];
        x = static_cast<int32_t>((c[0] / c[3] * 0.5f + 0.5f) * kSize);
        y = static_cast<int32_t>((0.5f - c[1] / c[3] * 0.5f) * kSize);
    }

    cRefPtr<c3dNode> model;
    cCamera* camera = nullptr;
};

} // namespace

TEST_F(FlagGlTest, AFlagInTheEffectSceneShowsItsPictureWhereItsClothHangs) {
    Start(kSize, kSize);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    MountDemoData({"shaderfx\\", "shaderfx\\common\\"});
    BuildSunlitScene({0.8f, 0.5f, 0.3f}); // towards the light: on the camera's side of the cloth
    GetEffectManager()->AddEffectScene(scene.Get());
    ASSERT_EQ(GetEffectManager()->EffectScene(), scene.Get());

    // The cloth hangs from its pole at the origin in the y-z plane: 11 x 11 units, down and back.
    FlagCloth cloth(0.0f);
    cloth.UpdateVertices(renderer);
    ASSERT_NE(cloth.VertexBuffer(), nullptr);
    FlagDesc desc;
    desc.cloth = &cloth;
    desc.texture = cString(); // the picture is set below
    // A unit model's root is a group: it hands its children its level of detail (0 with its
    // default, unbounded sphere), by which a flag fades.
    model.Attach(new cGroup(cString("model")));
    auto* flag = new MFlag(cString("MFlag"), desc);
    model->AddChild(flag); // the model's tree takes the new flag's reference
    model->SetScene(GetEffectManager()->EffectScene());
    model->AddRef(); // the scene's tree holds a reference of its own
    ASSERT_TRUE(flag->BuildMesh());
    ASSERT_NE(flag->Material(), nullptr);
    const cRefPtr<cTexture> red = Plain(0xFFFF0000u);
    flag->Material()->SetTexture(0, red.Get());

    camera = new cCamera(cString("view"));
    camera->SetScene(scene.Get()); // the scene holds it; its lights light what the camera sees
    camera->SetPassIndex(0);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1000.0f);
    camera->SetAspect(1.0f);
    camera->LookAt({40.0f, -5.5f, -5.5f}, {0.0f, -5.5f, -5.5f});

    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    GetRenderBatchManager()->AddBatch(scene.Get(), camera, nullptr, "X");
    GetRenderBatchManager()->RenderAll();
    renderer->EndFrame();
    const std::vector<uint32_t> pixels = ReadBack();
    EXPECT_GE(flag->DrawCount(), 1);

    auto at = [&](const cVector3& p) {
        int32_t x = 0, y = 0;
        PixelOf(p, x, y);
        x = std::clamp(x, 0, kSize - 1);
        y = std::clamp(y, 0, kSize - 1);
        return pixels[static_cast<size_t>(y * kSize + x)];
    };
    // Inside the cloth (a quarter in from its corners) the red picture, lit; beside it (8 units
    // out past its free edge) the clear colour.
    for (const cVector3& inside : {cVector3{0.0f, -5.5f, -5.5f}, cVector3{0.0f, -2.75f, -2.75f},
                                   cVector3{0.0f, -8.25f, -8.25f}}) {
        const uint32_t p = at(inside);
        const int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        EXPECT_GT(r, 80) << std::hex << p;
        EXPECT_LT(g, r / 3) << std::hex << p;
        EXPECT_LT(b, r / 3) << std::hex << p;
    }
    EXPECT_EQ(at({0.0f, -5.5f, -19.0f}) & 0xFFFFFFu, kClear & 0xFFFFFFu);
    EXPECT_EQ(at({0.0f, 3.0f, -5.5f}) & 0xFFFFFFu, kClear & 0xFFFFFFu);
    GetEffectManager()->RemoveEffectScene(scene.Get());
}
