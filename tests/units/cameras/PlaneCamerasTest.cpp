// The plane pilot and cockpit cameras on a fixture plane: the 0.01 s slices, the drift of a lost
// plane's camera, the floor over water, the cockpit's head-offset limit and smoothing divisors.
#include "app/Game.h"
#include "core/SingletonRegistry.h"
#include "core/math/Scalar.h"
#include "environment/WaterEnvironment.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "support/PointDistance.h"
#include "support/TranslationMatrix.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/cameras/CockpitCamera.h"
#include "units/cameras/PlaneCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class PlaneCamerasTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(PlaneCamerasTest, StepCutsTheFrameIntoSlicesOfAHundredth) {
    struct sCase {
        float dt;
        std::vector<float> slices;
    } cases[] = {{0.025f, {0.01f, 0.01f, 0.005f}}, {0.02f, {0.01f, 0.01f, 0.0f}}, {0.0f, {0.0f}}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.dt);
        const std::vector<float> slices = MPlaneCamera::Slices(c.dt);
        ASSERT_EQ(slices.size(), c.slices.size());
        for (size_t i = 0; i < slices.size(); ++i)
            EXPECT_NEAR(slices[i], c.slices[i], 1e-6f);
    }
}

TEST_F(PlaneCamerasTest, ALostPlanesCameraKeepsItsDistanceAndClimbs) {
    struct sCase {
        const char* name;
        bool dead;
        bool removed;
    } cases[] = {{"shot down", true, false}, {"removed", false, true}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        MPlane plane;
        plane.SetLocalMatrix(At(0.0f, 10.0f, 0.0f));
        MPlaneCamera camera;
        camera.SetFollowedPlane(&plane);
        camera.lastPlanePosition = {0.0f, 10.0f, 0.0f};
        cMatrix4 start = At(0.0f, 10.0f, -5.0f);
        camera.SetCameraMatrix(start);
        plane.deadMeat = c.dead;
        plane.removalPending = c.removed;
        // One slice of length 0 pushes a camera 5 units away back to 20.
        camera.Step(0.0f);
        EXPECT_NEAR(Distance(camera.CameraMatrix().Translation(), camera.lastPlanePosition), 20.0f, 1e-4f);
        EXPECT_FLOAT_EQ(camera.CameraMatrix().m[3][1], 10.0f);
        // Then it climbs toward 45.
        camera.Step(1.0f);
        const float height = camera.CameraMatrix().m[3][1];
        EXPECT_GT(height, 20.0f);
        EXPECT_LT(height, 45.0f);
        EXPECT_EQ(camera.lookYawInput, 0.0f);
    }
}

TEST_F(PlaneCamerasTest, TheCameraStaysTwoUnitsAboveTheWater) {
    GGame game("");
    game.world.waterEnvironment.Attach(new cWaterEnvironment());
    // The sea at rest, before the ocean's first frame: height 0 everywhere.
    struct sCase {
        float height, expected;
    } cases[] = {{1.0f, 2.0f}, {-20.0f, 2.0f}, {6.0f, 6.0f}, {12.0f, 12.0f}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.height);
        MPlaneCamera camera;
        // No plane: the camera drifts, far from where the plane was, in a slice of length 0.
        camera.lastPlanePosition = {0.0f, c.height, 5000.0f};
        camera.SetCameraMatrix(At(0.0f, c.height, 0.0f));
        camera.UpdateFrame(0.0f);
        EXPECT_FLOAT_EQ(camera.CameraMatrix().m[3][1], c.expected);
    }
}

TEST_F(PlaneCamerasTest, CockpitHeadOffsetAndSmoothing) {
    // "CockpitSmooth" below 0.1 gives divisors of 0.1.
    struct sSmooth {
        float smooth, divisor;
    } smoothCases[] = {{0.0f, 0.1f}, {0.05f, 0.1f}, {0.5f, 0.5f}};
    for (const sSmooth& c : smoothCases) {
        GetPlaneGlobals()->planeCamera.cockpitSmooth = c.smooth;
        MCockpitCamera camera;
        camera.Activate();
        for (const MCockpitCamera::sHeadAngle& angle : camera.headAngles)
            EXPECT_FLOAT_EQ(angle.divisor, c.divisor);
        EXPECT_FLOAT_EQ(camera.shakes[0].fadeTime, 0.1f + 0.2f);
    }

    // A head offset of exactly "CockpitMaxHeadMoveDist" (0.08) is scaled by 1 / 0.8154; a small
    // one barely changes.
    struct sHead {
        float offset, expected;
    } headCases[] = {{0.08f, 0.08f / (0.7f + 0.5f * 0.3f / 1.3f)}, {0.0f, 0.0f}};
    for (const sHead& c : headCases) {
        cRefPtr<c3dNode> model;
        model.Attach(new c3dNode(cString("cockpit")));
        MCockpitCamera camera;
        for (cRandomShake& shake : camera.shakes)
            shake.timeInSegment = 1.0f;
        camera.shakes[1].currentOffset = {c.offset, 0.0f, 0.0f};
        camera.SetCockpit(model.Get(), {0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.0f});
        EXPECT_NEAR(camera.headOffset.x, c.expected, 1e-6f);
        cMatrix4 view;
        camera.GetViewMatrix(view);
        EXPECT_NEAR(view.m[3][0], c.expected, 1e-6f);
        EXPECT_FLOAT_EQ(view.m[3][1], 2.0f);
        cMatrix4 local;
        camera.GetCameraMatrix(local);
        EXPECT_FLOAT_EQ(local.m[3][1], 1.0f);
    }
}

namespace {

// A followed entity that is not a plane: no offsets are smoothed, so the second stage stays as set.
class cMovingEntity : public SEntity {
public:
    void GetVelocity(cVector3& out) override { out = {3.0f, -1.0f, 40.0f}; }
};

} // namespace

TEST_F(PlaneCamerasTest, TheChaseCameraRidesOffTheRolledPlaneAndTakesItsVelocity) {
    cMovingEntity plane;
    plane.SetLocalMatrix(At(10.0f, 20.0f, 30.0f));
    MPlaneCamera camera;
    camera.SetFollowedPlane(&plane);
    camera.second.side = 2.0f;
    camera.second.vertical = 3.0f;
    camera.second.back = 4.0f;
    camera.second.roll = 0.5f;
    camera.Step(0.0f);
    // Right and up are the plane's, back is along the camera's own (unrolled) forward:
    // (10 + 2, 20 + 3, 30 - 4).
    const cMatrix4& m = camera.CameraMatrix();
    EXPECT_NEAR(m.m[3][0], 12.0f, 1e-5f);
    EXPECT_NEAR(m.m[3][1], 23.0f, 1e-5f);
    EXPECT_NEAR(m.m[3][2], 26.0f, 1e-5f);
    // Turned about Z by minus the roll: right (cos 0.5, -sin 0.5, 0).
    EXPECT_NEAR(m.m[0][0], std::cos(0.5f), 1e-5f);
    EXPECT_NEAR(m.m[0][1], -std::sin(0.5f), 1e-5f);

    // With a node, the camera hands it the plane's velocity, not the one of its own jump.
    cRefPtr<cCamera> node;
    node.Attach(new cCamera(cString("PlaneCamera")));
    camera.SetNode(node.Get());
    camera.UpdateFrame(0.02f);
    cVector3 velocity;
    camera.GetVelocity(velocity);
    EXPECT_FLOAT_EQ(velocity.x, 3.0f);
    EXPECT_FLOAT_EQ(velocity.y, -1.0f);
    EXPECT_FLOAT_EQ(velocity.z, 40.0f);
}

TEST_F(PlaneCamerasTest, OffsetsFollowTheFlightInTwoStagesAndLookTheShortWayRound) {
    sPlaneCameraTuning& t = GetPlaneGlobals()->planeCamera;
    t.zRotMul = 2.0f, t.zRotSmoothRate = 10.0f;
    t.xDistMul = 3.0f, t.yDistRollMul = 4.0f, t.xDistSmoothRate = 20.0f;
    t.yDistMul = 5.0f, t.yDistSmoothRate = 30.0f;
    t.zDistMul = 6.0f, t.zDistSmoothRate = 40.0f;
    t.lookAroundSmoothRate = 50.0f;
    MPlane plane;
    plane.cameraFlightValues = {0.5f, 2.0f, 1.0f};
    plane.cameraBackValue = 0.25f;
    MPlaneCamera camera;
    camera.SetFollowedPlane(&plane);
    camera.extraVertical = 1.0f;
    camera.first.lookYaw = 2.9f;
    camera.second.lookYaw = -3.0f;
    camera.lookYawInput = 3.1f;
    camera.lookPitchInput = 0.2f;
    camera.SmoothOffsets(0.01f);
    // The mirror: the target 3.1 is taken as 3.1 - 2 pi, turning on past -pi.
    MPlaneCamera mirror;
    mirror.SetFollowedPlane(&plane);
    mirror.first.lookYaw = -2.9f;
    mirror.lookYawInput = -3.1f;
    mirror.SmoothOffsets(0.01f);
    struct sCase {
        const char* name;
        float value, expected;
    } cases[] = {
        // Targets -2 x 0.5, 3 x 1 + 4 x 0.5, 5 x 2 + 1, 6 x 0.25 at 0.1, 0.2, 0.3, 0.4 a slice.
        {"first roll", camera.first.roll, -0.1f},
        {"first side", camera.first.side, 1.0f},
        {"first vertical", camera.first.vertical, 3.3f},
        {"first back", camera.first.back, 0.6f},
        // The second stage follows the first's new value at the same rate.
        {"second roll", camera.second.roll, -0.01f},
        {"second side", camera.second.side, 0.2f},
        {"second vertical", camera.second.vertical, 0.99f},
        {"second back", camera.second.back, 0.24f},
        // The target -3.1 is taken as 2 pi - 3.1, so the head turns on past pi, not back.
        {"first look yaw", camera.first.lookYaw, 2.9f + (kTwoPi - 3.1f - 2.9f) * 0.5f},
        // From -3.0 the short way to 3.0416 is down through -pi.
        {"second look yaw", camera.second.lookYaw, -3.0f + (3.0415927f + 3.0f - kTwoPi) * 0.5f},
        {"mirrored first look yaw", mirror.first.lookYaw, -2.9f + (3.1f - kTwoPi + 2.9f) * 0.5f},
        {"first look pitch", camera.first.lookPitch, -0.1f},
        {"second look pitch", camera.second.lookPitch, -0.05f},
        // The run view is off: the extra vertical goes.
        {"extra vertical", camera.extraVertical, 0.0f},
    };
    for (const sCase& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.name;
}

TEST_F(PlaneCamerasTest, TheRunViewDropsTheCameraForBombsAndTorpedoes) {
    sBombCameraTuning& run = GetPlaneGlobals()->bombCamera;
    run.bombSubDistLimit = 30.0f, run.bombSubDistMul = 0.5f, run.bombSubDistMin = 10.0f;
    run.torpedoSubDist = 7.0f, run.torpedoSubAngle = 0.4f;
    struct sCase {
        int32_t manoeuvre;
        float pitchInput, extraVertical, runPitch;
    } cases[] = {
        // 0.2 rad is 11.459 degrees: -min(10, (30 - 11.459) x 0.5); the run pitch follows -0.2 at 3 h.
        {0, 0.2f, -9.270422f, -0.006f},
        // Past the limit the bomb drop stays as it was (0).
        {0, 0.6f, 0.0f, -0.018f},
        // The torpedo run: "TorpedoSubDist", and the run pitch follows "TorpedoSubAngle".
        {10, 0.2f, 7.0f, 0.012f},
        // Code 18 keeps the camera level with the plane.
        {18, 0.2f, 0.0f, -0.006f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.manoeuvre);
        MPlane plane;
        plane.manoeuvreCode = c.manoeuvre;
        MPlaneCamera camera;
        camera.SetFollowedPlane(&plane);
        camera.runView = true;
        camera.lookYawInput = 0.5f;
        camera.lookPitchInput = c.pitchInput;
        camera.first.lookYaw = 1.0f;
        camera.SmoothOffsets(0.01f);
        EXPECT_NEAR(camera.extraVertical, c.extraVertical, 1e-4f);
        EXPECT_NEAR(camera.first.runPitch, c.runPitch, 1e-6f);
        EXPECT_NEAR(camera.first.runYaw, -0.015f, 1e-6f);
        EXPECT_NEAR(camera.first.lookYaw, 0.97f, 1e-6f);
    }
}
