// Flying from the cockpit: the plane HUD's cockpit key seats a cockpit camera at the plane's eye
// point (the plane shows its inner cockpit to the renderer's cockpit view) and the next press puts
// the chase camera back behind the plane; the look axes turn the pilot's head within its limits,
// smoothed by the camera; the player's "CockpitMode" switched off keeps the chase view.
#include "units/air/PlaneFixture.h"

#include "camera/CameraEntity.h"
#include "core/math/Matrix4.h"
#include "media/InputActionMap.h"
#include "media/PlayerSettings.h"
#include "render/PostProcessPipeline.h"
#include "render/cockpit/CockpitView.h"
#include "scene/3dNode.h"
#include "screens/hud/PlaneHud.h"
#include "support/NamedNode.h"
#include "units/cameras/CockpitCamera.h"
#include "units/cameras/PlaneCamera.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <memory>

namespace {

class PlaneHudCockpitTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        world.worldObjects = std::make_unique<WorldOperator>();
        cls.Attach(MakeClass(kFighterKeys));
        cls->cockpitViewPos = {0.0f, 1.1f, -0.4f};
        plane = MakePlane(cls.Get(), 300.0f, 100.0f);
        // The model stands at (10, 300, 20) turned a quarter round: its forward is +x, its right -z.
        root = NamedNode("fighter");
        cMatrix4 at;
        MatrixRotationY(at, 1.5707963f);
        at.SetTranslation({10.0f, 300.0f, 20.0f});
        root->SetLocalMatrix(at);
        inner = NamedNode("belsocockpit", root.Get());
        outer = NamedNode("kulsocockpit", root.Get());
        plane->modelRoot = root.Get();
        plane->PrepareModelParts();
        pipeline = new cPostProcessPipeline(); // owned by the singleton registry
        cInputActionMap* input = GetInputManager();
        for (int32_t action :
             {GIPlaneHud::kCockpitViewAction, GIPlaneHud::kLookYawAction, GIPlaneHud::kLookPitchAction})
            input->DefineAction(action, {-1}, false);
        hud.Show();
    }
    void TearDown() override {
        hud.Hide();
        plane->modelRoot = nullptr;
        world.SetCameraMover(nullptr);
        world.worldObjects.reset();
        PlaneTest::TearDown();
    }
    // One frame of the HUD with the cockpit key held or not and the look axes' values.
    void Frame(bool key, float lookYaw = 0.0f, float lookPitch = 0.0f) {
        cInputActionMap* input = GetInputManager();
        if (key)
            input->ForceActionValue(GIPlaneHud::kCockpitViewAction, 1.0f);
        else
            input->ResetAction(GIPlaneHud::kCockpitViewAction);
        input->ForceActionValue(GIPlaneHud::kLookYawAction, lookYaw);
        input->ForceActionValue(GIPlaneHud::kLookPitchAction, lookPitch);
        hud.Fly(*plane, 0.05f);
    }
    void Press() {
        Frame(true);
        Frame(false);
    }

    GameWorld world;
    cRefPtr<MPlaneClass> cls;
    std::unique_ptr<MPlane> plane;
    cRefPtr<c3dNode> root, inner, outer;
    cPostProcessPipeline* pipeline = nullptr;
    GIPlaneHud hud;
};

} // namespace

TEST_F(PlaneHudCockpitTest, TheCockpitKeySwitchesBetweenTheChaseCameraAndThePilotsSeat) {
    Frame(false);
    auto* chase = dynamic_cast<MPlaneCamera*>(world.CameraMover());
    ASSERT_NE(chase, nullptr) << "the chase camera first";
    EXPECT_EQ(chase->GetFollowedEntity(), plane.get());
    EXPECT_FALSE(hud.InCockpit());

    // Pressed and held: one switch.
    Frame(true);
    auto* cockpit = dynamic_cast<MCockpitCamera*>(world.CameraMover());
    ASSERT_NE(cockpit, nullptr) << "a press seats the cockpit camera";
    EXPECT_TRUE(hud.InCockpit());
    EXPECT_TRUE(chase->removalPending) << "the chase camera goes";
    EXPECT_TRUE(plane->IsCockpitShown());
    EXPECT_EQ(pipeline->GetCockpitView()->GetCockpitNode(), inner.Get());
    EXPECT_FLOAT_EQ(outer->GetDissolve(), 0.0f);
    // The eye (0, 1.1, -0.4) turned with the model: 1.1 up and 0.4 back along its forward (+x).
    const cVector3 eye = cockpit->GetWorldPosition();
    EXPECT_NEAR(eye.x, 9.6f, 1e-4f);
    EXPECT_NEAR(eye.y, 301.1f, 1e-4f);
    EXPECT_NEAR(eye.z, 20.0f, 1e-4f);
    // It looks along the plane's nose.
    EXPECT_NEAR(cockpit->GetWorldMatrix().Axis(2).x, 1.0f, 1e-5f);

    Frame(true);
    EXPECT_EQ(world.CameraMover(), cockpit) << "held, the key does not switch again";

    Frame(false);
    Press();
    auto* back = dynamic_cast<MPlaneCamera*>(world.CameraMover());
    ASSERT_NE(back, nullptr) << "the next press puts the chase camera back";
    EXPECT_EQ(back->GetFollowedEntity(), plane.get());
    EXPECT_TRUE(cockpit->removalPending);
    EXPECT_FALSE(hud.InCockpit());
    EXPECT_FALSE(plane->IsCockpitShown());
    EXPECT_EQ(pipeline->GetCockpitView()->GetCockpitNode(), nullptr);
    EXPECT_FLOAT_EQ(outer->GetDissolve(), 1.0f);
}

TEST_F(PlaneHudCockpitTest, TheLookAxesTurnThePilotsHeadSmoothlyWithinItsLimits) {
    Frame(false);
    Press();
    auto* cockpit = dynamic_cast<MCockpitCamera*>(world.CameraMover());
    ASSERT_NE(cockpit, nullptr);
    // A look value of 0.6 right and 0.4 down: targets 0.3 and 0.2 rad; the head moves toward them
    // at rate 5 over the divisor "CockpitSmooth" 0.5: a 0.05 s frame covers 0.05 x 5 / 0.5 = half
    // the way, 0.15 and 0.1.
    Frame(false, 0.6f, 0.4f);
    EXPECT_FLOAT_EQ(cockpit->headAngles[0].target, 0.3f);
    EXPECT_FLOAT_EQ(cockpit->headAngles[1].target, 0.2f);
    EXPECT_FLOAT_EQ(cockpit->headAngles[0].rate, 5.0f);
    cockpit->UpdateFrame(0.05f);
    EXPECT_NEAR(cockpit->headAngles[0].current, 0.15f, 1e-6f);
    EXPECT_NEAR(cockpit->headAngles[1].current, 0.1f, 1e-6f);
    // The next frame, no look: the targets stay; the head goes half the rest of the way.
    Frame(false);
    cockpit->UpdateFrame(0.05f);
    EXPECT_NEAR(cockpit->headAngles[0].current, 0.225f, 1e-6f);
    // The plane turns its view matrices by the camera's head.
    Frame(false);
    EXPECT_FLOAT_EQ(plane->headYaw, cockpit->headAngles[0].current);
    EXPECT_FLOAT_EQ(plane->headPitch, cockpit->headAngles[1].current);

    // The limits of the tuning: 1.5 either side, 1.0 up (negative) and 0.7 down.
    const sPlaneCameraTuning& tuning = GetPlaneGlobals()->planeCamera;
    const struct {
        float lookYaw, lookPitch, yaw, pitch, wantYaw, wantPitch;
    } cases[] = {
        {0.4f, -0.2f, 0.0f, 0.0f, 0.2f, -0.1f},
        {10.0f, 10.0f, 0.0f, 0.0f, 1.5f, 0.7f},
        {-10.0f, -10.0f, 0.0f, 0.0f, -1.5f, -1.0f},
        {-1.0f, 1.0f, 1.4f, 0.5f, 0.9f, 0.7f},
    };
    for (const auto& c : cases) {
        float yaw = c.yaw, pitch = c.pitch;
        GIPlaneHud::TurnHead(c.lookYaw, c.lookPitch, tuning, yaw, pitch);
        EXPECT_FLOAT_EQ(yaw, c.wantYaw) << c.lookYaw;
        EXPECT_FLOAT_EQ(pitch, c.wantPitch) << c.lookPitch;
    }
    // The next plane taken from inside: the same camera sits in its cockpit, the head straight
    // ahead at once, and the first plane shows its outer cockpit again.
    std::unique_ptr<MPlane> next = MakePlane(cls.Get(), 200.0f, 100.0f);
    cRefPtr<c3dNode> nextRoot = NamedNode("fighter");
    cMatrix4 at;
    at.SetTranslation({0.0f, 200.0f, 0.0f});
    nextRoot->SetLocalMatrix(at);
    cRefPtr<c3dNode> nextInner = NamedNode("belsocockpit", nextRoot.Get());
    cRefPtr<c3dNode> nextOuter = NamedNode("kulsocockpit", nextRoot.Get());
    next->modelRoot = nextRoot.Get();
    next->PrepareModelParts();
    hud.Fly(*next, 0.05f);
    EXPECT_EQ(world.CameraMover(), cockpit);
    EXPECT_EQ(cockpit->SeatedIn(), next.get());
    EXPECT_FLOAT_EQ(cockpit->headAngles[0].current, 0.0f);
    EXPECT_FLOAT_EQ(cockpit->headAngles[1].current, 0.0f);
    EXPECT_TRUE(next->IsCockpitShown());
    EXPECT_FALSE(plane->IsCockpitShown());
    // At its eye, give or take the engine's buzz of a few millimetres.
    EXPECT_NEAR(cockpit->GetWorldPosition().y, 201.1f, 0.01f);
    hud.Fly(*plane, 0.05f);
    next->modelRoot = nullptr;
    // Back in the seat after the chase view, the head looks straight ahead again.
    Press();
    Press();
    cockpit = dynamic_cast<MCockpitCamera*>(world.CameraMover());
    ASSERT_NE(cockpit, nullptr);
    EXPECT_FLOAT_EQ(cockpit->headAngles[0].current, 0.0f);
    EXPECT_FLOAT_EQ(cockpit->headAngles[0].target, 0.0f);
}

TEST_F(PlaneHudCockpitTest, CockpitModeOffKeepsTheChaseView) {
    const sPlayerSettings* saved = &sPlayerSettings::Current();
    sPlayerSettings off = *saved;
    off.CockpitMode = false;
    sPlayerSettings::SetCurrent(&off);
    Frame(false);
    EXPECT_FALSE(hud.ToggleCockpit());
    EXPECT_FALSE(hud.CockpitWanted());
    Press();
    EXPECT_NE(dynamic_cast<MPlaneCamera*>(world.CameraMover()), nullptr);
    EXPECT_FALSE(hud.CockpitWanted());
    EXPECT_FALSE(plane->IsCockpitShown());
    // Switched on again: the key seats the pilot; switched off while inside, the next frame goes
    // back to the chase camera.
    off.CockpitMode = true;
    Press();
    EXPECT_NE(dynamic_cast<MCockpitCamera*>(world.CameraMover()), nullptr);
    off.CockpitMode = false;
    Frame(false);
    EXPECT_NE(dynamic_cast<MPlaneCamera*>(world.CameraMover()), nullptr);
    EXPECT_FALSE(plane->IsCockpitShown());
    sPlayerSettings::SetCurrent(const_cast<sPlayerSettings*>(saved));
}

TEST_F(PlaneHudCockpitTest, APlaneWithoutACockpitModelStaysInTheChaseView) {
    inner->SetName(cString("seat"));
    Frame(false);
    Press();
    EXPECT_NE(dynamic_cast<MPlaneCamera*>(world.CameraMover()), nullptr);
    EXPECT_FALSE(hud.CockpitWanted());
}
