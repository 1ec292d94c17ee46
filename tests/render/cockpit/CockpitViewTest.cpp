#include "render/cockpit/CockpitView.h"

#include "core/SingletonRegistry.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/Viewport.h"
#include "render/shadow/ShadowBufferPass.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CockpitFixture : ::testing::Test {
    cRefPtr<cScene> scene;
    cCamera* sceneCamera = nullptr; // the scene's tree holds it
    c3dNode* cockpit = nullptr;     // the scene's tree holds it
    cRefPtr<cCockpitView> view;

    CockpitFixture() {
        scene.Attach(new cScene("s"));
        sceneCamera = new cCamera("main");
        sceneCamera->SetScene(scene.Get());
        // Far from the origin, turned a quarter to the right: forward is +x.
        sceneCamera->LookAt({10000.0f, 50.0f, 0.0f}, {10001.0f, 50.0f, 0.0f});
        sceneCamera->SetFov(1.1f);
        sceneCamera->SetAspect(1.5f);
        sceneCamera->GetViewport()->SetSize({320, 200});
        cockpit = new c3dNode("cockpit");
        cockpit->SetScene(scene.Get());
        view.Attach(new cCockpitView());
    }
    ~CockpitFixture() override { GetRenderBatchManager()->DeleteAll(); }
};

} // namespace

TEST_F(CockpitFixture, CameraIsMadeForTheCockpitAndModelsAreHiddenBetweenFrames) {
    cCamera* camera = view->GetCamera();
    EXPECT_STREQ(camera->GetName().CStr(), "CockpitCamera");
    EXPECT_FLOAT_EQ(camera->GetNearPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->GetFarPlane(), 10.0f);
    EXPECT_EQ(camera->GetClearFlags(), 6u);
    EXPECT_FALSE(view->IsActive());
    view->SetCockpitNode(cockpit);
    EXPECT_TRUE(view->IsActive());
    EXPECT_EQ(cockpit->GetDissolve(), 0.0f);
    view->SetCockpitNode(nullptr);
    EXPECT_FALSE(view->IsActive());
}

TEST_F(CockpitFixture, ModelIsPlacedAtItsOffsetWithTheSceneCameraRotation) {
    // Two metres in front of the camera.
    cockpit->SetPosition({10002.0f, 50.0f, 0.0f});
    view->SetCockpitNode(cockpit);
    view->Update(sceneCamera);
    const cVector3 placed = cockpit->GetWorldMatrix().Translation();
    EXPECT_NEAR(placed.x, 2.0f, 1e-3f);
    EXPECT_NEAR(placed.y, 0.0f, 1e-3f);
    EXPECT_NEAR(placed.z, 0.0f, 1e-3f);
    EXPECT_EQ(cockpit->GetDissolve(), 1.0f);
    cCamera* camera = view->GetCamera();
    const cMatrix4& cockpitView = camera->GetViewMatrix();
    const cMatrix4& sceneView = sceneCamera->GetViewMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(cockpitView.m[r][c], sceneView.m[r][c], 1e-5f);
    EXPECT_NEAR(cockpitView.Translation().Length(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->GetFov(), 1.1f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.5f);
    EXPECT_EQ(camera->GetViewport()->GetSize().first, 320u);
    // In the cockpit camera's view the model sits 2 metres ahead.
    cVector3 inView;
    TransformPoint(inView, placed, cockpitView);
    EXPECT_NEAR(inView.z, 2.0f, 1e-3f);
}

TEST_F(CockpitFixture, RenderDrawsAtPassTwelveThenHidesAndResetsTheModel) {
    struct {
        uint32_t passMask;
        bool shadows;
    } const cases[] = {{1u << 12, false}, {1u << 12, true}, {1u << 3, false}};
    for (const auto& c : cases) {
        cockpit->SetPassMask(c.passMask);
        cockpit->SetPosition({10002.0f, 50.0f, 0.0f});
        view->SetCockpitNode(cockpit);
        cShadowDepthTarget* target = new cShadowDepthTarget(64, 64);
        target->SetEnabled(c.shadows);
        cLightSet* lights = new cLightSet(cString("l"));
        cRefPtr<cLight> sun;
        sun.Attach(new cDirectionalLight(cString("sun")));
        cRefPtr<cShadowBufferPass> shadow;
        shadow.Attach(cShadowBufferPass::Create(sun.Get()));
        sun->SetShadowPass(shadow.Get());
        lights->AddNode(sun.Get());
        scene->SetLightSet(lights);
        lights->Release();
        view->Update(sceneCamera);
        view->Render(sceneCamera, nullptr);
        EXPECT_EQ(view->GetCamera()->GetPassIndex(), 12);
        EXPECT_EQ(cockpit->GetDissolve(), 0.0f);
        EXPECT_NEAR(cockpit->GetWorldMatrix().Translation().Length(), 0.0f, 1e-5f); // local identity
        EXPECT_EQ(GetRenderBatchManager()->GetBatchCount(), 0);
        delete target;
    }
}

TEST_F(CockpitFixture, ModelRemovedFromTheSceneGraphIsDroppedWithoutDrawing) {
    view->SetCockpitNode(cockpit);
    cockpit->Detach(); // the tree's reference goes; the view still holds one
    EXPECT_FALSE(view->IsActive());
    view->Render(sceneCamera, nullptr);
    EXPECT_EQ(view->GetCockpitNode(), nullptr);
    EXPECT_EQ(GetRenderBatchManager()->GetBatchCount(), 0);
}

TEST(PostProcessPipelineCockpit, PipelineMakesTheViewAndQueuesNothingBeforeSetup) {
    cPostProcessPipeline* pipeline = new cPostProcessPipeline();
    ASSERT_NE(pipeline->GetCockpitView(), nullptr);
    cRefPtr<cScene> scene;
    scene.Attach(new cScene("s"));
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera("c"));
    pipeline->QueueFrame(scene.Get(), camera.Get());
    EXPECT_EQ(GetRenderBatchManager()->GetBatchCount(), 0);
    DestroySingletons();
}
