// Scenes built in code drawn on llvmpipe through batches, pipes, materials and generated shaders,
// compared with the stored reference images (VARDECK_REWRITE_IMAGES=1 rewrites them).
#include "support/TestPaths.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderBatchManager.h"
#include "render/batches/RenderBatch.h"
#include "render/pipes/InstanceGroup.h"
#include "render/pipes/PipeData.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderPass.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "support/DebugLogCapture.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SceneColourTarget.h"
#include "support/SunlitScene.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A box of half-size size, 24 vertices (position, normal, uv) and 36 indices, on the shader file.
c3dObject* MakeBox(const char* shader, float size = 1.0f) {
    c3dObject* box =
        CreateMeshObject(cString("box"), cString("simple.mvfm"), cString(shader), D3DPT_TRIANGLELIST, 24, 12, 36);
    if (!box || !box->GetMesh()) return box;
    cMesh* mesh = box->GetMesh();
    cMeshSubset* subset = mesh->GetSubset(0);
    subset->SetIndexed(true);
    const cVector4 sphere{0.0f, 0.0f, 0.0f, 1.8f * size};
    subset->SetBoundingSphere(sphere);
    mesh->SetBoundingSphere(sphere);
    box->SetBoundingSphere(sphere);
    auto* vertices = reinterpret_cast<float*>(mesh->GetVertexStream(0)->Lock(0));
    auto* indices = reinterpret_cast<uint16_t*>(mesh->GetIndexBuffer()->Lock(0));
    if (!vertices || !indices) return box;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        const float* n = faces[f];
        // Two axes in the face's plane.
        const float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0.0f};
        const float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            float* out = vertices + (f * 4 + c) * 8;
            for (int k = 0; k < 3; ++k) {
                out[k] = size * (n[k] + corners[c][0] * u[k] + corners[c][1] * v[k]);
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

class DrawPathGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void StartScene() {
        Start(128, 96);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;  // passes are generated and compiled on the spot
        auto* files = new cFileSystemX86; // owned by the singleton registry
        files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
        BuildSunlitScene({0.4f, 0.8f, -0.45f});
        camera.Attach(new cCamera(cString("main")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(100.0f);
        camera->SetAspect(128.0f / 96.0f);
        camera->LookAt({2.5f, 3.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    }
    void TearDown() override {
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }
    // An 8 x 8 texture of 2 x 2 squares in the two colours.
    cTexture* Checker(uint32_t a = 0xFFE08020u, uint32_t b = 0xFF2060C0u) {
        textures.emplace_back();
        cRefPtr<cTexture>& texture = textures.back();
        texture.Attach(renderer->CreateTexture(8, 8, 1, D3DFMT_A8R8G8B8, 0));
        auto* made = static_cast<cD3DTexture2D*>(texture.Get());
        D3DLOCKED_RECT locked{};
        if (!made || !made->LockRect(0, locked, nullptr, 0)) return made;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                    ((x / 2 + y / 2) & 1) ? a : b;
        made->UnlockRect(0);
        return made;
    }
    // A lit textured box in the scene (which holds it).
    c3dObject* AddBox(const cVector3& position, float size, cTexture* texture) {
        c3dObject* box = MakeBox("shaderfx/common/lit_textured.shfx", size);
        if (!box) return nullptr;
        box->SetPosition(position);
        box->SetScene(scene.Get());
        if (cMaterial* material = box->GetMesh()->GetSubset(0)->GetMaterial()) material->SetTexture(0, texture);
        return box;
    }
    std::vector<uint32_t> Draw() {
        cRenderBatchManager* batches = GetRenderBatchManager();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
        batches->ResetDrawStatistics();
        cRenderBatch* batch = batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        queued[0] = batch->GetPipe(0)->GetItemCount();
        queued[1] = batch->GetPipe(1)->GetItemCount();
        opaqueNodes.clear();
        for (const cRenderItem* item : batch->GetPipe(0)->GetItems())
            opaqueNodes.push_back(item->node);
        batches->RenderAll();
        renderer->EndFrame();
        return ReadBack();
    }

    cRefPtr<cCamera> camera;
    std::vector<cRefPtr<cTexture>> textures;
    int32_t queued[2] = {0, 0};
    std::vector<const c3dNode*> opaqueNodes; // the nodes of the opaque pipe's items, last Draw
};

// The largest difference of one colour channel between two pictures of one size.
int MaxChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>(a[i] >> shift & 0xFF) -
                                                 static_cast<int>(b[i] >> shift & 0xFF)));
    return a.size() == b.size() ? largest : 256;
}

} // namespace

TEST_F(DrawPathGlTest, LitTexturedBoxMatchesTheReferenceImage) {
    StartScene();
    if (IsSkipped()) return;
    cDebugLogCapture log;
    c3dObject* box = MakeBox("shaderfx/common/lit_textured.shfx");
    ASSERT_NE(box, nullptr);
    box->SetScene(scene.Get()); // the scene holds it from here
    cMaterial* material = box->GetMesh()->GetSubset(0)->GetMaterial();
    ASSERT_NE(material, nullptr);
    material->SetTexture(0, Checker());
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(queued[0], 1);
    if (!material->GetShaderPass(0, 1.0f))
        for (const std::string& line : cDebugLogCapture::Lines())
            ADD_FAILURE() << line;
    ASSERT_NE(material->GetShaderPass(0, 1.0f), nullptr);
    EXPECT_EQ(GetRenderBatchManager()->GetDrawCount(), 1u);
    // The box covers the centre; the corners keep the clear colour.
    EXPECT_NE(pixels[48 * 128 + 64] & 0xFFFFFF, 0x202020u);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x202020u);
    reference_image::Expect("lit_textured_box", pixels, 128, 96);
}

// Under the waves (pass 3) a lit surface fades with its distance into the water behind it: the fog
// colour darkened by the depth the view reaches, here looking level from 10 m down, 10 of the full
// darkening's 140 m, so 0.995 * 10 / 140 = 0.0711 darker. The share of the fog grows exponentially
// with the distance, 0.75 of it at 100 m: 1 - 0.25^(20/100) = 0.2421 at 20 m and
// 1 - 0.25^(200/100) = 0.9375 at 200 m. The box's own colour is what it shows with the fog so thin
// that it adds nothing (0.75 of it only at 10^7 m).
TEST_F(DrawPathGlTest, UnderTheWavesASurfaceFadesWithItsDistanceIntoTheWater) {
    StartScene();
    if (IsSkipped()) return;
    camera->SetFarPlane(1000.0f);
    camera->SetPassIndex(3);
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    const float water[4] = {0.1f, 0.5f, 0.3f, 1.0f};
    fog->SetUnderwaterFogColor(water);
    fog->SetUnderwaterDistMinValue(0.75f);
    fog->SetUnderwaterMaxDepth(-140.0f);
    fog->SetUnderwaterMaxValue(0.995f);
    camera->SetFogSettings(fog.Get());
    // The sun lights the face towards the camera with its underwater colour.
    const float sunUnder[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    sun->SetUnderwaterDiffuseColor(sunUnder);
    sun->SetDirection({0.0f, 0.6f, 0.8f});
    cSceneColourTarget target(*renderer, 128, 96);
    ASSERT_TRUE(target.IsValid());
    c3dObject* box = AddBox({0.0f, -10.0f, -21.0f}, 1.0f, Checker(0xFFF0F0F0u, 0xFFF0F0F0u));
    ASSERT_NE(box, nullptr);
    // The centre of the picture, as linear colour 0 to 255 a channel.
    const auto centre = [&](float distance, float fogMetres) {
        box->SetPosition({0.0f, -10.0f, -distance - 1.0f});
        fog->SetUnderwaterDistMax(fogMetres);
        camera->LookAt({0.0f, -10.0f, 0.0f}, {0.0f, -10.0f, -1.0f});
        renderer->BeginFrame();
        target.Clear(0xFF000000);
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), target.GetTargetSet(), "X");
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
        const uint32_t p = target.ReadBack(true)[48 * 128 + 64];
        return std::array<float, 3>{static_cast<float>(p >> 16 & 0xFF), static_cast<float>(p >> 8 & 0xFF),
                                    static_cast<float>(p & 0xFF)};
    };
    const std::array<float, 3> own = centre(20.0f, 1.0e7f);
    EXPECT_GT(own[0], 100.0f) << "the box is lit";
    const float behind = 1.0f - 0.995f * 10.0f / 140.0f;
    for (const auto& [distance, share] : {std::pair{20.0f, 0.2421f}, std::pair{200.0f, 0.9375f}}) {
        const std::array<float, 3> seen = centre(distance, 100.0f);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], own[c] + (water[c] * behind * 255.0f - own[c]) * share, 3.0f)
                << distance << " m, channel " << c;
    }
}

TEST_F(DrawPathGlTest, HalfDissolvedBoxesBlendFarToNearOverACheckerboard) {
    StartScene();
    if (IsSkipped()) return;
    ASSERT_NE(AddBox({0.0f, 0.0f, 12.0f}, 7.0f, Checker(0xFFFFFFFFu, 0xFF000000u)), nullptr); // the backdrop
    c3dObject* front = AddBox({0.0f, 0.0f, 0.0f}, 1.0f, Checker(0xFFFF4040u, 0xFFFF4040u));
    c3dObject* back = AddBox({1.2f, 0.8f, 2.5f}, 1.0f, Checker(0xFF40FF40u, 0xFF40FF40u));
    ASSERT_TRUE(front && back);
    front->SetDissolve(0.5f, false);
    back->SetDissolve(0.5f, false);
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(queued[0], 1);
    EXPECT_EQ(queued[1], 2);
    EXPECT_EQ(GetRenderBatchManager()->GetDrawCount(), 3u);
    reference_image::Expect("dissolved_boxes_checkerboard", pixels, 128, 96);
}

TEST_F(DrawPathGlTest, TwoHundredBoxesOfOneSubsetDrawAsOneInstancedDrawInTheGroupsColour) {
    StartScene();
    if (IsSkipped()) return;
    cDebugLogCapture log;
    camera->LookAt({0.0f, 7.0f, -7.5f}, {0.0f, 0.0f, 0.5f});
    cRefPtr<c3dObject> box;
    box.Attach(MakeBox("shaderfx/common/lit_textured_instanced.shfx", 0.18f));
    ASSERT_TRUE(box && box->GetMesh());
    cMeshSubset* subset = box->GetMesh()->GetSubset(0);
    ASSERT_NE(subset->GetPipeData(), nullptr) << "the instancing shader gives the subset its group data";
    subset->GetMaterial()->SetTexture(0, Checker(0xFFFFFFFFu, 0xFF808080u));
    // A grid of 20 x 10 copies sharing the one mesh.
    for (int i = 0; i < 200; ++i) {
        c3dNode* copy = box->Clone(0, nullptr);
        ASSERT_NE(copy, nullptr);
        copy->SetPosition(
            {-4.75f + 0.5f * static_cast<float>(i % 20), 0.0f, -2.0f + 0.5f * static_cast<float>(i / 20)});
        copy->SetScene(scene.Get()); // the scene holds it from here
    }
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(queued[0], 1) << "one draw item for the group";
    EXPECT_EQ(GetRenderBatchManager()->GetDrawCount(), 1u);
    if (GetRenderBatchManager()->GetDrawCount() != 1u)
        for (const std::string& line : cDebugLogCapture::Lines())
            ADD_FAILURE() << line;
    // The boxes cover much of the picture in the group's debug colour: the channels the colour
    // lacks stay far darker than those it has.
    const float* colour = InstanceGroupDebugColour(subset->GetPipeData()->GetGroupId());
    uint64_t sums[2] = {0, 0}; // channels the colour has, channels it lacks
    uint32_t covered = 0;
    for (const uint32_t pixel : pixels) {
        if ((pixel & 0xFFFFFF) == 0x202020u) continue;
        ++covered;
        for (int c = 0; c < 3; ++c)
            sums[colour[c] > 0.0f ? 0 : 1] += pixel >> (16 - 8 * c) & 0xFF;
    }
    EXPECT_GT(covered, 128u * 96u / 4);
    EXPECT_GT(sums[0], 4 * sums[1]);
    reference_image::Expect("instanced_boxes_200", pixels, 128, 96);
}

TEST_F(DrawPathGlTest, CopiesOfALitTexturedPartDrawTogetherInTheirOwnColoursAsTheyLookOneByOne) {
    StartScene();
    if (IsSkipped()) return;
    cDebugLogCapture log;
    camera->LookAt({0.0f, 6.0f, -6.5f}, {0.0f, 0.0f, 0.5f});
    cRefPtr<c3dObject> box;
    box.Attach(MakeBox("shaderfx/common/lit_textured.shfx", 0.3f));
    ASSERT_TRUE(box && box->GetMesh());
    cMeshSubset* subset = box->GetMesh()->GetSubset(0);
    cRefPtr<cPipeData> data(subset->GetPipeData());
    ASSERT_TRUE(data && data->GetTwin()) << "the lit shader names its instanced twin";
    cMaterial* material = subset->GetMaterial();
    material->SetTexture(0, Checker());
    cMaterialColors colours = *material->GetColorBlock();
    const float tint[4] = {0.9f, 0.55f, 0.3f, 1.0f}; // far from every debug colour
    std::copy(tint, tint + 4, colours.diffuse);
    material->SetColorBlock(colours);
    // Twenty-four copies, each turned its own way about two axes: the rows of the instance
    // stream must carry rotation and position alike.
    std::vector<c3dNode*> copies;
    for (int i = 0; i < 24; ++i) {
        c3dNode* copy = box->Clone(0, nullptr);
        ASSERT_NE(copy, nullptr);
        cMatrix4 turnY, turnX, world;
        MatrixRotationY(turnY, 0.37f * static_cast<float>(i));
        MatrixRotationX(turnX, 0.21f * static_cast<float>(i % 5));
        turnX.Multiply(turnY, world);
        world.m[3][0] = -3.5f + static_cast<float>(i % 8);
        world.m[3][2] = -1.5f + 1.4f * static_cast<float>(i / 8);
        copy->SetLocalMatrix(world);
        copy->SetScene(scene.Get()); // the scene holds it from here
        copies.push_back(copy);
    }
    const std::vector<uint32_t> together = Draw();
    EXPECT_EQ(queued[0], 1) << "one draw item for the copies";
    EXPECT_EQ(GetRenderBatchManager()->GetDrawCount(), 1u);
    // The same scene one draw a copy: the subset without its pipe data.
    subset->SetPipeData(nullptr);
    const std::vector<uint32_t> alone = Draw();
    subset->SetPipeData(data.Get());
    EXPECT_EQ(GetRenderBatchManager()->GetDrawCount(), 24u);
    uint32_t covered = 0;
    for (const uint32_t pixel : alone)
        covered += (pixel & 0xFFFFFF) != 0x202020u;
    EXPECT_GT(covered, 128u * 96u / 8);
    EXPECT_LE(MaxChannelDifference(together, alone), 1) << "the instanced draw looks as the copies one by one";

    // Fading copies (each at its own dissolve) and one lit by a light set of its own draw alone;
    // so does a part with a single copy, as the item it came as.
    copies[3]->SetDissolve(0.5f, false);
    copies[4]->SetDissolve(0.7f, false);
    // (A light set draws its node once for each sun it holds.)
    cRefPtr<cLightSet> ownLights;
    ownLights.Attach(new cLightSet(cString("own lights")));
    cRefPtr<cDirectionalLight> ownSun;
    ownSun.Attach(new cDirectionalLight(cString("own sun")));
    ownSun->AddToLightSet(ownLights.Get(), false);
    copies[9]->SetLightSet(ownLights.Get(), false);
    c3dObject* single = AddBox({0.0f, 1.5f, 3.0f}, 0.3f, Checker());
    ASSERT_NE(single, nullptr);
    Draw();
    EXPECT_EQ(queued[0], 3) << "the group, the copy of its own light set, the single part";
    EXPECT_EQ(queued[1], 2) << "the fading copies";
    EXPECT_EQ(GetRenderBatchManager()->GetDrawCount(), 5u);
    EXPECT_NE(std::find(opaqueNodes.begin(), opaqueNodes.end(), single), opaqueNodes.end());
    EXPECT_NE(std::find(opaqueNodes.begin(), opaqueNodes.end(), copies[9]), opaqueNodes.end());
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.find("shader") != std::string::npos) ADD_FAILURE() << line;
}

TEST_F(DrawPathGlTest, MoreCopiesThanATwinsFirstBufferStillDrawAsOneInTheirOwnColours) {
    StartScene();
    if (IsSkipped()) return;
    camera->LookAt({0.0f, 7.0f, -7.5f}, {0.0f, 0.0f, 0.5f});
    cRefPtr<c3dObject> box;
    box.Attach(MakeBox("shaderfx/common/lit_textured.shfx", 0.1f));
    ASSERT_TRUE(box && box->GetMesh());
    cMeshSubset* subset = box->GetMesh()->GetSubset(0);
    cRefPtr<cPipeData> data(subset->GetPipeData());
    ASSERT_TRUE(data && data->GetTwin());
    subset->GetMaterial()->SetTexture(0, Checker());
    // 300 copies, past the 256 records the group's buffer starts with.
    for (int i = 0; i < 300; ++i) {
        c3dNode* copy = box->Clone(0, nullptr);
        ASSERT_NE(copy, nullptr);
        copy->SetPosition(
            {-4.75f + 0.5f * static_cast<float>(i % 20), 0.0f, -2.5f + 0.4f * static_cast<float>(i / 20)});
        copy->SetScene(scene.Get()); // the scene holds it from here
    }
    const std::vector<uint32_t> together = Draw();
    EXPECT_EQ(GetRenderBatchManager()->GetDrawCount(), 1u);
    subset->SetPipeData(nullptr);
    const std::vector<uint32_t> alone = Draw();
    subset->SetPipeData(data.Get());
    EXPECT_GT(GetRenderBatchManager()->GetDrawCount(), 256u) << "the copies in view, one by one";
    EXPECT_LE(MaxChannelDifference(together, alone), 1);
}
