// The post-processing chain drawn on llvmpipe: a bright quad over a dark plate through the whole
// pipeline, with bloom, then with depth of field, then on old film; compared with reference images.
#include "app/Options.h"
#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/effects/WaterDropsElement.h"
#include "environment/sky/WaterDropLayer.h"
#include "files/FileSystemX86.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "render/Viewport.h"
#include "render/post/DisplacementEffect.h"
#include "render/post/HDRLuminanceEffect.h"
#include "render/post/PostEffectTarget.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/resources/Texture2D.h"
#include "render/shaders/ShaderCache.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/PostProcessShaders.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

class PostProcessGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    void StartScene() {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        cFileSystemX86* files = MountDemoData({"shaderfx\\", "shaderfx\\common\\", "shaderfx\\postprocess\\"});
        files->AddSearchGroupExtension("textures", "tga");
        files->AddSearchGroupExtension("textures", "dds");
        files->AddSearchGroupFolder("textures", "textures\\");
        preloaded = PreloadPostProcessShaders(*renderer);
        pipeline = new cPostProcessPipeline(); // owned by the singleton registry
        pipeline->Setup(0, false, 0);
        ASSERT_TRUE(pipeline->IsComplete());

        BuildSunlitScene({0.0f, 1.0f, 0.0f});
        camera = new cCamera(cString("view"));
        camera->SetScene(scene.Get());
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(200.0f);
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        camera->LookAt({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
        // A dark plate behind a small quad far brighter than white.
        AddQuad(8.0f, 5.0f, 0.12f);
        AddQuad(1.5f, 0.0f, 6.0f);
    }
    void TearDown() override {
        preloaded.clear();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }
    // A square of half-size h at depth z facing the camera, in a solid grey of the level.
    void AddQuad(float h, float z, float level, cScene* into = nullptr) {
        c3dObject* object =
            CreateMeshObject(cString("quad"), cString("position.mvfm"), cString("solid.mshd"), 4, 6, 2, 0);
        ASSERT_NE(object, nullptr);
        cMeshSubset* subset = object->GetMesh()->GetSubset(0);
        const float v[6][3] = {{-h, -h, z}, {-h, h, z}, {h, h, z}, {-h, -h, z}, {h, h, z}, {h, -h, z}};
        cD3DVertexBuffer* stream = object->GetMesh()->GetVertexStream(0);
        uint8_t* data = stream->Lock(6);
        ASSERT_NE(data, nullptr);
        std::memcpy(data, v, sizeof(v));
        stream->Unlock();
        cMaterialColors& colours = *subset->GetMaterial()->GetColorBlock();
        colours.diffuse[0] = colours.diffuse[1] = colours.diffuse[2] = level;
        object->SetScene(into ? into : scene.Get()); // the scene's tree keeps our reference
    }
    std::vector<uint32_t> Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            renderer->BeginFrame();
            // As the game's frame does: the scene stage keeps the camera's clear flags (none).
            renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
            pipeline->QueueFrame(scene.Get(), camera);
            GetRenderBatchManager()->RenderAll();
            renderer->EndFrame();
        }
        return ReadBack();
    }
    static int32_t Grey(uint32_t pixel) { return static_cast<int32_t>((pixel >> 8) & 0xFF); }
    // A colour target of the pipeline as ARGB words.
    std::vector<uint32_t> ReadTarget(cTexture* texture) {
        cRefPtr<cSurface> level, copy;
        level.Attach(static_cast<cTexture2D*>(texture)->GetSurfaceLevel(0));
        copy.Attach(renderer->CreateOffscreenSurface(level->GetWidth(), level->GetHeight(), D3DFMT_A8R8G8B8, 2));
        EXPECT_EQ(renderer->GetRenderTargetData(level.Get(), copy.Get()), D3D_OK);
        const uint32_t* bits = reinterpret_cast<const uint32_t*>(copy->GetDeviceSurface()->Bits());
        return {bits, bits + level->GetWidth() * level->GetHeight()};
    }

    std::vector<cRefPtr<cShaderDefinition>> preloaded;
    cPostProcessPipeline* pipeline = nullptr;
    cCamera* camera = nullptr; // the scene holds it
};

} // namespace

TEST_F(PostProcessGlTest, BrightQuadBloomsThenBlursWithDepthOfFieldThenAgesOnOldFilm) {
    StartScene();
    if (IsSkipped()) return;
    const std::vector<uint32_t> bloom = Frames(4);
    // Bright centre, glow just outside the quad, a dark plate far from it.
    const int32_t centre = Grey(bloom[kHeight / 2 * kWidth + kWidth / 2]);
    const int32_t glow = Grey(bloom[kHeight / 2 * kWidth + kWidth / 2 + 20]);
    const int32_t plate = Grey(bloom[kHeight / 2 * kWidth + 8]);
    EXPECT_GT(centre, 200);
    EXPECT_GT(glow, plate);
    reference_image::Expect("post/bloom_box", bloom, kWidth, kHeight);

    const float focus[5] = {100.0f, 200.0f, 200.0f, 1.0f, 1.0f};
    pipeline->SetDepthOfFieldValues(true, focus);
    const std::vector<uint32_t> blurred = Frames(1);
    int32_t changed = 0;
    for (size_t i = 0; i < blurred.size(); ++i)
        changed += Grey(blurred[i]) != Grey(bloom[i]);
    EXPECT_GT(changed, 100);
    reference_image::Expect("post/bloom_box_dof", blurred, kWidth, kHeight);

    const float off[5] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    pipeline->SetDepthOfFieldValues(false, off);
    cRandomThreadScope random;
    SeedRandom(0, 2024);
    pipeline->SetOldFilmMode(3);
    const std::vector<uint32_t> film = Frames(1);
    // Sepia: red above blue in the bright centre.
    const uint32_t middle = film[kHeight / 2 * kWidth + kWidth / 2];
    EXPECT_GT((middle >> 16) & 0xFF, middle & 0xFF);
    reference_image::Expect("post/old_film_mode3", film, kWidth, kHeight);
}

// Under the waves the scene's shaders store colour through the anti-banding curve
// min(23 x^0.25, 120 x), and with the scene's AntiBandingON over them too: the chain decodes it, so
// the same view comes out as it does without the curve, the bright quad far above the curve's knee
// included. Below 5 m the clip plane keeps what lies under the height 2, and the underwater final
// pass waves the picture.
TEST_F(PostProcessGlTest, AViewFromBelowTheWaterComesOutAsTheSceneWasLit) {
    StartScene();
    if (IsSkipped()) return;
    cPostProcessPipeline::sHDRSettings hdr;
    hdr.adaptation = 0.0f; // adapted at once
    pipeline->SetHDRSettings(hdr);
    const std::vector<uint32_t> plain = Frames(2);
    const auto expectSame = [&](const std::vector<uint32_t>& drawn, const char* what) {
        int32_t differing = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int32_t>((drawn[i] >> shift) & 0xFF) -
                             static_cast<int32_t>((plain[i] >> shift) & 0xFF)) > 3) {
                    ++differing;
                    break;
                }
        // Every pass that decodes samples whole texels (the tone mapping at the texel's centre
        // through cSceneColorSampleOffset, the downscales on their kernels' texel centres): a tap
        // that mixed texels before decoding would give less light at the quad's edges.
        EXPECT_EQ(differing, 0) << what;
    };
    camera->SetPassIndex(3);
    expectSame(Frames(2), "under the waves");
    camera->SetPassIndex(0);
    hdr.antiBandingOn = 1;
    pipeline->SetHDRSettings(hdr);
    expectSame(Frames(2), "AntiBandingON");

    hdr.antiBandingOn = 0;
    pipeline->SetHDRSettings(hdr);
    camera->SetPassIndex(3);
    camera->LookAt({0.0f, -6.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    pipeline->SetUnderwaterWaveOn(true);
    const std::vector<uint32_t> deep = Frames(2);
    pipeline->SetUnderwaterWaveOn(false);
    // Looking up at the quad: it shows, while the plate above the height 2 is cut away.
    EXPECT_GT(Grey(deep[kHeight / 2 * kWidth + kWidth / 2]), 200);
    EXPECT_LT(Grey(deep[4 * kWidth + kWidth / 2]), 60);
    reference_image::Expect("post/underwater_box", deep, kWidth, kHeight);
}

// The pre-pass draws the view depth over 20000 m into its targets, in whole 255ths (red) and the
// fraction left (green): the quad 10 m from the camera, the plate 15 m, nothing beyond stays at
// the clear value.
TEST_F(PostProcessGlTest, ThePrePassHoldsTheViewDepthOfWhatItDraws) {
    StartScene();
    if (IsSkipped()) return;
    // The depth of field reads the pre-pass (a frame that reads nothing of it leaves it out).
    const float focus[5] = {10.0f, 5.0f, 5.0f, 0.5f, 0.5f};
    pipeline->SetDepthOfFieldValues(true, focus);
    Frames(1);
    ASSERT_TRUE(pipeline->LastFrameDrewPrepass());
    const std::vector<uint32_t> depth = ReadTarget(pipeline->GetSceneTexture());
    ASSERT_EQ(depth.size(), static_cast<size_t>(kWidth * kHeight));
    const auto decoded = [&](int32_t x, int32_t y) {
        const uint32_t p = depth[static_cast<size_t>(y * kWidth + x)];
        return (static_cast<float>((p >> 16) & 0xFF) + static_cast<float>((p >> 8) & 0xFF) / 255.0f) / 255.0f *
               20000.0f;
    };
    EXPECT_NEAR(decoded(kWidth / 2, kHeight / 2), 10.0f, 0.5f);
    EXPECT_NEAR(decoded(kWidth / 2 + 40, kHeight / 2), 15.0f, 0.5f);
    // The half-size depth keeps it, nearest and farthest of four pixels.
    cRefPtr<cSurface> half, copy;
    half.Attach(static_cast<cTexture2D*>(pipeline->GetHalfSizeTexture())->GetSurfaceLevel(0));
    copy.Attach(renderer->CreateOffscreenSurface(kWidth / 2, kHeight / 2, D3DFMT_G32R32F, 2));
    ASSERT_EQ(renderer->GetRenderTargetData(half.Get(), copy.Get()), D3D_OK);
    const float* pair = reinterpret_cast<const float*>(copy->GetDeviceSurface()->Bits()) +
                        2 * (kHeight / 4 * (kWidth / 2) + kWidth / 4);
    EXPECT_NEAR(pair[0] * 20000.0f, 10.0f, 0.5f);
}

// A node put into the screen overlay is drawn over the finished image, untouched by tone mapping.
TEST_F(PostProcessGlTest, TheScreenOverlayIsDrawnOverTheFinishedImage) {
    StartScene();
    if (IsSkipped()) return;
    const int32_t before = Grey(Frames(2)[kHeight / 2 * kWidth + kWidth / 2]);
    EXPECT_GT(before, 200);
    AddQuad(0.5f, 5.0f, 0.25f, pipeline->GetScreenOverlay());
    const std::vector<uint32_t> after = Frames(1);
    EXPECT_NEAR(Grey(after[kHeight / 2 * kWidth + kWidth / 2]), 64, 2);
    // Beyond the overlay's quad the picture is as before.
    EXPECT_GT(Grey(after[kHeight / 2 * kWidth + kWidth / 2 + 30]), 100);
}

// A splash next to the camera: its water-drops part puts the drops into the screen overlay, so they
// lie on the finished image, in its lower half only (the bottom-half scatter), and go with the part.
TEST_F(PostProcessGlTest, WaterDropsOfASplashLieOnTheFinishedImage) {
    StartScene();
    if (IsSkipped()) return;
    GetFileSystem()->AddSearchGroupFolder("shaderfx", "shaderfx\\sky\\");
    // Adapted at once: frame after frame the same picture, whatever came before.
    cPostProcessPipeline::sHDRSettings hdr;
    hdr.adaptation = 0.0f;
    pipeline->SetHDRSettings(hdr);
    const std::vector<uint32_t> dry = Frames(2);
    EXPECT_EQ(Frames(1), dry);

    cRandomThreadScope random;
    SeedRandom(0, 7);
    const bool option = g_Options.waterDrops;
    g_Options.waterDrops = true;
    sWaterDropsDef def;
    def.minSize = 0.04f;
    def.maxSize = 0.08f;
    def.minLife = 3.0f;
    def.maxLife = 4.0f;
    def.count = 60;
    def.bottomOnly = true;
    def.texture = renderer->GetTexture(cString("waterdrop.tga"));
    cRefPtr<cWaterDropsPart> part;
    part.Attach(new cWaterDropsPart(&def));
    // The effect at the origin, 10 m from the camera: within the radius, every drop starts.
    part->Update(0.05f, camera);
    ASSERT_NE(part->Layer(), nullptr);
    EXPECT_EQ(part->Layer()->DropCount(), 60);
    EXPECT_EQ(part->Layer()->GetScene(), pipeline->GetScreenOverlay());
    const std::vector<uint32_t> wet = Frames(1);
    int32_t changedTop = 0, changedBottom = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t i = static_cast<size_t>(y * kWidth + x);
            (y < kHeight / 3 ? changedTop : changedBottom) += wet[i] != dry[i] ? 1 : 0;
        }
    EXPECT_EQ(changedTop, 0);
    EXPECT_GT(changedBottom, 300);

    part->Stop();
    EXPECT_EQ(Frames(1), dry);
    g_Options.waterDrops = option;
}

// The water film of a surfacing submarine: a screen-sized mesh with the "waterflowdist" material in
// the displacement scene bends the finished picture while the flow's time runs, and leaves it as it
// was once the time is 0 and the damped field has died away.
TEST_F(PostProcessGlTest, TheWaterFilmInTheDisplacementSceneBendsThePictureWhileTheFlowRuns) {
    StartScene();
    if (IsSkipped()) return;
    cPostProcessPipeline::sHDRSettings hdr;
    hdr.adaptation = 0.0f;
    pipeline->SetHDRSettings(hdr);
    const std::vector<uint32_t> dry = Frames(2);
    // With nothing to distort the field settles: its passes stop and the final pass takes no
    // offsets, which draws the same picture as the flat field did.
    cDisplacementEffect* effect = pipeline->GetDisplacementEffect();
    EXPECT_FALSE(effect->IsSettled());
    EXPECT_FALSE(pipeline->LastFinalPassWasFlat());
    Frames(cDisplacementEffect::kSettleFrames);
    EXPECT_TRUE(effect->IsSettled());
    // Settled, the final pass skips the offsets' read altogether.
    EXPECT_EQ(Frames(1), dry);
    EXPECT_TRUE(pipeline->LastFinalPassWasFlat());
    // The white grading multiplies by one: the grading's read goes too, for the same picture. A
    // grading of another texture is read again (black: every pixel black).
    EXPECT_TRUE(pipeline->LastFinalPassWasUngraded());
    pipeline->SetColorizeTexture(cPostProcessPipeline::kColorizePlain, cString("black.tga"));
    const std::vector<uint32_t> graded = Frames(1);
    EXPECT_TRUE(pipeline->LastFinalPassWasFlat());
    EXPECT_FALSE(pipeline->LastFinalPassWasUngraded());
    EXPECT_EQ(std::count_if(graded.begin(), graded.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; }), 0);
    pipeline->SetColorizeTexture(cPostProcessPipeline::kColorizePlain, cString("white.tga"));
    EXPECT_EQ(Frames(1), dry);
    EXPECT_TRUE(pipeline->LastFinalPassWasUngraded());

    c3dObject* film =
        CreateMeshObject(cString("waterdistortion"), cString("simple.mvfm"), cString("waterflowdist.mshd"), 4, 6, 2, 0);
    ASSERT_NE(film, nullptr);
    ASSERT_NE(film->GetMesh()->GetSubset(0)->GetMaterial(), nullptr);
    // Position, normal and uv: two triangles over the whole screen.
    const float v[6][8] = {{-1, -1, 0, 0, 0, 1, 0, 1}, {-1, 1, 0, 0, 0, 1, 0, 0}, {1, 1, 0, 0, 0, 1, 1, 0},
                           {-1, -1, 0, 0, 0, 1, 0, 1}, {1, 1, 0, 0, 0, 1, 1, 0},  {1, -1, 0, 0, 0, 1, 1, 1}};
    cD3DVertexBuffer* stream = film->GetMesh()->GetVertexStream(0);
    uint8_t* data = stream->Lock(6);
    ASSERT_NE(data, nullptr);
    std::memcpy(data, v, sizeof(v));
    stream->Unlock();
    float fade = 0.0f;
    film->GetMesh()->GetSubset(0)->GetMaterial()->SetConstantFloat("cFade", &fade);
    pipeline->AddDistortion(film, nullptr);
    ASSERT_EQ(film->GetScene(), pipeline->GetDisplacementEffect()->GetScene());

    // No flow: nothing bends; the film in the field wakes it.
    EXPECT_EQ(Frames(2), dry);
    EXPECT_FALSE(effect->IsSettled());
    fade = 1.2f;
    const std::vector<uint32_t> wet = Frames(3);
    EXPECT_FALSE(pipeline->LastFinalPassWasFlat());
    int32_t moved = 0;
    for (size_t i = 0; i < wet.size(); ++i)
        moved += wet[i] != dry[i] ? 1 : 0;
    EXPECT_GT(moved, 200);
    // Done: the field fades by 1.8 a frame; a dozen frames later the picture is dry again.
    fade = 0.0f;
    Frames(12);
    EXPECT_EQ(Frames(1), dry);
    film->Detach(); // out of the scene, and our reference goes
    Frames(cDisplacementEffect::kSettleFrames);
    EXPECT_TRUE(effect->IsSettled());
    EXPECT_EQ(Frames(1), dry);
}

// The eye's adaptation, on a view filled by one grey: the measured luminance of a grey g is the
// exponent of the mean logarithm of 0.2125 g + 0.7154 g + 0.0721 g + 0.0001, g + 0.0001. The first
// frame takes the measurement (the adapted targets start cleared); each later frame moves the
// adapted value towards the measurement by 1 - 0.98 of the way, so after k frames of a brighter
// view the distance left is 0.98^k of what it was (half of it after 34 frames). A restart takes the
// measurement at once again.
TEST_F(PostProcessGlTest, TheEyeAdaptsTowardsABrightViewByTwoPercentAFrame) {
    StartScene();
    if (IsSkipped()) return;
    // A grey square in front of everything, filling the view.
    AddQuad(200.0f, -5.0f, 0.25f);
    auto* front = dynamic_cast<c3dObject*>(scene->GetFirstRoot()); // roots are linked at the head
    ASSERT_NE(front, nullptr);
    cMaterialColors* colours = front->GetMesh()->GetSubset(0)->GetMaterial()->GetColorBlock();
    cHDRLuminanceEffect* eye = pipeline->GetLuminanceEffect();
    const auto adapted = [&] {
        cRefPtr<cSurface> level, copy;
        level.Attach(eye->GetAdaptedLuminance()->GetTexture()->GetSurfaceLevel(0));
        copy.Attach(renderer->CreateOffscreenSurface(1, 1, D3DFMT_R32F, 2));
        EXPECT_EQ(renderer->GetRenderTargetData(level.Get(), copy.Get()), D3D_OK);
        return *reinterpret_cast<const float*>(copy->GetDeviceSurface()->Bits());
    };
    const auto setGrey = [&](float g) { colours->diffuse[0] = colours->diffuse[1] = colours->diffuse[2] = g; };

    Frames(1);
    EXPECT_NEAR(adapted(), 0.2501f, 2e-3f);
    setGrey(1.0f);
    const struct {
        int32_t frames;
        float expected;
    } steps[] = {
        {1, 1.0001f - 0.75f * 0.98f},               // 0.2651
        {9, 1.0001f - 0.75f * 0.8170728f},          // 10 frames: 0.98^10
        {25, 1.0001f - 0.75f * 0.4931132f},         // 35 frames: 0.98^35, past half-way
    };
    for (const auto& step : steps) {
        Frames(step.frames);
        EXPECT_NEAR(adapted(), step.expected, 3e-3f) << step.frames;
    }
    setGrey(0.25f);
    eye->ResetAdaptation();
    Frames(1);
    EXPECT_NEAR(adapted(), 0.2501f, 2e-3f);
    // A drawn frame after nine that stepped the world and drew nothing stands for ten: the eye moves
    // as far as ten drawn frames would have moved it, 0.98^10 of the distance left.
    setGrey(1.0f);
    pipeline->SetFramesPerDraw(10);
    Frames(1);
    EXPECT_NEAR(adapted(), 1.0001f - 0.75f * 0.8170728f, 3e-3f);
    pipeline->SetFramesPerDraw(1);
    Frames(1);
    EXPECT_NEAR(adapted(), 1.0001f - 0.75f * 0.8170728f * 0.98f, 3e-3f);
}

// At half the render scale the view draws into targets of half the window's width and height
// through a viewport scaled the same way, and the final pass stretches it over the whole window: the
// bright quad covers the same share of the picture (its edges a pixel or two softer) and the dark
// plate stays dark in the corners. Back at full scale the picture is the full-size one again.
TEST_F(PostProcessGlTest, AtHalfRenderScaleTheViewFillsTheWholeWindowFromHalfSizeTargets) {
    StartScene();
    if (IsSkipped()) return;
    cPostProcessPipeline::sHDRSettings hdr;
    hdr.adaptation = 0.0f;
    pipeline->SetHDRSettings(hdr);
    const std::vector<uint32_t> full = Frames(2);
    const auto bright = [](const std::vector<uint32_t>& image) {
        int32_t count = 0;
        for (uint32_t pixel : image)
            count += Grey(pixel) > 200 ? 1 : 0;
        return count;
    };
    // The quad's half-size 1.5 at 10 m: a square of about 3/10 of the view's height on a side.
    const int32_t fullBright = bright(full);
    ASSERT_GT(fullBright, 500);

    pipeline->SetRenderScale(0.5f);
    const std::vector<uint32_t> half = Frames(2);
    EXPECT_EQ(pipeline->GetSceneWidth(), kWidth / 2);
    EXPECT_EQ(pipeline->GetSceneHeight(), kHeight / 2);
    EXPECT_EQ(pipeline->GetBuiltWidth(), kWidth);
    EXPECT_EQ(pipeline->GetToneMappedTarget()->GetWidth(), static_cast<uint32_t>(kWidth / 2));
    ASSERT_EQ(half.size(), full.size());
    EXPECT_NEAR(bright(half), fullBright, fullBright / 8);
    EXPECT_GT(Grey(half[kHeight / 2 * kWidth + kWidth / 2]), 200);
    for (const int32_t corner : {0, kWidth - 1, (kHeight - 1) * kWidth, kHeight * kWidth - 1})
        EXPECT_NEAR(Grey(half[static_cast<size_t>(corner)]), Grey(full[static_cast<size_t>(corner)]), 8) << corner;
    // The camera has its own viewport back for whatever draws with it after the frame.
    EXPECT_EQ(camera->GetViewport()->GetWidth(), static_cast<uint32_t>(kWidth));

    // The scale is held to 0.5 to 1.
    pipeline->SetRenderScale(0.1f);
    EXPECT_FLOAT_EQ(pipeline->GetRenderScale(), 0.5f);
    pipeline->SetRenderScale(1.0f);
    EXPECT_EQ(Frames(2), full);
    EXPECT_EQ(pipeline->GetSceneWidth(), kWidth);
}

// With the statistics switched on every material draw of the frame is counted under its stage and
// shader: the two grey quads of the scene stage are two draws of two triangles each. The next
// frame's start empties the records.
TEST_F(PostProcessGlTest, PassStatisticsCountTheFramesDrawsAndStartEmptyEachFrame) {
    StartScene();
    if (IsSkipped()) return;
    pipeline->SetStatisticsEnabled(true);
    Frames(1);
    const auto find = [&](const char* stage, const char* shader) -> const cPostProcessPipeline::sStatisticsRecord* {
        for (const auto& record : pipeline->GetStatisticsRecords())
            if (std::strcmp(record.stageLabel.CStr(), stage) == 0 && record.definition &&
                std::strcmp(record.definition->GetName().CStr(), shader) == 0)
                return &record;
        return nullptr;
    };
    const auto* quads = find("SCNE", "shaderfx/common/solid.shfx");
    ASSERT_NE(quads, nullptr);
    EXPECT_EQ(quads->draws[0], 2);
    EXPECT_EQ(quads->primitives[0], 4);
    EXPECT_EQ(quads->vertices[0], 12);
    // The bloom's line pass runs twice, across and then down.
    const auto* bloom = find("POST", "shaderfx/postprocess/bloom.shfx");
    ASSERT_NE(bloom, nullptr);
    EXPECT_EQ(bloom->draws[0], 2);
    // The frame's report: a line for every record and pass drawn, and the total.
    EXPECT_EQ(pipeline->GetReportedLines().size(), pipeline->GetStatisticsRecords().size() + 1);
    renderer->BeginFrame();
    EXPECT_TRUE(pipeline->GetStatisticsRecords().empty());
    renderer->EndFrame();
    pipeline->SetStatisticsEnabled(false);
}
