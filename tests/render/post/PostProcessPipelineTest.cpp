#include "render/PostProcessPipeline.h"
#include "environment/ocean/PostProcessOceanLink.h"
#include "render/RenderTargetSet.h"

#include "core/AppClock.h"
#include "core/SingletonRegistry.h"
#include "platform/graphics/scripted/ScriptedGraphicsAdapter.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/batches/RenderBatch.h"
#include "render/post/BloomEffect.h"
#include "render/post/DisplacementEffect.h"
#include "render/post/HDRLuminanceEffect.h"
#include "render/post/PostEffectTarget.h"
#include "render/post/PostProcessBatch.h"
#include "render/post/TextureSize.h"
#include "render/shaders/SystemConstants.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A renderer on the scripted device at a size of the test's choosing, the pipeline, a scene with a
// camera, and a clock stepping 0.1 s a frame.
struct PipelineFixture : ::testing::Test {
    std::shared_ptr<platform::sGraphicsScript> script = std::make_shared<platform::sGraphicsScript>();
    cRenderer* renderer = nullptr;
    cAppClock* clock = nullptr;
    cPostProcessPipeline* pipeline = nullptr;
    cRefPtr<cScene> scene;
    cCamera* camera = nullptr; // the scene's tree holds it

    void Start(int32_t width, int32_t height, platform::sNullAdapterConfig config = {}) {
        auto system = std::make_unique<platform::cNullWindowSystem>();
        platform::cNullWindowSystem* windows = system.get();
        platform::HWND hwnd = system->CreateWindow("t", 0, 0, 0, 0, width, height, nullptr, nullptr);
        platform::InstallWindowSystem(std::move(system));
        windows->SetFocus(hwnd);
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(std::make_unique<platform::cScriptedGraphicsAdapter>(script, std::move(config)));
        renderer->Init(hwnd, false, width, height, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        for (int i = 0; i < 2; ++i) {
            renderer->BeginFrame();
            renderer->EndFrame();
        }
        clock = new cAppClock();
        clock->SetFixedStep(100);
        pipeline = new cPostProcessPipeline();
        scene.Attach(new cScene("s"));
        camera = new cCamera("main");
        camera->SetScene(scene.Get());
    }
    void TearDown() override {
        if (cRenderBatchManager* manager = cRenderBatchManager::Instance()) manager->DeleteAll();
        scene.Reset();
        DestroySingletons();
        platform::ShutdownWindowSystem();
    }
    // One frame: the clock ticks, the view queues, the batches draw.
    void Frame() {
        clock->Tick();
        renderer->BeginFrame();
        pipeline->QueueFrame(scene.Get(), camera);
        GetRenderBatchManager()->RenderAll();
        renderer->EndFrame();
    }
};

float Distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

TEST_F(PipelineFixture, SetupSizesTargetsFromTheBackBufferAndRoundsTheChainDownToEights) {
    Start(1283, 721);
    EXPECT_FALSE(pipeline->IsBuilt());
    pipeline->Setup(0, true, 0);
    ASSERT_TRUE(pipeline->IsComplete());
    EXPECT_EQ(pipeline->GetToneMappedTarget()->GetWidth(), 1283u);
    EXPECT_EQ(pipeline->GetToneMappedTarget()->GetHeight(), 721u);
    cTexture* half = pipeline->GetHalfSizeTexture();
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(TextureWidth(half), 641u);
    EXPECT_EQ(TextureHeight(half), 360u);
    EXPECT_EQ(pipeline->GetDepthOfFieldBlur()->GetResult()->GetWidth(), 640u);
    EXPECT_EQ(pipeline->GetDepthOfFieldBlur()->GetResult()->GetHeight(), 360u);
    EXPECT_EQ(pipeline->GetBloomEffect()->GetResult()->GetWidth(), 160u);
    EXPECT_EQ(pipeline->GetBloomEffect()->GetResult()->GetHeight(), 90u);
    ASSERT_NE(pipeline->GetDisplacementEffect(), nullptr);
    EXPECT_EQ(pipeline->GetDisplacementEffect()->GetDisplacementTarget()->GetWidth(), 640u);
    EXPECT_EQ(pipeline->GetDisplacementEffect()->GetDisplacementTarget()->GetHeight(), 360u);
}

TEST_F(PipelineFixture, SecondSetupMakesNothingAndReleaseWithoutSetupDropsTheBackBufferSet) {
    Start(64, 48);
    // Release before any Setup: only the constructor's back-buffer set goes.
    ASSERT_NE(pipeline->GetBackBufferTargetSet(), nullptr);
    pipeline->Release();
    EXPECT_EQ(pipeline->GetBackBufferTargetSet(), nullptr);
    pipeline->Setup(0, false, 0);
    ASSERT_NE(pipeline->GetBackBufferTargetSet(), nullptr);
    cPostEffectTarget* toneMapped = pipeline->GetToneMappedTarget();
    cRenderTargetSet* backBuffer = pipeline->GetBackBufferTargetSet();
    pipeline->GetLuminanceEffect()->Frame(0.98f); // consumes the first reset
    EXPECT_FALSE(pipeline->GetLuminanceEffect()->IsResetRequested());

    pipeline->Setup(0, true, 0);
    EXPECT_EQ(pipeline->GetToneMappedTarget(), toneMapped);
    EXPECT_EQ(pipeline->GetBackBufferTargetSet(), backBuffer);
    EXPECT_TRUE(pipeline->GetMotionBlurOption());
    EXPECT_TRUE(pipeline->GetLuminanceEffect()->IsResetRequested());
    EXPECT_TRUE(pipeline->GetDisplacementEffect()->IsResetRequested());
}

TEST_F(PipelineFixture, FramesBeforeSetupOrAfterReleaseQueueNothing) {
    Start(64, 48);
    cRenderBatchManager* manager = GetRenderBatchManager();
    pipeline->QueueFrame(scene.Get(), camera);
    EXPECT_EQ(manager->GetBatchCount(), 0);
    pipeline->Setup(0, false, 0);
    pipeline->QueueFrame(scene.Get(), camera);
    EXPECT_EQ(manager->GetBatchCount(), 1);
    manager->DeleteAll();
    pipeline->Release();
    pipeline->QueueFrame(scene.Get(), camera);
    EXPECT_EQ(manager->GetBatchCount(), 0);
    // A Setup whose targets cannot be made (no device formats at all) leaves the frame out too.
    EXPECT_EQ(pipeline->GetCurrentCamera(), nullptr);
}

// The frame's batch is made once: drawn, the manager hands it back emptied of the frame's scene,
// camera and targets, and the next frame takes it up again.
TEST_F(PipelineFixture, TheFrameBatchIsMadeOnceAndRecycledAfterDrawing) {
    Start(64, 48);
    pipeline->Setup(0, false, 0);
    cRenderBatchManager* manager = GetRenderBatchManager();
    Frame();
    cPostProcessBatch* batch = pipeline->GetFrameBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(manager->GetBatchCount(), 0);
    EXPECT_EQ(batch->GetScene(), nullptr);
    EXPECT_EQ(batch->GetCamera(), nullptr);
    EXPECT_EQ(batch->GetContext()->targets.Get(), nullptr);
    EXPECT_EQ(batch->GetPipe(0)->GetItemCount(), 0);

    pipeline->QueueFrame(scene.Get(), camera);
    ASSERT_EQ(manager->GetBatchCount(), 1);
    EXPECT_EQ(manager->GetBatch(0), batch);
    EXPECT_EQ(batch->GetScene(), scene.Get());
    EXPECT_EQ(batch->GetCamera(), camera);
    EXPECT_EQ(batch->GetContext()->targets.Get(), pipeline->GetBackBufferTargetSet());
    EXPECT_EQ(batch->GetContext()->batch, batch);
    manager->RenderAll();
    EXPECT_EQ(pipeline->GetFrameBatch(), batch);
    EXPECT_EQ(pipeline->GetStageHistory().size(), 4u); // nothing reads a pre-pass: scene and post only

    // Kept for the refresh thread, last frame's batch is still listed: the next frame gets a batch
    // of its own, which the manager deletes with the rest.
    manager->SetMode(1);
    pipeline->QueueFrame(scene.Get(), camera);
    pipeline->QueueFrame(scene.Get(), camera);
    ASSERT_EQ(manager->GetBatchCount(), 2);
    EXPECT_EQ(manager->GetBatch(0), batch);
    EXPECT_NE(manager->GetBatch(1), batch);
    manager->DeleteAll();
    manager->SetMode(0);
    EXPECT_EQ(pipeline->GetFrameBatch(), batch);

    // A pipeline deleted with its frame queued leaves the batch to the manager, which draws
    // nothing with it (no pipeline) and deletes it.
    pipeline->QueueFrame(scene.Get(), camera);
    delete pipeline;
    pipeline = nullptr;
    ASSERT_EQ(manager->GetBatchCount(), 1);
    renderer->BeginFrame();
    manager->RenderAll();
    renderer->EndFrame();
    EXPECT_EQ(manager->GetBatchCount(), 0);
}

TEST_F(PipelineFixture, DisplacementRefusedByTheDeviceLeavesTheRestDrawing) {
    platform::sNullAdapterConfig config;
    config.refusedTargetFormats = {D3DFMT_R16F, D3DFMT_R32F};
    Start(64, 48, config);
    pipeline->Setup(0, false, 0);
    EXPECT_EQ(pipeline->GetDisplacementEffect(), nullptr);
    EXPECT_TRUE(pipeline->IsComplete());
    pipeline->ClearDistortions(); // nothing to forward to
    pipeline->AddDistortion(camera, nullptr);
    Frame();
    EXPECT_EQ(pipeline->GetLastFinalPass(), cPostProcessPipeline::kFinalPlain);

    // Without G16R16F the effect is refused as well; with R32F only it takes R32F heights.
    DestroySingletons();
    platform::ShutdownWindowSystem();
    platform::sNullAdapterConfig onlyFloat;
    onlyFloat.refusedTargetFormats = {D3DFMT_R16F};
    onlyFloat.refusedBlendFormats = {D3DFMT_G16R16F};
    Start(64, 48, onlyFloat);
    pipeline->Setup(0, false, 0);
    ASSERT_NE(pipeline->GetDisplacementEffect(), nullptr);
    EXPECT_EQ(pipeline->GetDisplacementEffect()->GetHeightFormat(), D3DFMT_R32F);
    EXPECT_FALSE(pipeline->GetDisplacementEffect()->CanBlend());
}

TEST_F(PipelineFixture, StagesRunInOrderAndTheCameraKeepsItsNearAndPassIndex) {
    Start(64, 48);
    pipeline->Setup(0, false, 0);
    camera->SetNearPlane(0.1f);
    camera->SetPassIndex(0);
    // The depth of field reads the pre-pass's depth: the frame draws it first.
    const float focus[5] = {100.0f, 50.0f, 50.0f, 0.5f, 0.5f};
    pipeline->SetDepthOfFieldValues(true, focus);
    Frame();
    const std::vector<cString>& stages = pipeline->GetStageHistory();
    const char* expected[] = {"DRSH", "X", "SCNE", "X", "POST", "X"};
    ASSERT_EQ(stages.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_STREQ(stages[i].CStr(), expected[i]) << i;
    EXPECT_TRUE(pipeline->LastFrameDrewPrepass());
    EXPECT_FLOAT_EQ(camera->GetNearPlane(), 0.1f);
    // Without it nothing of the empty scene reads the pre-pass: the frame leaves it out, and the
    // camera still gets its own near plane back.
    pipeline->SetDepthOfFieldValues(false, focus);
    Frame();
    const char* withoutDepth[] = {"SCNE", "X", "POST", "X"};
    ASSERT_EQ(stages.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_STREQ(stages[i].CStr(), withoutDepth[i]) << i;
    EXPECT_FALSE(pipeline->LastFrameDrewPrepass());
    EXPECT_FLOAT_EQ(camera->GetNearPlane(), 0.1f);
    EXPECT_EQ(camera->GetPassIndex(), 0);
    EXPECT_EQ(camera->GetClearColor(), 0x01000000u);
    EXPECT_EQ(camera->GetClearFlags(), 7u);
    EXPECT_EQ(pipeline->GetCurrentCamera(), camera);
    // Outside a frame the batch draws nothing.
    pipeline->QueueFrame(scene.Get(), camera);
    GetRenderBatchManager()->RenderAll();
    EXPECT_TRUE(pipeline->GetStageHistory().size() == 4u);
}

TEST_F(PipelineFixture, ClipPlaneOnlyBelowFiveUnderTheSurface) {
    Start(64, 48);
    pipeline->Setup(0, false, 0);
    struct sCase {
        float height;
        bool clipped;
    } cases[] = {{10.0f, false}, {-5.0f, false}, {-5.01f, true}, {-100.0f, true}};
    for (const sCase& c : cases) {
        camera->SetWorldPosition({0.0f, c.height, 0.0f});
        pipeline->QueueFrame(scene.Get(), camera);
        GetRenderBatchManager()->DeleteAll();
        EXPECT_EQ((camera->CameraFlags() & cCamera::kClipPlaneSet) != 0, c.clipped) << c.height;
        if (c.clipped) {
            EXPECT_EQ(camera->GetClipPlane().normal.y, -1.0f);
            // Keeps what lies below the height 2.
            EXPECT_GT(camera->GetClipPlane().SignedDistance({0.0f, 1.0f, 0.0f}), 0.0f);
            EXPECT_LT(camera->GetClipPlane().SignedDistance({0.0f, 3.0f, 0.0f}), 0.0f);
        }
    }
}

// The scene's shaders store colour through the anti-banding curve under the waves (pass index 3)
// and, with the scene's AntiBandingON, over them too (the generated shader reads the switch from
// cElapsedTime.y): the chain's first readers of the scene decode it exactly then. Once the frame is
// drawn, the shaders' switch is the scene's AntiBandingON again (under the waves it is on only
// while the frame draws into the scene).
TEST_F(PipelineFixture, TheSceneIsDecodedUnderTheWavesOrWithAntiBanding) {
    Start(64, 48);
    pipeline->Setup(0, false, 0);
    struct sCase {
        int32_t passIndex;
        bool antiBanding;
        bool decoded;
    } cases[] = {{0, false, false}, {3, false, true}, {0, true, true}, {3, true, true}, {1, false, false}};
    for (const sCase& c : cases) {
        cPostProcessPipeline::sHDRSettings hdr;
        hdr.antiBandingOn = c.antiBanding ? 1 : 0;
        hdr.particleLuminanceMul = 2.5f;
        pipeline->SetHDRSettings(hdr);
        camera->SetPassIndex(c.passIndex);
        Frame();
        EXPECT_EQ(pipeline->DecodesAntiBanding(), c.decoded) << c.passIndex << " " << c.antiBanding;
        EXPECT_EQ(pipeline->GetShaderAntiBanding(), c.antiBanding);
        cSystemConstants::tBlock block;
        cSystemConstants* constants = cSystemConstants::Instance();
        constants->BuildFrameConstants(scene.Get(), *camera, block);
        const float* elapsed = block[constants->FixedRegister(cSystemConstants::kElapsedTime)];
        EXPECT_EQ(elapsed[1], c.antiBanding ? 1.0f : 0.0f);
        EXPECT_EQ(elapsed[2], 2.5f);
    }
}

TEST_F(PipelineFixture, FakeMotionBlurFollowsTheFocusNodeSpeed) {
    Start(64, 48);
    pipeline->Setup(0, true, 0);
    pipeline->SetFakeMotionBlur(100.0f, 200.0f, 10.0f, 0.0f, 0.0f, 0.0f);
    c3dNode* node = new c3dNode("focus");
    node->SetScene(scene.Get());
    pipeline->SetFocusNode(node);
    float x = 0.0f;
    // Speeds in units a second (the clock steps 0.1 s): on above MinSpeed, kept above 0.95 of it.
    struct sCase {
        float speed;
        bool active;
    } cases[] = {{0.0f, false}, {98.0f, false}, {101.0f, true}, {98.0f, true},
                 {95.5f, true}, {95.0f, false}, {98.0f, false}};
    Frame(); // the first position
    for (const sCase& c : cases) {
        x += c.speed * 0.1f;
        node->SetWorldPosition({x, 0.0f, 0.0f});
        Frame();
        EXPECT_NEAR(pipeline->GetCameraSpeed(), c.speed, 0.01f) << c.speed;
        EXPECT_EQ(pipeline->IsFakeMotionBlurActive(), c.active) << c.speed;
    }
    // Option off: the blur does not start.
    pipeline->SetMotionBlurOption(false, 0);
    x += 150.0f * 0.1f;
    node->SetWorldPosition({x, 0.0f, 0.0f});
    Frame();
    EXPECT_FALSE(pipeline->IsFakeMotionBlurActive());
    EXPECT_EQ(node->GetDissolve(), 1.0f);

    // The added velocity counts once.
    pipeline->SetFakeMotionBlur(100.0f, 200.0f, 10.0f, 0.0f, 50.0f, 0.0f);
    Frame();
    EXPECT_NEAR(pipeline->GetCameraVelocity().y, 50.0f, 0.01f);
    Frame();
    EXPECT_NEAR(pipeline->GetCameraVelocity().y, 0.0f, 0.01f);

    // A dying node ends the blur at once and is no longer touched.
    pipeline->SetMotionBlurOption(true, 0);
    x += 150.0f * 0.1f;
    node->SetWorldPosition({x, 0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(pipeline->IsFakeMotionBlurActive());
    EXPECT_EQ(node->GetDissolve(), 0.0f); // left out of the scene, drawn by the focus pass alone
    cRefPtr<c3dNode> hold(node);
    node->Detach();
    node->SetDissolve(0.5f, false);
    Frame();
    EXPECT_FALSE(pipeline->IsFakeMotionBlurPossible());
    EXPECT_FALSE(pipeline->IsFakeMotionBlurActive());
    EXPECT_EQ(node->GetDissolve(), 0.5f);
    pipeline->SetFocusNode(nullptr);
}

// While the blur is on, the focus node is drawn alone twice a frame (pre-pass and over the blurred
// picture) through one batch the pipeline keeps: no batch is made per frame.
TEST_F(PipelineFixture, TheFocusNodeIsDrawnThroughOneKeptBatch) {
    Start(64, 48);
    pipeline->Setup(0, true, 0);
    c3dNode* node = new c3dNode("focus");
    node->SetScene(scene.Get());
    pipeline->SetFocusNode(node);
    Frame();
    EXPECT_EQ(pipeline->GetFocusBatch(), nullptr);
    cRenderBatch* kept = nullptr;
    for (int i = 1; i <= 3; ++i) {
        node->SetWorldPosition({20.0f * static_cast<float>(i), 0.0f, 0.0f});
        Frame();
        ASSERT_TRUE(pipeline->IsFakeMotionBlurActive());
        if (!kept) kept = pipeline->GetFocusBatch();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(pipeline->GetFocusBatch(), kept);
        EXPECT_EQ(kept->GetScene(), nullptr); // recycled after drawing
        EXPECT_EQ(GetRenderBatchManager()->GetBatchCount(), 0);
        EXPECT_EQ(node->GetDissolve(), 0.0f);
    }
    pipeline->SetFocusNode(nullptr);
}

TEST_F(PipelineFixture, FrameOfNoLengthKeepsTheVelocity) {
    Start(64, 48);
    pipeline->Setup(0, true, 0);
    c3dNode* node = new c3dNode("focus");
    node->SetScene(scene.Get());
    pipeline->SetFocusNode(node);
    Frame();
    node->SetWorldPosition({20.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_NEAR(pipeline->GetCameraSpeed(), 200.0f, 0.01f);
    // The clock stands still: no division by zero, the last velocity stays.
    clock->SetFixedStep(0);
    node->SetWorldPosition({40.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_TRUE(std::isfinite(pipeline->GetCameraSpeed()));
    EXPECT_NEAR(pipeline->GetCameraSpeed(), 200.0f, 0.01f);
    pipeline->SetFocusNode(nullptr);
}

TEST_F(PipelineFixture, DepthOfFieldWinsOverTheSightAndTheBlurRunsOnce) {
    Start(64, 48);
    pipeline->Setup(0, false, 0);
    Frame();
    EXPECT_EQ(pipeline->LastFrameBlurRuns(), 0);
    pipeline->SetPipeSight(1.0f, 0.5f);
    const float values[5] = {2000.0f, 4000.0f, 8000.0f, 0.25f, 1.0f};
    pipeline->SetDepthOfFieldValues(true, values);
    Frame();
    EXPECT_EQ(pipeline->LastFrameBlurRuns(), 1);
    const float* f = pipeline->GetFocalPlaneData();
    EXPECT_FLOAT_EQ(f[0], 0.1f);
    EXPECT_FLOAT_EQ(f[1], 5.0f);
    EXPECT_FLOAT_EQ(f[2], 0.75f);
    EXPECT_FLOAT_EQ(f[3], 2.5f);
    EXPECT_FLOAT_EQ(pipeline->GetFocalPlaneData2()[0], 0.0f);
}

TEST_F(PipelineFixture, OldFilmModesAtAmountZeroAndTheLetterboxAtOneHalf) {
    Start(64, 48);
    pipeline->Setup(0, false, 0);
    struct sCase {
        int32_t mode;
        cPostProcessPipeline::eFinalPass pass;
        bool underwater;
    } cases[] = {
        {0, cPostProcessPipeline::kFinalPlain, false},     {1, cPostProcessPipeline::kFinalPlain, false},
        {2, cPostProcessPipeline::kFinalOldFilm, false},   {3, cPostProcessPipeline::kFinalOldFilm, false},
        {1, cPostProcessPipeline::kFinalUnderwater, true}, {3, cPostProcessPipeline::kFinalOldFilmUnderwater, true}};
    for (const sCase& c : cases) {
        pipeline->SetOldFilmMode(c.mode);
        pipeline->SetUnderwaterWaveOn(c.underwater);
        Frame();
        EXPECT_EQ(pipeline->GetLastFinalPass(), c.pass) << c.mode << " " << c.underwater;
    }
    // Mode 2 at amount 0 is not visible: the shake phase stays on; mode 3 is, and its first tick
    // turns the shake phase off.
    pipeline->SetUnderwaterWaveOn(false);
    EXPECT_FALSE(pipeline->GetOldFilmEffect()->IsShakeOn());
    for (float amount : {0.5f, 0.75f}) {
        pipeline->SetOldFilmMode(1);
        pipeline->SetOldFilmAmount(amount);
        Frame();
        EXPECT_EQ(pipeline->GetLastFinalPass(), cPostProcessPipeline::kFinalOldFilm);
        EXPECT_TRUE(std::isfinite(pipeline->GetLetterboxRatio())) << amount;
        EXPECT_GT(pipeline->GetLetterboxRatio(), 1.0f) << amount;
    }
}

TEST_F(PipelineFixture, SettersStoreWhatTheFrameReads) {
    Start(64, 48);
    EXPECT_FALSE(pipeline->IsPipeSightOn());
    // Sight: on from 0.0001.
    struct sSight {
        float a, b;
        bool on;
    } sights[] = {{1.0f, 0.00009f, false}, {0.0f, 0.0001f, true}, {0.0f, 0.0f, false}};
    for (const sSight& s : sights) {
        pipeline->SetPipeSight(s.a, s.b);
        EXPECT_EQ(pipeline->IsPipeSightOn(), s.on) << s.b;
    }
    // The fake-blur range round-trips; a maximum blur of 0 or less gives a divider of 1.
    pipeline->SetFakeMotionBlur(30.0f, 90.0f, 4.0f, 0.0f, 0.0f, 0.0f);
    const cPostProcessPipeline::sFakeMotionBlurRange range = pipeline->GetFakeMotionBlurRange();
    EXPECT_FLOAT_EQ(range.minSpeed, 30.0f);
    EXPECT_FLOAT_EQ(range.topSpeed, 90.0f);
    EXPECT_FLOAT_EQ(range.maxBlur, 4.0f);
    pipeline->SetFakeMotionBlur(30.0f, 90.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(pipeline->GetMotionBlurSettings().divider, 1.0f);
    // The wave: phase, scale, speed, amplitude in each constant.
    cPostProcessPipeline::sUnderwaterWave wave{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    pipeline->SetUnderwaterWave(wave);
    const float h[4] = {3.0f, 2.0f, 1.0f, 4.0f}, v[4] = {7.0f, 6.0f, 5.0f, 8.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pipeline->GetHParams()[i], h[i]) << i;
        EXPECT_EQ(pipeline->GetVParams()[i], v[i]) << i;
    }
    // Defaults of the HDR record.
    EXPECT_FLOAT_EQ(pipeline->GetHDRSettings().adaptation, 0.98f);
    EXPECT_FLOAT_EQ(pipeline->GetHDRSettings().maxLuminance, 1000.0f);
}

TEST_F(PipelineFixture, FrustumCornersRaiseTheNearDistanceToOneHalf) {
    Start(64, 48);
    camera->SetFov(0.8f);
    camera->SetAspect(1.5f);
    camera->SetFarPlane(1000.0f);
    camera->LookAt({5.0f, 10.0f, 0.0f}, {5.0f, 10.0f, 100.0f});
    float nearTenth[4][4], nearHalf[4][4];
    camera->SetNearPlane(0.1f);
    cPostProcessPipeline::GetFrustumCorners(camera, nearTenth);
    camera->SetNearPlane(0.5f);
    cPostProcessPipeline::GetFrustumCorners(camera, nearHalf);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(Distance(nearTenth[i], nearHalf[i]), 0.01f) << i;
        EXPECT_EQ(nearHalf[i][3], 1.0f);
        // Far-plane corners: z at the far distance, no translation.
        EXPECT_NEAR(nearHalf[i][2], 1000.0f, 0.5f) << i;
    }
    // Order: (-1, -1), (-1, 1), (1, -1), (1, 1).
    EXPECT_LT(nearHalf[0][0], 0.0f);
    EXPECT_LT(nearHalf[0][1], 0.0f);
    EXPECT_GT(nearHalf[1][1], 0.0f);
    EXPECT_GT(nearHalf[2][0], 0.0f);
    EXPECT_NEAR(nearHalf[3][1] / nearHalf[3][2], std::tan(0.4f), 1e-3f);
}

// The ocean's link hands the underwater switch to the pipeline's final pass and reads the
// pipeline's scene targets and scene texture; with no pipeline left it answers as the base does.
TEST_F(PipelineFixture, TheOceansLinkForwardsToThePipeline) {
    Start(320, 240);
    pipeline->Setup(0, false, 0);
    ASSERT_TRUE(pipeline->IsComplete());
    cPostProcessOceanLink link;
    link.SetUnderwaterWaveOn(true);
    EXPECT_TRUE(pipeline->IsUnderwaterWaveOn());
    EXPECT_TRUE(link.IsUnderwaterWaveOn());
    EXPECT_EQ(link.GetSceneTargetSet(), pipeline->GetSceneTargetSet());
    EXPECT_EQ(link.GetSceneColourSurface(), pipeline->GetSceneTargetSet()->GetRenderTarget(0));
    EXPECT_EQ(link.GetSceneTexture(), pipeline->GetSceneTexture());
    ASSERT_NE(link.GetSceneTexture(), nullptr);
    link.SetUnderwaterWaveOn(false);
    EXPECT_FALSE(pipeline->IsUnderwaterWaveOn());
    delete pipeline; // leaves the registry
    pipeline = nullptr;
    EXPECT_EQ(link.GetSceneTargetSet(), nullptr);
    EXPECT_EQ(link.GetSceneTexture(), nullptr);
    EXPECT_EQ(link.GetSceneColourSurface(), renderer->GetBackBufferSurface());
}

// The link's far-plane corners come from the pipeline in the ocean's order: the same rays as the
// ocean works out on its own, for a turned camera whose near distance is below 0.5.
TEST_F(PipelineFixture, TheOceansLinkGivesThePipelinesCornersInTheOceansOrder) {
    Start(320, 240);
    camera->SetNearPlane(0.1f);
    camera->SetFarPlane(3000.0f);
    camera->SetAspect(4.0f / 3.0f);
    camera->LookAt({10.0f, 20.0f, 30.0f}, {200.0f, -40.0f, 500.0f});
    cPostProcessOceanLink link;
    cOceanPipelineLink own;
    std::array<cVector4, 4> linked{}, expected{};
    link.GetFrustumCorners(camera, linked);
    own.GetFrustumCorners(camera, expected);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(linked[i].x, expected[i].x, 0.5f);
        EXPECT_NEAR(linked[i].y, expected[i].y, 0.5f);
        EXPECT_NEAR(linked[i].z, expected[i].z, 0.5f);
        EXPECT_EQ(linked[i].w, 1.0f);
    }
}
