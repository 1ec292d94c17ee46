// The plane pilot and cockpit cameras on a fixture plane: the 0.01 s slices, the drift of a lost
// plane's camera, the floor over water, the cockpit's head-offset limit and smoothing divisors.
#include "app/Game.h"
#include "core/SingletonRegistry.h"
#include "environment/WaterEnvironment.h"
#include "scene/3dNode.h"
#include "support/PointDistance.h"
#include "support/TranslationMatrix.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/cameras/CockpitCamera.h"
#include "units/cameras/PlaneCamera.h"

#include <gtest/gtest.h>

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
