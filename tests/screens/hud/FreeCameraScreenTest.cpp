// The free camera as the player flies it: the axes of a frame turn and pitch the view first, then
// move it across, along the new view and straight up; the pitch stops short of straight up and
// down; the screen reads the sticks, keys and pointer only while it is shown.
#include "screens/hud/FreeCamera.h"

#include "core/SingletonRegistry.h"
#include "core/math/MathHelpers.h"
#include "media/InputActionMap.h"
#include "screens/views/InGameView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// At heading h and pitch p the view runs along (cos p sin h, -sin p, cos p cos h) and the right
// axis along (cos h, 0, -sin h).
void ExpectPosition(const FreeCamera& camera, float x, float y, float z) {
    const cVector3 at = camera.Frame().Translation();
    EXPECT_NEAR(at.x, x, 1e-3f);
    EXPECT_NEAR(at.y, y, 1e-3f);
    EXPECT_NEAR(at.z, z, 1e-3f);
}

} // namespace

TEST(FreeCameraTest, AFrameTurnsAndPitchesFirstThenMovesAlongTheNewAxes) {
    FreeCamera camera;
    cMatrix4 start;
    start.SetTranslation({100.0f, 20.0f, -50.0f});
    camera.Place(start);
    // Half a second at full speed: 30 m forward along +z, 30 m to the right along +x, 30 m up.
    camera.Fly({.across = 1.0f, .forward = 1.0f, .rise = 1.0f}, 0.5f);
    ExpectPosition(camera, 130.0f, 50.0f, -20.0f);
    // A right turn of 0.75 rad (1.5 rad/s for half a second) before the move: forward then runs
    // along (sin 0.75, 0, cos 0.75); going back moves against it.
    camera.Fly({.forward = -1.0f, .turn = 1.0f}, 0.5f);
    EXPECT_NEAR(camera.Heading(), 0.75f, 1e-5f);
    ExpectPosition(camera, 130.0f - 30.0f * std::sin(0.75f), 50.0f, -20.0f - 30.0f * std::cos(0.75f));
    // Fast: five times the speed; across at heading 0.75 runs along (cos 0.75, 0, -sin 0.75).
    const cVector3 before = camera.Frame().Translation();
    camera.Fly({.across = -1.0f, .fast = true}, 0.1f);
    ExpectPosition(camera, before.x - 30.0f * std::cos(0.75f), before.y, before.z + 30.0f * std::sin(0.75f));
    // Pitching down 0.3 rad at once then moving forward sinks the camera by sin 0.3 of the step.
    camera.Fly({.forward = 1.0f, .pitchBy = 0.3f}, 0.5f);
    EXPECT_NEAR(camera.Pitch(), 0.3f, 1e-5f);
    EXPECT_NEAR(camera.Frame().Translation().y, before.y - 30.0f * std::sin(0.3f), 1e-3f);
    EXPECT_NEAR(camera.Heading(), 0.75f, 1e-5f) << "the pitch leaves the heading";
}

TEST(FreeCameraTest, ThePitchStopsShortOfStraightUpAndDownAndNoTimeNoFlight) {
    FreeCamera camera;
    camera.Fly({.pitch = 1.0f}, 2.0f);
    EXPECT_NEAR(camera.Pitch(), FreeCamera::kPitchLimit, 1e-5f);
    EXPECT_NEAR(camera.Frame().Axis(2).y, -std::sin(FreeCamera::kPitchLimit), 1e-5f) << "positive looks down";
    camera.Fly({.pitchBy = -10.0f}, 0.1f);
    EXPECT_NEAR(camera.Pitch(), -FreeCamera::kPitchLimit, 1e-5f);
    // A placed frame's roll goes with the first flight; the up axis keeps its side of the sky.
    cMatrix4 rolled;
    MatrixFromEulerAngles(rolled, 0.2f, -1.0f, 0.5f);
    camera.Place(rolled);
    const cMatrix4 placed = camera.Frame();
    camera.Fly({.forward = 1.0f}, 0.0f);
    EXPECT_EQ(camera.Frame().Translation().z, placed.Translation().z) << "no time, no flight";
    camera.Fly({}, 0.1f);
    EXPECT_NEAR(camera.Heading(), -1.0f, 1e-5f);
    EXPECT_NEAR(camera.Pitch(), 0.2f, 1e-5f);
    EXPECT_NEAR(camera.Frame().Axis(0).y, 0.0f, 1e-6f) << "no roll";
    EXPECT_GT(camera.Frame().Axis(1).y, 0.9f);
}

TEST(FreeCameraTest, TheScreensAxesTakeTheLargerOfTwoBindingsAndTheLookKeysLiftTheView) {
    const struct {
        GIFreeCamera::sAxes axes;
        float across, forward, rise, turn, pitch, turnBy, pitchBy;
    } cases[] = {
        // The left stick and the arrows both bound: the larger counts, its sign kept.
        {{.moveAcross = 0.4f, .moveForward = -0.2f, .arrowsForward = 1.0f, .arrowsAcross = -0.6f},
         -0.6f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {{.moveAcross = 0.9f, .moveForward = -0.8f, .arrowsForward = 0.5f}, 0.9f, -0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        // Look up (I) is a negative pitch; the pointer turns by 0.3 rad per unit at once.
        {{.rise = -1.0f, .lookAcross = 0.5f, .lookUp = 1.0f, .pointerDown = 0.5f, .pointerAcross = -2.0f},
         0.0f, 0.0f, -1.0f, 0.5f, -1.0f, -0.6f, 0.15f},
        // Sticks beyond full deflection are held at it.
        {{.moveForward = 3.0f, .rise = 2.0f, .lookAcross = -4.0f}, 0.0f, 1.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const FreeCamera::sFlight f = GIFreeCamera::FlightFrom(c.axes);
        EXPECT_FLOAT_EQ(f.across, c.across);
        EXPECT_FLOAT_EQ(f.forward, c.forward);
        EXPECT_FLOAT_EQ(f.rise, c.rise);
        EXPECT_FLOAT_EQ(f.turn, c.turn);
        EXPECT_FLOAT_EQ(f.pitch, c.pitch);
        EXPECT_FLOAT_EQ(f.turnBy, c.turnBy);
        EXPECT_FLOAT_EQ(f.pitchBy, c.pitchBy);
    }
}

TEST(FreeCameraTest, TheShownScreenFliesTheViewsCameraByTheInputAndAHiddenOneDoesNot) {
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->freeCameraController = std::make_unique<FreeCamera>();
    cInputActionMap* input = GetInputManager();
    for (const int32_t action : {GIFreeCamera::kMoveForward, GIFreeCamera::kPointerAcross})
        ASSERT_TRUE(input->DefineAction(action, {-1}, false));
    input->Update(0.1f);
    input->ForceActionValue(GIFreeCamera::kMoveForward, 1.0f);
    input->ForceActionValue(GIFreeCamera::kPointerAcross, 1.0f);
    GIFreeCamera screen;
    screen.Update(0.1f);
    ExpectPosition(*g_InGameView->freeCameraController, 0.0f, 0.0f, 0.0f);
    screen.Show();
    screen.Update(0.1f);
    // Turned 0.3 rad by the pointer, then 6 m along the new view.
    ExpectPosition(*g_InGameView->freeCameraController, 6.0f * std::sin(0.3f), 0.0f, 6.0f * std::cos(0.3f));
    screen.Hide();
    g_InGameView.reset();
    DestroySingletons();
}
