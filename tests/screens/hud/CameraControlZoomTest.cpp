// The binoculars of the camera-control screen: the view key puts them up and zooms in to four
// times over half a second, the field of view follows the zoom and the near distance is 1.5 while
// they are up; at a resting zoom the key puts them down, on the way it turns the zoom back; the
// zoom axis moves the zoom and puts them down at zoom 1; a reset puts them down from any zoom. The
// pointer turns the linked camera's view, action 117 brings it back to rest.
#include "screens/hud/CameraControl.h"

#include "core/SingletonRegistry.h"
#include "core/link/LinkRegistry.h"
#include "core/view/FocusControl.h"
#include "media/ControlSetup.h"
#include "media/DirectInputSystem.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "scene/Camera.h"
#include "screens/hud/FovScale.h"
#include "units/naval/Ship.h"
#include "units/cameras/ObjectCamera.h"
#include "world/CameraFov.h"
#include "world/GameWorld.h"
#include "world/Globals.h"

#include "support/InputDriver.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The field of view a movie left; the zoom sets the ships' field of view (the globals' "FOVs" entry
// 1, the base one without globals) times the zoom.
constexpr float kFov = 0.7f;
constexpr float kShipFov = MGlobals::kBaseFieldOfView;
constexpr float kNear = 2.0f;
constexpr float kDt = 0.05f;

class CameraControlZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.camera.Attach(new cCamera(cString("view")));
        world.camera->SetFov(kFov);
        world.camera->SetNearPlane(kNear);
    }
    void TearDown() override {
        world.camera.Reset();
        DestroySingletons();
    }
    // Frames without input.
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i)
            control.StepZoomInput(false, 0.0f, kDt);
    }
    float Fov() const { return world.camera->GetFov(); }
    float Near() const { return world.camera->GetNearPlane(); }

    GameWorld world;
    GICameraControl control;
};

} // namespace

TEST_F(CameraControlZoomTest, TheKeyPutsTheBinocularsUpZoomsInAndPutsThemDownAtFullZoom) {
    control.StepZoomInput(true, 0.0f, kDt);
    EXPECT_TRUE(control.IsBinocularView());
    EXPECT_TRUE(control.ZoomJustOn());
    EXPECT_FLOAT_EQ(control.ZoomTarget(), 0.25f);
    // The travel of 0.75 takes 0.5 s: 0.075 a frame.
    EXPECT_FLOAT_EQ(control.Zoom(), 0.925f);
    EXPECT_FLOAT_EQ(Fov(), kShipFov * 0.925f);
    EXPECT_FLOAT_EQ(Near(), 1.5f);
    Idle(8);
    EXPECT_NEAR(control.Zoom(), 0.325f, 1e-5f);
    Idle(1);
    EXPECT_FLOAT_EQ(control.Zoom(), 0.25f);
    EXPECT_NEAR(Fov(), kShipFov * 0.25f, 1e-6f);
    Idle(3);
    EXPECT_FLOAT_EQ(control.Zoom(), 0.25f) << "it rests at four times";
    EXPECT_FALSE(control.ZoomJustOn());

    control.StepZoomInput(true, 0.0f, kDt);
    EXPECT_FALSE(control.IsBinocularView());
    EXPECT_TRUE(control.ZoomJustOff());
    EXPECT_EQ(control.Zoom(), 1.0f);
    EXPECT_EQ(control.ZoomTarget(), 1.0f);
    EXPECT_NEAR(Fov(), kShipFov, 1e-6f);
    EXPECT_EQ(Near(), kNear) << "the near distance from before";
}

TEST_F(CameraControlZoomTest, OnTheWayTheKeyTurnsTheZoomBackAndTheAxisPutsTheBinocularsDownAtOne) {
    control.StepZoomInput(true, 0.0f, kDt);
    Idle(3);
    ASSERT_NEAR(control.Zoom(), 0.7f, 1e-5f);
    control.StepZoomInput(true, 0.0f, kDt);
    EXPECT_TRUE(control.IsBinocularView()) << "0.7 is no resting zoom";
    EXPECT_FLOAT_EQ(control.ZoomTarget(), 1.0f);
    EXPECT_NEAR(control.Zoom(), 0.775f, 1e-5f);
    Idle(4);
    EXPECT_EQ(control.Zoom(), 1.0f);
    EXPECT_TRUE(control.IsBinocularView()) << "back at 1 they stay up";
    // The axis pushed out: not beyond 0.5 moves nothing at 1; beyond it they go down.
    control.StepZoomInput(false, 0.5f, kDt);
    EXPECT_TRUE(control.IsBinocularView());
    control.StepZoomInput(false, 0.6f, kDt);
    EXPECT_FALSE(control.IsBinocularView());
    EXPECT_NEAR(Fov(), kShipFov, 1e-6f);
    EXPECT_EQ(Near(), kNear);
}

TEST_F(CameraControlZoomTest, TheAxisPutsTheBinocularsUpAndMovesTheZoomFromTheNextFrame) {
    control.StepZoomInput(false, -0.5f, kDt);
    EXPECT_FALSE(control.IsBinocularView()) << "-0.5 is not beyond half way";
    control.StepZoomInput(false, -0.6f, kDt);
    EXPECT_TRUE(control.IsBinocularView());
    EXPECT_EQ(control.Zoom(), 1.0f);
    // 0.6 of the travel per half second: 0.045 in a frame.
    control.StepZoomInput(false, -0.6f, kDt);
    EXPECT_NEAR(control.Zoom(), 0.955f, 1e-5f);
    EXPECT_NEAR(Fov(), kShipFov * 0.955f, 1e-6f);
    // The axis out again at a zoom below 1 only zooms out.
    control.StepZoomInput(false, 0.6f, kDt);
    EXPECT_TRUE(control.IsBinocularView());
    EXPECT_NEAR(control.Zoom(), 1.0f, 1e-6f);
}

TEST_F(CameraControlZoomTest, AResetOrHidingPutsTheBinocularsDownFromAnyZoom) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        if (hide) control.Show();
        control.StepZoomInput(true, 0.0f, kDt);
        Idle(4);
        ASSERT_NEAR(control.Zoom(), 0.625f, 1e-5f);
        if (hide)
            control.Hide();
        else
            control.ResetZoom();
        EXPECT_FALSE(control.IsBinocularView());
        EXPECT_EQ(control.Zoom(), 1.0f);
        EXPECT_EQ(control.ZoomTarget(), 1.0f);
        EXPECT_NEAR(Fov(), kShipFov, 1e-6f);
        EXPECT_EQ(Near(), kNear);
    }
    // Toggling half way only applies the zoom again.
    control.StepZoomInput(true, 0.0f, kDt);
    control.ToggleZoom();
    EXPECT_TRUE(control.IsBinocularView());
    EXPECT_FLOAT_EQ(control.Zoom(), 0.925f);
}

// The zoom sets the field of view of the globals' ships' entry and keeps the other screens' shares
// (a hit shock) in it, whichever of them changes first.
TEST_F(CameraControlZoomTest, TheZoomSetsTheShipsFieldOfViewAndKeepsTheOtherScreensShares) {
    MGlobals::GetOrCreate()->fovRatios = {1.0f, 1.2f, 0.5f};
    const float ship = MGlobals::kBaseFieldOfView * 1.2f;
    cFovScale shock;
    control.StepZoomInput(true, 0.0f, kDt);
    EXPECT_FLOAT_EQ(Fov(), ship * 0.925f);
    shock.Apply(0.9f);
    EXPECT_FLOAT_EQ(Fov(), ship * 0.925f * 0.9f);
    Idle(1);
    EXPECT_FLOAT_EQ(Fov(), ship * 0.85f * 0.9f) << "the zoom keeps the shock's share";
    shock.Apply(1.0f);
    EXPECT_FLOAT_EQ(Fov(), ship * 0.85f);
    shock.Apply(0.8f);
    control.ResetZoom();
    EXPECT_FLOAT_EQ(Fov(), ship * 0.8f);
    shock.Apply(1.0f);
    EXPECT_FLOAT_EQ(Fov(), ship);
    EXPECT_FLOAT_EQ(GetCameraFov()->Shares(), 1.0f);
    // A missing entry gives the base field of view; a zoom of 0 changes nothing.
    GetCameraFov()->SetZoom(0.5f, 7);
    EXPECT_FLOAT_EQ(Fov(), MGlobals::kBaseFieldOfView * 0.5f);
    GetCameraFov()->SetZoom(0.0f, 1);
    EXPECT_FLOAT_EQ(Fov(), MGlobals::kBaseFieldOfView * 0.5f);
}

// Through the binoculars the focus follows where the view looks, with a blur that weakens with the
// zoom; putting them down or a reset switches it off.
TEST_F(CameraControlZoomTest, TheBinocularsFocusWhereTheViewLooksUntilTheyGoDown) {
    // 20 m above the sea, looking down with a forward axis of height -0.5: the sea 20 / sin(0.5)
    // away.
    cMatrix4 m;
    m.SetAxis(1, {0.0f, 0.8660254f, 0.5f});
    m.SetAxis(2, {0.0f, -0.5f, 0.8660254f});
    m.SetTranslation({0.0f, 20.0f, 0.0f});
    world.camera->SetLocalMatrix(m);
    const float sea = 20.0f / std::sin(0.5f);
    cFocusControl& focus = GetFocusState();
    focus.Jump(0.0f);
    control.Show();
    control.StepZoomInput(true, 0.0f, kDt);
    ASSERT_TRUE(control.IsBinocularView());
    EXPECT_TRUE(focus.IsEnabled());
    // Towards the sea at 5 a second on square roots (the exponent 0.5), the second stage after the
    // first.
    const float root = std::sqrt(sea);
    const float near1 = kDt * 5.0f * root;
    const float far1 = kDt * 5.0f * near1;
    EXPECT_NEAR(focus.Focus(), far1 * far1, 1e-4f);
    Idle(400);
    EXPECT_NEAR(focus.Focus(), sea, 0.05f);
    EXPECT_FLOAT_EQ(control.Zoom(), 0.25f);
    control.ResetZoom();
    EXPECT_FALSE(focus.IsEnabled());
    // Up again the first stage starts from 0.0001, the second from where it stood.
    control.StepZoomInput(true, 0.0f, kDt);
    const float near2 = 0.0001f + kDt * 5.0f * (root - 0.0001f);
    const float far2 = root + kDt * 5.0f * (near2 - root);
    EXPECT_NEAR(focus.Focus(), far2 * far2, 1e-3f);
    control.Hide();
    EXPECT_FALSE(focus.IsEnabled());
}

namespace {

// The view of a linked orbit camera, turned and brought back through the camera-control screen.
class CameraControlViewTest : public CameraControlZoomTest {
protected:
    void SetUp() override {
        CameraControlZoomTest::SetUp();
        camera.SetNode(&node);
        node.SetNearPlane(kNear);
        control.SetLinkedUnit(&camera);
    }
    void TearDown() override {
        control.SetLinkedUnit(nullptr);
        CameraControlZoomTest::TearDown();
    }

    cCamera node{cString("unit view")};
    MObjectCamera camera;
};

} // namespace

TEST_F(CameraControlViewTest, ThePointerTurnsTheViewByAtMostFiftyCountsOverAtMostHalfASecond) {
    const struct {
        const char* what;
        bool fullZoom;
        float startPitch, h, v, dt, speedMul;
        float yaw, pitch;
    } cases[] = {
        // -t zoom h s and 0.5 t zoom v s.
        {"one frame", false, 0.0f, 10.0f, 20.0f, 0.05f, 1.0f, -0.5f, 0.5f},
        {"200 counts turn as 50", false, 0.0f, 200.0f, -200.0f, 0.01f, 1.0f, -0.5f, -0.25f},
        {"-200 counts turn as -50", false, 0.0f, -200.0f, 0.0f, 0.01f, 1.0f, 0.5f, 0.0f},
        {"2 s turn as 0.5 s", false, 0.0f, 1.0f, 2.0f, 2.0f, 0.5f, -0.25f, 0.25f},
        {"the camera speed", false, 0.0f, 2.0f, 0.0f, 0.1f, 3.0f, -0.6f, 0.0f},
        {"four times magnified turns a quarter", true, 0.0f, -40.0f, -40.0f, 0.05f, 1.0f, 0.5f, -0.25f},
        {"the pitch stays below its highest", false, 0.2f, 0.0f, 6.0f, 0.5f, 1.0f, 0.0f, 1.5533f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        control.ResetZoom();
        if (c.fullZoom) {
            control.StepZoomInput(true, 0.0f, kDt);
            Idle(10);
            ASSERT_EQ(control.Zoom(), 0.25f);
        }
        camera.yaw = 0.0f;
        camera.pitch = c.startPitch;
        control.StepTurnView(c.h, c.v, false, c.dt, c.speedMul, nullptr);
        EXPECT_NEAR(camera.yaw, c.yaw, 1e-5f);
        EXPECT_NEAR(camera.pitch, c.pitch, 1e-5f);
        EXPECT_FALSE(control.IsRecentring());
    }
}

TEST_F(CameraControlViewTest, AMouseTurnsTheViewByTheFramesMovementAndStopsWithIt) {
    // A real mouse over the scripted input layer: its motion sums grow with every movement, and
    // only the frame's own movement turns the view (-t h s and 0.5 t v s, no zoom, s the
    // globals' camera speed 2).
    cInputDriver driver;
    cDirectInputSystem::Init();
    std::unique_ptr<MGlobals> own;
    if (!MGlobals::Instance()) own = std::make_unique<MGlobals>();
    MGlobals::Instance()->unitCameraSpeedMul = 2.0f;
    const struct {
        int32_t h, v;
        float yaw, pitch;
    } frames[] = {
        {10, 0, -1.0f, 0.0f},
        {0, 0, -1.0f, 0.0f}, // at rest the view stays
        {0, -4, -1.0f, -0.2f},
        {0, 0, -1.0f, -0.2f},
        {-5, 0, -0.5f, -0.2f},
    };
    camera.yaw = camera.pitch = 0.0f;
    for (const auto& f : frames) {
        driver.State().mouse.x = f.h;
        driver.State().mouse.y = f.v;
        cInputDeviceManager::Instance()->Update(kDt);
        control.TurnView(kDt);
        EXPECT_NEAR(camera.yaw, f.yaw, 1e-5f) << f.h << " " << f.v;
        EXPECT_NEAR(camera.pitch, f.pitch, 1e-5f) << f.h << " " << f.v;
    }
    // The devices go before the input layer under them.
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cInputDeviceManager::Instance();
    own.reset();
}

// Moving the mouse up (a negative vertical count) looks down, as the view's pitch formula has it;
// the key setup's mouse invert toggle on the camera pitch action makes it look up instead, and
// leaves the horizontal turn alone. The mouse sensitivity of each look action scales its axis, with
// the action's base value for the mouse (the yaw action's 0.5 here).
TEST_F(CameraControlViewTest, TheMouseInvertToggleAndSensitivityOfTheKeySetupShapeTheLook) {
    auto files = std::make_unique<cScriptFolder>();
    files->Write("scripts/datatables/keyboardsetup.lua", R"(
KeyboardSetup = {
    { Name = "Ship", Inputs = { { "Fire", { 193 } } },
      Sensitivities = { { "Invert mouse", 3, { 156 } }, { "Invert pad", 4, { 156, 157 } }, { "Mouse", 1, { 156 } } },
      BaseSensitivities = { [157] = { [1] = 0.5, [2] = 4 } }, AxisPairs = {} },
}
)");
    cInputDriver driver;
    cDirectInputSystem::Init();
    std::unique_ptr<MGlobals> own;
    if (!MGlobals::Instance()) own = std::make_unique<MGlobals>();
    MGlobals::Instance()->unitCameraSpeedMul = 1.0f;
    cControlSetup* controls = GetControlSetup();
    const cString ship("Ship");
    // Each frame moves the pointer 4 counts up and 2 to the right: 0.5 x 0.05 x 4 = 0.1 in pitch,
    // 0.05 x 2 x 0.5 (the yaw action's mouse base) = 0.05 in yaw.
    const auto turn = [&] {
        camera.yaw = camera.pitch = 0.0f;
        driver.State().mouse.x = 2;
        driver.State().mouse.y = -4;
        cInputDeviceManager::Instance()->Update(kDt);
        control.TurnView(kDt);
    };
    const struct {
        const char* what;
        float mouse, pad, sensitivity;
        float pitch;
    } cases[] = {
        {"normal", 1.0f, 1.0f, 1.0f, -0.1f},
        {"mouse inverted", -1.0f, 1.0f, 1.0f, 0.1f},
        {"only the pad's toggle", 1.0f, -1.0f, 1.0f, -0.1f},
        {"a sensitivity below zero is no toggle", 1.0f, 1.0f, -1.0f, -0.1f},
        {"half the mouse sensitivity", 1.0f, 1.0f, 0.5f, -0.05f},
        {"half the sensitivity, inverted", -1.0f, 1.0f, 0.5f, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controls->SetSensitivity(ship, cString("Invert mouse"), c.mouse);
        controls->SetSensitivity(ship, cString("Invert pad"), c.pad);
        controls->SetSensitivity(ship, cString("Mouse"), c.sensitivity);
        turn();
        EXPECT_NEAR(camera.pitch, c.pitch, 1e-5f);
        EXPECT_NEAR(camera.yaw, -0.05f, 1e-5f);
    }
    {
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cInputDeviceManager::Instance();
    }
    DestroyControlSetup();
    own.reset();
}

TEST_F(CameraControlViewTest, RecentringStartsWithItsActionTurnsAtPiASecondAndStopsOnArrivalOrAPointerMove) {
    camera.yaw = 0.3f;
    camera.pitch = 0.2f;
    control.StepTurnView(0.0f, 0.0f, false, kDt, 1.0f, nullptr);
    EXPECT_FALSE(control.IsRecentring());
    EXPECT_EQ(camera.yaw, 0.3f);
    // Back to yaw 0 and 10 degrees down: the pitch has the longer way (0.37453294), so it turns
    // by 0.05 pi and the yaw by 0.3 / 0.37453294 of that.
    control.StepTurnView(0.0f, 0.0f, true, kDt, 1.0f, nullptr);
    EXPECT_TRUE(control.IsRecentring());
    EXPECT_NEAR(camera.pitch, 0.2f - 0.15707963f, 1e-5f);
    EXPECT_NEAR(camera.yaw, 0.3f - 0.12582186f, 1e-5f);
    // Two more frames bring the view to rest.
    control.StepTurnView(0.0f, 0.0f, false, kDt, 1.0f, nullptr);
    EXPECT_TRUE(control.IsRecentring());
    control.StepTurnView(0.0f, 0.0f, false, kDt, 1.0f, nullptr);
    EXPECT_FALSE(control.IsRecentring()) << "arrived";
    EXPECT_FLOAT_EQ(camera.yaw, 0.0f);
    EXPECT_FLOAT_EQ(camera.pitch, -0.17453294f);

    // A torpedo boat's view rests level; a movement of 0.5 does not end the recentring, one of
    // 0.6 does at once.
    MShip boat(14, true, 0);
    camera.yaw = 0.5f;
    camera.pitch = 0.4f;
    control.StepTurnView(0.5f, 0.0f, true, kDt, 1.0f, &boat);
    EXPECT_TRUE(control.IsRecentring());
    EXPECT_NEAR(camera.yaw, 0.5f - 0.025f - 0.15707963f, 1e-5f);
    EXPECT_NEAR(camera.pitch, 0.4f - 0.15707963f * 0.4f / 0.475f, 1e-5f);
    const float yaw = camera.yaw;
    const float pitch = camera.pitch;
    control.StepTurnView(-0.6f, 0.0f, false, kDt, 1.0f, &boat);
    EXPECT_FALSE(control.IsRecentring());
    EXPECT_NEAR(camera.yaw, yaw + 0.03f, 1e-6f) << "only the pointer turns it";
    EXPECT_EQ(camera.pitch, pitch);
}

TEST_F(CameraControlViewTest, TheZoomMarksTheViewedCameraAndMovesItsNearDistance) {
    control.ToggleZoom();
    EXPECT_TRUE(control.IsBinocularView());
    EXPECT_TRUE(camera.zoomOn);
    EXPECT_EQ(node.GetNearPlane(), 1.5f) << "the viewed unit's camera";
    EXPECT_EQ(Near(), kNear) << "not the game's";
    camera.pitch = 1.7f;
    control.ApplyZoom();
    EXPECT_FLOAT_EQ(camera.pitch, 1.5533f) << "the pitch limited again";
    control.ToggleZoom();
    EXPECT_FALSE(camera.zoomOn);
    EXPECT_EQ(node.GetNearPlane(), kNear);
}

TEST_F(CameraControlViewTest, StoredAnglesGoToTheNextLinkedUnitOnlyAndADeletedUnitIsDropped) {
    MObjectCamera next;
    next.yaw = 1.0f;
    next.pitch = 0.1f;
    control.RestoreAnglesOnNextUnit(-0.4f, -0.2f);
    control.SetLinkedUnit(&next);
    EXPECT_EQ(control.GetLinkedUnit(), &next);
    EXPECT_EQ(next.yaw, -0.4f);
    EXPECT_EQ(next.pitch, -0.2f);
    control.SetLinkedUnit(&camera);
    EXPECT_EQ(camera.yaw, 0.0f) << "given back once";

    auto* doomed = new MObjectCamera();
    control.SetLinkedUnit(doomed);
    GetLinkRegistry()->NotifyDeleted(doomed);
    delete doomed;
    EXPECT_EQ(control.GetLinkedUnit(), nullptr);
    control.Step(kDt);
}

TEST_F(CameraControlViewTest, TwoScreensSteppingInOneFrameReadItsPressAndPointerOnce) {
    // The bridge and the orbit view both step the control in one frame; at a few frames a second a
    // held press spans whole frames.
    cInputActionMap* input = GetInputManager();
    ASSERT_TRUE(input->DefineAction(GICameraControl::kViewAction, {-1}, false));
    control.Show();
    const auto frame = [&](bool press) {
        input->Update(kDt);
        if (press) input->InjectActionPress(GICameraControl::kViewAction, 1.0f, cString());
        control.Step(kDt);
        control.Step(kDt);
        control.Update(kDt);
    };
    frame(true);
    EXPECT_TRUE(control.IsBinocularView());
    EXPECT_FLOAT_EQ(control.ZoomTarget(), 0.25f) << "a second read would send the zoom back";
    EXPECT_FLOAT_EQ(control.Zoom(), 0.925f) << "one frame of travel, not two";
    for (int i = 0; i < 12; ++i)
        frame(false);
    EXPECT_FLOAT_EQ(control.Zoom(), 0.25f);
    frame(true);
    EXPECT_FALSE(control.IsBinocularView()) << "down, and not up again in the same frame";
    frame(false);
    EXPECT_FALSE(control.IsBinocularView());
    // Without a second screen the control's own pass reads the press.
    input->Update(kDt);
    input->InjectActionPress(GICameraControl::kViewAction, 1.0f, cString());
    control.Update(kDt);
    EXPECT_TRUE(control.IsBinocularView());
    for (int i = 0; i < 12; ++i) {
        input->Update(kDt);
        control.Update(kDt);
    }
    // The pass before a unit screen's step: the step does not read the press again.
    input->Update(kDt);
    input->InjectActionPress(GICameraControl::kViewAction, 1.0f, cString());
    control.Update(kDt);
    control.Step(kDt);
    EXPECT_FALSE(control.IsBinocularView());
    control.Hide();
}

TEST(CameraControlHelpersTest, RemapLinearAndTheActiveTest) {
    const struct {
        float a, b, c, d, e, expected;
    } cases[] = {
        {0.0f, 10.0f, 1.0f, 20.0f, 0.25f, 12.5f},
        {2.0f, 1.0f, 4.0f, -1.0f, 3.0f, 0.0f},
        {0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 2.0f},
        {1.0f, 5.0f, 3.0f, 5.0f, 9.0f, 5.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RemapLinear(c.a, c.b, c.c, c.d, c.e), c.expected);

    EXPECT_FALSE(IsInputActionActive(nullptr, 259));
    cInputActionMap input;
    ASSERT_TRUE(input.DefineAction(259, {-1}, false));
    EXPECT_FALSE(IsInputActionActive(&input, 259));
    input.ForceActionValue(259, 1.0f);
    EXPECT_TRUE(IsInputActionActive(&input, 259));
    input.ForceActionValue(259, 0.0f);
    EXPECT_FALSE(IsInputActionActive(&input, 259)) << "held at 0";
    EXPECT_FALSE(IsInputActionActive(&input, 5000));
}
