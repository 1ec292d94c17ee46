// The binoculars of the camera-control screen: the view key puts them up and zooms in to four
// times over half a second, the field of view follows the zoom and the near distance is 1.5 while
// they are up; at a resting zoom the key puts them down, on the way it turns the zoom back; the
// zoom axis moves the zoom and puts them down at zoom 1; a reset puts them down from any zoom.
#include "screens/hud/CameraControl.h"

#include "core/SingletonRegistry.h"
#include "scene/Camera.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFov = 0.7f;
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
    EXPECT_FLOAT_EQ(Fov(), kFov * 0.925f);
    EXPECT_FLOAT_EQ(Near(), 1.5f);
    Idle(8);
    EXPECT_NEAR(control.Zoom(), 0.325f, 1e-5f);
    Idle(1);
    EXPECT_FLOAT_EQ(control.Zoom(), 0.25f);
    EXPECT_NEAR(Fov(), kFov * 0.25f, 1e-6f);
    Idle(3);
    EXPECT_FLOAT_EQ(control.Zoom(), 0.25f) << "it rests at four times";
    EXPECT_FALSE(control.ZoomJustOn());

    control.StepZoomInput(true, 0.0f, kDt);
    EXPECT_FALSE(control.IsBinocularView());
    EXPECT_TRUE(control.ZoomJustOff());
    EXPECT_EQ(control.Zoom(), 1.0f);
    EXPECT_EQ(control.ZoomTarget(), 1.0f);
    EXPECT_NEAR(Fov(), kFov, 1e-6f);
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
    EXPECT_NEAR(Fov(), kFov, 1e-6f);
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
    EXPECT_NEAR(Fov(), kFov * 0.955f, 1e-6f);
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
        EXPECT_NEAR(Fov(), kFov, 1e-6f);
        EXPECT_EQ(Near(), kNear);
    }
    // Toggling half way only applies the zoom again.
    control.StepZoomInput(true, 0.0f, kDt);
    control.ToggleZoom();
    EXPECT_TRUE(control.IsBinocularView());
    EXPECT_FLOAT_EQ(control.Zoom(), 0.925f);
}
