// The unit viewer drawn on llvmpipe over the demo data: the destroyer's archive read into the file
// store, its hull and then its two guns loaded on the model-loading thread while the main thread
// goes on drawing, with the renderer in its device-lock mode as the libraries screen keeps it, and
// the viewer's ocean and sky behind the ship through the post-processing chain.
#include "support/TestPaths.h"
#include "core/SingletonRegistry.h"
#include "files/FileStore.h"
#include "files/FileSystemX86.h"
#include "files/PhysicalDirectoryX86.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/Simple3dSceneHandler.h"
#include "render/shaders/ShaderCache.h"
#include "scene/3dNode.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneResourceTypes.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "screens/frontend/UnitViewer.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/GlRendererFixture.h"
#include "support/PostProcessShaders.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;
constexpr uint32_t kClear = 0xFFFF00FFu;
// A camera distance from which the whole length of the destroyer is in the picture.
constexpr float kFarDistance = 250.0f;

class UnitViewerGlTest : public GlRendererFixture {
protected:
    void StartViewer() {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true;
        // The demo data as the application mounts it: the folder, the file store above it, the
        // shader and texture folders the viewer's scene reads.
        files = new cFileSystemX86; // owned by the singleton registry
        files->AddDeviceFactory(cFileStoreFactory::GetOrCreate());
        disk = static_cast<cPhysicalDirectoryX86*>(
            files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1));
        ASSERT_NE(disk, nullptr);
        ASSERT_EQ(files->Mount("filestore", ".", 300, false, -1), GetFileStore());
        files->AddSearchGroupExtension("shaderfx", "shfx");
        for (const char* folder : {"shaderfx\\", "shaderfx\\ship\\", "shaderfx\\common\\", "shaderfx\\ocean\\",
                                   "shaderfx\\postprocess\\", "shaderfx\\sky\\"})
            files->AddSearchGroupFolder("shaderfx", folder);
        files->AddSearchGroupExtension("textures", "dds");
        files->AddSearchGroupExtension("textures", "tga");
        for (const char* folder : {"textures\\", "models\\textures\\", "Effects\\", "Effects\\Foam\\"})
            files->AddSearchGroupFolder("textures", folder);
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());
        RegisterSceneResourceTypes();

        preloaded = PreloadPostProcessShaders(*renderer);
        // The chain as the front end has it before any mission: made, not built. The viewer
        // builds it for its own frames.
        pipeline = new cPostProcessPipeline(); // owned by the singleton registry
        ASSERT_FALSE(pipeline->IsComplete());

        context.Open(cScriptContext::kMaskBaseTable);
        SetGameScriptContext(&context);
        viewer = std::make_unique<cUnitViewer>(handler);
        viewer->SetupViewer();
        ASSERT_TRUE(pipeline->IsComplete());
        viewer->BuildViewerScene();
        // As the libraries screen runs while it is shown: the loading thread takes the device in
        // turns with the main thread.
        renderer->SetThreadedMode(true);
    }
    void TearDown() override {
        if (viewer) viewer.reset();
        if (renderer) renderer->SetThreadedMode(false);
        delete cModelLoadQueue::Instance();
        if (GetFileStore()) GetFileStore()->ClearStore();
        GetRenderBatchManager()->DeleteAll();
        handler.Release();
        SetGameScriptContext(nullptr);
        context.Close();
        preloaded.clear();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }

    // One application frame: the file system's step, the queue's, then the viewer drawn before
    // anything else at clock 0 (the camera on the ship's starboard side), with the arrows' midpoint
    // at x in normalised device coordinates.
    std::vector<uint32_t> Frame(float midpointX = 0.0f) {
        disk->WaitForPendingReads();
        files->Tick();
        GetModelLoadQueue()->Update();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kClear, 1.0f, 0);
        viewer->DrawViewer(0.0f, midpointX, 0.0f);
        GetRenderBatchManager()->RenderAll();
        std::vector<uint32_t> picture = ReadBack();
        renderer->EndFrame();
        return picture;
    }
    // Frames, drawn all along, until the queue is empty.
    void FramesUntilLoaded() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (GetModelLoadQueue()->RequestCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            Frame();
            ++framesWhileLoading;
        }
        ASSERT_EQ(GetModelLoadQueue()->RequestCount(), 0);
    }

    static int32_t Red(uint32_t p) { return static_cast<int32_t>((p >> 16) & 0xFF); }
    static int32_t Green(uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); }
    static int32_t Blue(uint32_t p) { return static_cast<int32_t>(p & 0xFF); }
    static bool Differs(uint32_t a, uint32_t b) {
        return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b)) > 24;
    }
    // The pixels in which two pictures differ: their count and the mean column.
    static std::pair<int32_t, float> Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int32_t count = 0;
        double columns = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
            if (Differs(a[i], b[i])) {
                ++count;
                columns += static_cast<double>(i % kWidth);
            }
        return {count, count ? static_cast<float>(columns / count) : 0.0f};
    }

    cFileSystemX86* files = nullptr;
    cPhysicalDirectoryX86* disk = nullptr;
    std::vector<cRefPtr<cShaderDefinition>> preloaded;
    cPostProcessPipeline* pipeline = nullptr;
    cScriptContext context;
    Simple3dSceneHandler handler;
    std::unique_ptr<cUnitViewer> viewer;
    int32_t framesWhileLoading = 0;
};

} // namespace

TEST_F(UnitViewerGlTest, TheDestroyerStandsWithItsGunsBetweenTheArrowsOverTheViewersOceanAndSky) {
    StartViewer();
    if (IsSkipped()) return;
    // In the 3-D view before any model has arrived; the first frame sizes the viewer to the back
    // buffer and rebuilds its ocean and sky.
    viewer->viewMode = 1;
    Frame();
    const std::vector<uint32_t> empty = Frame();
    // The sky fills the top rows, the ocean the bottom ones: drawn, and neither the clear colour
    // nor the magenta of a missing texture.
    for (const size_t row : {size_t{2}, size_t{kHeight - 3}})
        for (const size_t column : {size_t{10}, size_t{kWidth / 2}, size_t{kWidth - 10}}) {
            const uint32_t p = empty[row * kWidth + column];
            EXPECT_TRUE(Differs(p, kClear)) << row << "," << column;
            EXPECT_FALSE(Red(p) > 180 && Blue(p) > 180 && Green(p) < 80) << row << "," << column;
        }
    // The sky above is blue rather than red.
    EXPECT_GT(Blue(empty[2 * kWidth + kWidth / 2]), Red(empty[2 * kWidth + kWidth / 2]));
    // The same view from further off, centred and with the arrows' midpoint a quarter of the width
    // right of the centre (x 0.5): the ship, seen from there, lies whole in the picture.
    viewer->viewDistanceValue = kFarDistance;
    const std::vector<uint32_t> emptyFar = Frame();
    const std::vector<uint32_t> emptyFarRight = Frame(0.5f);
    // And from the destroyer's own view distance, the class's "UnitlibViewDistance".
    const cScriptValue distance = context.Globals().Field("VehicleClass").Index(3).Field("UnitlibViewDistance");
    ASSERT_TRUE(distance.IsNumber());
    viewer->viewDistanceValue = distance.ToFloat();
    const std::vector<uint32_t> emptyOwn = Frame();

    viewer->viewedClass = 3;
    viewer->ShowSelectedVehicle();
    FramesUntilLoaded();
    // Hull, then the two turrets, each loaded while frames went on being drawn.
    ASSERT_EQ(viewer->ModelParts().size(), 3u);
    EXPECT_EQ(viewer->ModelParts()[0]->kind, UnitModelPart::kHull);
    EXPECT_EQ(viewer->ModelParts()[1]->kind, UnitModelPart::kGun);
    EXPECT_EQ(viewer->ModelParts()[2]->kind, UnitModelPart::kGun);
    EXPECT_GE(framesWhileLoading, 3);
    const std::vector<uint32_t> ship = Frame();

    // From the class's distance the whole ship stands between the arrows, broadside to the camera
    // at clock 0: its 106 m from bow to stern, at a depth of about 1.05 times the distance, span
    // 106 / (2 * 1.05 d * tan 22.5 * 4 / 3) of the width, centred. The top row is still sky, blue
    // over red (the lit hull shifts the exposure of the whole picture a little).
    ASSERT_FLOAT_EQ(viewer->viewDistance, distance.ToFloat());
    const float expectedSpan = 106.0f / (2.0f * 1.054f * viewer->viewDistance * 0.41421f * 4.0f / 3.0f) * kWidth;
    int32_t first = kWidth, last = -1;
    for (int32_t x = 0; x < kWidth; ++x) {
        int32_t rows = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            rows += Differs(ship[y * kWidth + x], emptyOwn[y * kWidth + x]) ? 1 : 0;
        if (rows >= 3) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    EXPECT_NEAR(static_cast<float>(last - first), expectedSpan, expectedSpan / 8.0f) << first << ".." << last;
    EXPECT_NEAR((first + last) / 2.0f, kWidth / 2.0f, kWidth / 24.0f);
    EXPECT_GT(Difference(ship, emptyOwn).first, kWidth * kHeight / 40);
    EXPECT_GT(Blue(ship[2 * kWidth + kWidth / 2]), Red(ship[2 * kWidth + kWidth / 2]) + 20);
    // Lit as a scene's sun lights a model without the HDR chain: a grey hull, not one burnt white.
    int32_t shipPixels = 0, burnt = 0;
    for (size_t i = 0; i < ship.size(); ++i)
        if (Differs(ship[i], emptyOwn[i])) {
            ++shipPixels;
            if (Red(ship[i]) > 235 && Green(ship[i]) > 235 && Blue(ship[i]) > 235) ++burnt;
        }
    EXPECT_LT(burnt * 100, shipPixels) << burnt << " of " << shipPixels << " pixels white";

    // Seen whole from further off, it stands where the model's centre is drawn: in the middle of the
    // picture between the arrows, and a quarter of the width further right when they are.
    viewer->viewDistanceValue = kFarDistance;
    const auto [farPixels, farColumn] = Difference(Frame(), emptyFar);
    EXPECT_GT(farPixels, kWidth * kHeight / 100);
    EXPECT_NEAR(farColumn, kWidth / 2.0f, kWidth / 16.0f);
    const auto [rightPixels, rightColumn] = Difference(Frame(0.5f), emptyFarRight);
    EXPECT_GT(rightPixels, kWidth * kHeight / 100);
    EXPECT_NEAR(rightColumn - farColumn, kWidth / 4.0f, kWidth / 16.0f);
    // Close by, from 1.5 times the hull's radius, for the guns' few pixels.
    viewer->viewDistanceValue = viewer->defaultViewDistance;
    const std::vector<uint32_t> near = Frame();

    // The turrets stand on the deck: moved away, they leave pixels above the hull changed.
    for (size_t i = 1; i < 3; ++i) {
        c3dNode* gun = viewer->ModelParts()[i]->model->Resource()->GetRootNode();
        cMatrix4 away = gun->GetLocalMatrix();
        away.SetTranslation({0.0f, -1000.0f, 0.0f});
        gun->SetLocalMatrix(away);
    }
    const std::vector<uint32_t> bare = Frame();
    EXPECT_GT(Difference(near, bare).first, 40) << "the guns were drawn";
}
