// The shadow pass and the map views' scene drawn on llvmpipe through real batches and generated
// shaders, compared with the stored reference images (VARDECK_REWRITE_IMAGES=1 rewrites them).
#include "support/TestPaths.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderBatchManager.h"
#include "render/Simple3dSceneHandler.h"
#include "render/StateBlocks.h"
#include "render/batches/RenderBatch.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFX.h"
#include "render/shaders/ShaderPass.h"
#include "render/shadow/ShadowBufferPass.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "support/DebugLogCapture.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"
#include "support/TempFolder.h"

#include <cmath>

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

// A lit box of the given half extents: 24 vertices (position, normal, uv) and 36 indices.
c3dObject* MakeBox(const cVector3& half) {
    c3dObject* box = CreateMeshObject(cString("box"), cString("simple.mvfm"),
                                      cString("shaderfx/common/lit_textured.shfx"), D3DPT_TRIANGLELIST, 24, 12, 36);
    if (!box || !box->GetMesh()) return box;
    cMesh* mesh = box->GetMesh();
    cMeshSubset* subset = mesh->GetSubset(0);
    subset->SetIndexed(true);
    const cVector4 sphere{0.0f, 0.0f, 0.0f, half.Length()};
    subset->SetBoundingSphere(sphere);
    mesh->SetBoundingSphere(sphere);
    box->SetBoundingSphere(sphere);
    auto* vertices = reinterpret_cast<float*>(mesh->GetVertexStream(0)->Lock(0));
    auto* indices = reinterpret_cast<uint16_t*>(mesh->GetIndexBuffer()->Lock(0));
    if (!vertices || !indices) return box;
    const float extent[3] = {half.x, half.y, half.z};
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        const float* n = faces[f];
        const float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0.0f};
        const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            float* out = vertices + (f * 4 + c) * 8;
            for (int k = 0; k < 3; ++k) {
                out[k] = extent[k] * (n[k] + corners[c][0] * u[k] + corners[c][1] * v[k]);
                out[3 + k] = n[k];
            }
            out[6] = corners[c][0] * 0.5f + 0.5f;
            out[7] = corners[c][1] * 0.5f + 0.5f;
        }
        const uint16_t base = static_cast<uint16_t>(f * 4);
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            indices[f * 6 + i] = static_cast<uint16_t>(base + quad[i]);
    }
    mesh->GetVertexStream(0)->Unlock();
    mesh->GetIndexBuffer()->Unlock();
    return box;
}

int Brightness(uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// On the plate: inside the box's shadow (it reaches 1.15 m beyond the box towards +x), and two
// places in the open lit the same way.
const cVector3 kInShadow{1.6f, 0.0f, 0.0f};
const cVector3 kOpen[2] = {{-2.0f, 0.0f, 0.0f}, {1.6f, 0.0f, -2.5f}};
// How much darker (red + green + blue) the shadowed plate is at least.
constexpr int kShadowMargin = 60;

class ShadowGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void StartScene() {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;  // passes are generated and compiled on the spot
        auto* files = new cFileSystemX86; // owned by the singleton registry
        files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
        // The sun 60 degrees above the horizon in the west (-x): shadows fall towards +x.
        BuildSunlitScene({-0.5f, 0.8660254f, 0.0f});
        // Shadowed places keep the ambient light (the shaders read the ambient cube).
        const float shade[4] = {0.3f, 0.3f, 0.3f, 1.0f};
        for (int32_t face = 0; face < 6; ++face)
            ambient->SetAmbientCubeColor(face, shade);
        sun->AddRef(); // the scene's tree takes a reference of its own
        sun->SetScene(scene.Get());
        target = new cShadowDepthTarget(1024, 1024); // owned by the registry
        target->CreateTextures(true);
        pass.Attach(cShadowBufferPass::Create(sun.Get()));
        sun->SetShadowPass(pass.Get());

        grey.Attach(renderer->CreateTexture(8, 8, 1, D3DFMT_A8R8G8B8, 0));
        auto* texture = static_cast<cD3DTexture2D*>(grey.Get());
        D3DLOCKED_RECT locked{};
        if (texture && texture->LockRect(0, locked, nullptr, 0)) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                        0xFFA0A0A0u;
            texture->UnlockRect(0);
        }
        AddBox({0.0f, -0.2f, 0.0f}, {6.0f, 0.2f, 6.0f}); // the plate, its top at 0
        AddBox({0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f});  // the box standing on it

        camera.Attach(new cCamera(cString("main")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(100.0f);
        camera->SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        camera->LookAt({-1.0f, 7.0f, -9.0f}, {0.8f, 0.0f, 0.0f});
    }
    void TearDown() override {
        GetRenderBatchManager()->DeleteAll();
        if (sun && pass) sun->SetShadowPass(nullptr);
        pass.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }
    void AddBox(const cVector3& at, const cVector3& half) {
        c3dObject* box = MakeBox(half);
        ASSERT_NE(box, nullptr);
        box->SetPosition(at);
        box->SetScene(scene.Get()); // the scene holds it from here
        box->GetMesh()->GetSubset(0)->GetMaterial()->SetTexture(0, grey.Get());
        plateShader = box->GetMesh()->GetSubset(0)->GetMaterial()->GetShaderDefinition();
    }
    // One frame: the shadow pass's four splits, or (boxShadow) the single-box mode around the
    // plate and the box, then the scene.
    std::vector<uint32_t> Draw(bool boxShadow = false) {
        cRenderBatchManager* batches = GetRenderBatchManager();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
        if (boxShadow)
            pass->QueueBoxShadow(camera.Get(), {-6.0f, -0.4f, -6.0f}, {6.0f, 2.0f, 6.0f});
        else
            pass->Render(camera.Get());
        batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        batches->RenderAll();
        pass->EndFrame();
        renderer->EndFrame();
        return ReadBack();
    }
    // The pixel a world point is drawn at.
    uint32_t PixelAt(const std::vector<uint32_t>& pixels, const cVector3& world) {
        cVector4 clip;
        cVector4{world.x, world.y, world.z, 1.0f}.Transform(camera->GetViewProjMatrix(), clip);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << world.x << " " << world.z;
        return pixels[static_cast<size_t>(std::clamp(y, 0, kHeight - 1) * kWidth + std::clamp(x, 0, kWidth - 1))];
    }

    // Draws the scene (through the whole target in the single-box mode) without a logged error:
    // the plate is darker by the margin under the box than at both open places, which match, and
    // the picture matches its reference.
    void ExpectBoxShadowOnPlate(bool singleBox, const char* reference) {
        cDebugLogCapture log;
        const std::vector<uint32_t> pixels = Draw(singleBox);
        for (const std::string& line : cDebugLogCapture::Lines())
            if (line.find("error") != std::string::npos) ADD_FAILURE() << line;
        const int shadowed = Brightness(PixelAt(pixels, kInShadow));
        for (const cVector3& open : kOpen) {
            const int lit = Brightness(PixelAt(pixels, open));
            EXPECT_GT(lit - shadowed, kShadowMargin) << open.x << " " << open.z;
        }
        EXPECT_NEAR(Brightness(PixelAt(pixels, kOpen[0])), Brightness(PixelAt(pixels, kOpen[1])), 6);
        reference_image::Expect(reference, pixels, kWidth, kHeight);
    }

    cShadowDepthTarget* target = nullptr;
    cRefPtr<cShadowBufferPass> pass;
    cRefPtr<cCamera> camera;
    cRefPtr<cTexture> grey;
    const cShaderDefinition* plateShader = nullptr; // the boxes' lit shader
};

} // namespace

TEST_F(ShadowGlTest, TheBoxShadowsThePlate) {
    StartScene();
    if (IsSkipped()) return;
    ExpectBoxShadowOnPlate(false, "shadow_box_on_plate");
    // The casters write depth alone: receivers never sample the colour target.
    const cShaderPass* caster = plateShader ? plateShader->PickPass(cShaderFX::kShadowMode, 1.0f) : nullptr;
    ASSERT_NE(caster, nullptr);
    const auto* colourWrites = caster->GetRenderStates()->Find(D3DRS_COLORWRITEENABLE);
    ASSERT_NE(colourWrites, nullptr);
    EXPECT_EQ(colourWrites->value, 0u);
}

// The map view's mode: one orthographic camera around a box, drawn into the whole target.
TEST_F(ShadowGlTest, TheSingleBoxModeShadowsThePlate) {
    StartScene();
    if (IsSkipped()) return;
    ExpectBoxShadowOnPlate(true, "shadow_box_on_plate_single_box");
}

TEST_F(ShadowGlTest, ShadowsSwitchedOffLeaveThePlateLit) {
    StartScene();
    if (IsSkipped()) return;
    target->SetEnabled(false);
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_STREQ(pass->GetShadowTexture()->GetName().CStr(), "white.tga");
    const int shadowed = Brightness(PixelAt(pixels, kInShadow));
    for (const cVector3& open : kOpen)
        EXPECT_NEAR(Brightness(PixelAt(pixels, open)), shadowed, 6);
    reference_image::Expect("shadow_box_on_plate_off", pixels, kWidth, kHeight);
}

TEST_F(ShadowGlTest, MapViewQuadsDrawThroughTheHandlersBatch) {
    Start(kWidth, kHeight);
    if (IsSkipped()) return;
    cShaderCache::devShaders = true;
    auto* files = new cFileSystemX86; // owned by the singleton registry
    files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
    // The map screens' quad shaders draw in the map views' render mode (7): a solid colour here.
    cTempFolder folder;
    folder.Write("shaderfx/test/mapquad.shfx", "Shader = {\n"
                                               "  VertexFormat = \"pf43uf42.mvfm\",\n"
                                               "  Combiners = { { 7, \"shaderfx/combiners/unlit.shfx\" } },\n"
                                               "  RenderStates = { ZWRITE = 1, ZTEST = 1, CULLMODE = 3 },\n"
                                               "  VertexInput = { { \"Position\", 0, 3, 0, 0 } },\n"
                                               "  VS = [[ SYS.ObjectSpacePos = float4(IN.Position, 1);\n"
                                               "    SYS.WorldSpacePos = mul(SYS.ObjectSpacePos, cWorldMat);\n"
                                               "    SYS.ScreenSpacePos = mul(SYS.WorldSpacePos, cViewProjMat); ]],\n"
                                               "  PS = [[ SYS.DiffuseColor = cMatDiffColor; ]],\n"
                                               "}\n");
    files->Mount(cString(folder.Path().c_str()), cString("."), 1, true, -1);
    Simple3dSceneHandler handler;
    handler.Init();
    handler.SetMapArea({-400.0f, 0.0f, 300.0f}, {400.0f, 0.0f, -300.0f});
    Simple3dSceneHandler::sQuad sea;
    sea.kind = 1;
    sea.materialName = cString("shaderfx/test/mapquad.shfx");
    const float blue[4] = {0.1f, 0.2f, 0.6f, 1.0f};
    std::copy(std::begin(blue), std::end(blue), sea.colour);
    sea.width = 800.0f;
    sea.depth = 600.0f;
    ASSERT_NE(handler.AddQuad(sea), nullptr);
    Simple3dSceneHandler::sQuad island = sea;
    island.kind = 17;
    const float green[4] = {0.2f, 0.7f, 0.2f, 1.0f};
    std::copy(std::begin(green), std::end(green), island.colour);
    island.yOffset = 5.0f;
    island.width = 300.0f;
    island.depth = 200.0f;
    ASSERT_NE(handler.AddQuad(island), nullptr);
    // The owning screen places the camera straight above the view centre.
    cCamera* camera = handler.GetCamera();
    camera->SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
    camera->SetNearPlane(10.0f);
    camera->SetFarPlane(5000.0f);
    camera->LookAtUp({0.0f, 1200.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});

    renderer->BeginFrame();
    handler.AddRenderBatch();
    GetRenderBatchManager()->RenderAll();
    renderer->EndFrame();
    const std::vector<uint32_t> pixels = ReadBack();
    const uint32_t centre = pixels[(kHeight / 2) * kWidth + kWidth / 2] & 0xFFFFFF;
    const uint32_t corner = pixels[0] & 0xFFFFFF;
    // The island over the sea in the middle; the camera's clear colour beyond the sea.
    EXPECT_GT((centre >> 8) & 0xFF, (centre >> 16) & 0xFF);
    EXPECT_EQ(corner, 0x081818u);
    const uint32_t sideSea = pixels[(kHeight / 2) * kWidth + kWidth / 2 + 40] & 0xFFFFFF;
    EXPECT_GT(sideSea & 0xFF, (sideSea >> 8) & 0xFF);
    reference_image::Expect("map_view_quads", pixels, kWidth, kHeight);
    handler.Release();
    cShaderCache::devShaders = false;
}
