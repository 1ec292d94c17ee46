// The demo model of data/models drawn on llvmpipe from the model file through the resource manager,
// its materials, shaders and textures, compared with the stored reference images
// (VARDECK_REWRITE_IMAGES=1 rewrites them).
#include "support/TestPaths.h"
#include "render/RenderBatchManager.h"
#include "render/batches/RenderBatch.h"
#include "render/shaders/ShaderCache.h"
#include "scene/Camera.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "support/DemoDataMount.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/SunlitScene.h"

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;
constexpr uint32_t kClear = 0xFF304860;

class DemoModelGlTest : public GlRendererFixture, protected sSunlitScene {
protected:
    // The renderer, the data folder with the game's shader search group, the lights, and the demo
    // model instantiated into the scene.
    void StartModel() {
        Start(kWidth, kHeight);
        if (IsSkipped()) return;
        cShaderCache::devShaders = true; // passes are generated and compiled on the spot
        MountDemoData({"shaderfx\\", "shaderfx\\common\\"});
        // As the application's start-up does.
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());

        const float grey[4] = {0.35f, 0.35f, 0.38f, 1.0f};
        BuildSunlitScene({-0.45f, 0.75f, -0.5f}, &grey);
        camera.Attach(new cCamera(cString("view")));
        camera->SetPassIndex(0);
        camera->SetNearPlane(1.0f);
        camera->SetFarPlane(500.0f);
        camera->SetAspect(static_cast<float>(kWidth) / kHeight);
        camera->LookAt({-9.0f, 15.0f, -24.0f}, {1.0f, 0.0f, 0.0f});

        model.Attach(GetResourceManager()->LoadResource("models/terrain/demo.mmod"));
        ASSERT_TRUE(model) << GetModelRefusal().CStr();
        instance.Attach(model->Instantiate(0));
        ASSERT_TRUE(instance && instance->GetRoot());
        root = instance->GetRoot();
        root->SetScene(scene.Get()); // the scene holds the tree from here
    }
    void TearDown() override {
        instance.Reset();
        model.Reset();
        cShaderCache::devShaders = false;
        GlRendererFixture::TearDown();
    }
    std::vector<uint32_t> Draw() {
        cRenderBatchManager* batches = GetRenderBatchManager();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        batches->ResetDrawStatistics();
        batches->AddBatch(scene.Get(), camera.Get(), nullptr, "X");
        batches->RenderAll();
        draws = batches->GetDrawCount();
        renderer->EndFrame();
        return ReadBack();
    }

    cRefPtr<cCamera> camera;
    cRefPtr<cModelResource> model;
    cRefPtr<cModelInstance> instance;
    c3dNode* root = nullptr;
    uint32_t draws = 0;
};

} // namespace

TEST_F(DemoModelGlTest, YardDrawsLitAndTexturedWithTheDoorHalfOpen) {
    StartModel();
    if (IsSkipped()) return;
    ASSERT_EQ(root->PlayAnimationGroup("open", 0.5f), 0);
    const std::vector<uint32_t> pixels = Draw();
    // The ground's near range, the block, the tower, the ball, the door, the arm, and the two
    // pillars (copies of one part) in one instanced draw.
    EXPECT_EQ(draws, 7u);
    reference_image::Expect("demo_model_door_half_open", pixels, kWidth, kHeight);
}

// From afar (a coarse detail setting brings "afar" near) the ground shows its far range, a flat
// plate of four cells, and the pillars' group is dropped whole.
TEST_F(DemoModelGlTest, FarAwayTheGroundTakesItsFarRangeAndThePillarsDrop) {
    StartModel();
    if (IsSkipped()) return;
    camera->LookAt({-25.0f, 32.0f, -50.0f}, {1.0f, 0.0f, 0.0f});
    camera->SetLodScale(0.005f);
    const std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(draws, 6u);
    reference_image::Expect("demo_model_far", pixels, kWidth, kHeight);
}

// The skinned arm through its skinned shader: straight at the start of "wave", bent at the elbow
// at its middle (the baked frames' skin matrices).
TEST_F(DemoModelGlTest, SkinnedArmBendsAtTheElbowThroughWave) {
    StartModel();
    if (IsSkipped()) return;
    camera->LookAt({1.5f, 2.2f, -6.5f}, {3.0f, 1.0f, -2.0f});
    ASSERT_EQ(root->PlayAnimationGroup("wave", 0.0f), 2);
    const std::vector<uint32_t> straight = Draw();
    reference_image::Expect("demo_model_arm_straight", straight, kWidth, kHeight);
    ASSERT_EQ(root->PlayAnimationGroup("wave", 1.0f), 2);
    const std::vector<uint32_t> bent = Draw();
    reference_image::Expect("demo_model_arm_bent", bent, kWidth, kHeight);
    int32_t changed = 0;
    for (size_t i = 0; i < straight.size(); ++i)
        changed += (straight[i] & 0xFFFFFF) != (bent[i] & 0xFFFFFF) ? 1 : 0;
    EXPECT_GT(changed, kWidth * kHeight / 50) << "the arm moved";
}
