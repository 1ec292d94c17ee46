// The orbit cameras on fixture ships and submarines: the straight-line turn, the submarine's
// modes with their hysteresis, blend, periscope and underwater limits, and the captain camera's
// immediate placement.
#include "camera/MovieCameraNew.h"
#include "core/SingletonRegistry.h"
#include "core/math/Scalar.h"
#include "support/FileHelpers.h"
#include "support/TranslationMatrix.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/cameras/MovieUnitCameras.h"
#include "units/cameras/ShipCamera.h"
#include "units/cameras/SubmarineCamera.h"
#include "units/classes/ShipClass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDegree = kPi / 180.0f;

class OrbitCamerasTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(OrbitCamerasTest, TurnTowardsMovesBothAnglesAlongAStraightLine) {
    // Steps below 0.001 leave the angles alone.
    MObjectCamera still;
    still.TurnTowards(1.0f, 0.0005f, 1.0f, 0.0009f);
    EXPECT_EQ(still.yaw, 0.0f);
    EXPECT_EQ(still.pitch, 0.0f);

    // 90 degrees of yaw and 10 of pitch with equal steps: the pitch step is a ninth of the yaw
    // step, and both arrive in the same call.
    MObjectCamera camera;
    const float yawTarget = 90.0f * kDegree;
    const float pitchTarget = 10.0f * kDegree;
    camera.TurnTowards(yawTarget, 0.05f, pitchTarget, 0.05f);
    EXPECT_NEAR(camera.yaw, 0.05f, 1e-6f);
    EXPECT_NEAR(camera.pitch, 0.05f / 9.0f, 1e-6f);
    int yawArrived = 0, pitchArrived = 0;
    for (int call = 2; call <= 100 && !(yawArrived && pitchArrived); ++call) {
        camera.TurnTowards(yawTarget, 0.05f, pitchTarget, 0.05f);
        if (!yawArrived && camera.yaw == yawTarget) yawArrived = call;
        if (!pitchArrived && camera.pitch == pitchTarget) pitchArrived = call;
        if (!yawArrived) {
            EXPECT_NEAR(camera.pitch * 9.0f, camera.yaw, 1e-4f);
        }
    }
    EXPECT_EQ(yawArrived, 32);
    EXPECT_EQ(pitchArrived, yawArrived);

    // At the target with one step 0: nothing moves (no 0 / 0).
    struct sCase {
        float yawStep, pitchStep;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    for (const sCase& c : cases) {
        MObjectCamera there;
        there.yaw = 0.25f;
        there.pitch = -0.5f;
        there.TurnTowards(0.25f, c.yawStep, -0.5f, c.pitchStep);
        EXPECT_EQ(there.yaw, 0.25f);
        EXPECT_EQ(there.pitch, -0.5f);
    }
}

TEST_F(OrbitCamerasTest, SubmarineModesSwitchWithHysteresisAndBlend) {
    MShip submarine;
    // The reference height is max(-20 + 2, -8) = -8.
    submarine.referenceDepth = -20.0f;
    submarine.SetLocalMatrix(At(0.0f, 0.0f, 0.0f));
    MSubmarineCamera camera;
    camera.SetFollowedUnit(&submarine, nullptr, {});
    ASSERT_EQ(camera.mode, MSubmarineCamera::kModeAbove);
    struct sStep {
        float height;
        int32_t mode;
    } steps[] = {{-8.4f, 0}, {-8.6f, 1}, {-7.6f, 1}, {-8.0f, 1}, {-7.4f, 0}, {-8.0f, 0}};
    for (const sStep& s : steps) {
        SCOPED_TRACE(s.height);
        submarine.SetLocalMatrix(At(0.0f, s.height, 0.0f));
        camera.UpdateFrame(0.02f);
        EXPECT_EQ(camera.mode, s.mode);
    }

    // Between r + 0.5 and r + 2.5 the placements blend: at -6, w = 0.75 of the above-water
    // placement (10 above the boat) and 0.25 of the underwater one (at most -3).
    submarine.SetLocalMatrix(At(0.0f, -6.0f, 0.0f));
    camera.UpdateFrame(0.02f);
    EXPECT_EQ(camera.mode, MSubmarineCamera::kModeAbove);
    EXPECT_NEAR(camera.CameraMatrix().m[3][1], 0.75f * 4.0f + 0.25f * -3.0f, 1e-5f);
    // At r + 2.5 and above: the above-water placement alone.
    submarine.SetLocalMatrix(At(0.0f, -5.5f, 0.0f));
    camera.UpdateFrame(0.02f);
    EXPECT_NEAR(camera.CameraMatrix().m[3][1], 4.5f, 1e-5f);
}

TEST_F(OrbitCamerasTest, PeriscopeAndUnderwaterLimits) {
    MShip submarine;
    submarine.referenceDepth = -20.0f;
    submarine.SetLocalMatrix(At(0.0f, -9.0f, 0.0f));
    MSubmarineCamera camera;
    camera.SetFollowedUnit(&submarine, nullptr, {});
    ASSERT_EQ(camera.mode, MSubmarineCamera::kModeUnder);

    // Under water the camera never rises above -3, however high the class puts it.
    for (float height : {-9.0f, -8.6f, -20.0f, -200.0f}) {
        SCOPED_TRACE(height);
        submarine.SetLocalMatrix(At(0.0f, height, 0.0f));
        camera.UpdateFrame(0.02f);
        ASSERT_EQ(camera.mode, MSubmarineCamera::kModeUnder);
        EXPECT_LE(camera.CameraMatrix().m[3][1], -3.0f);
    }

    // The periscope clamps the pitch to 12 degrees either way.
    camera.SetPeriscope(true);
    struct sCase {
        float pitch, expected;
    } cases[] = {{0.5f, 0.20943952f}, {-1.0f, -0.20943952f}, {0.1f, 0.1f}};
    for (const sCase& c : cases) {
        camera.pitch = c.pitch;
        camera.UpdateFrame(0.02f);
        EXPECT_EQ(camera.mode, MSubmarineCamera::kModePeriscope);
        EXPECT_FLOAT_EQ(camera.pitch, c.expected);
    }
    // Off again: the depth decides.
    camera.SetPeriscope(false);
    EXPECT_EQ(camera.mode, MSubmarineCamera::kModeUnder);
}

TEST_F(OrbitCamerasTest, ShipCameraPlacesImmediatelyAndKeepsThePlacementOneUpdate) {
    MShip ship;
    ship.SetLocalMatrix(At(100.0f, 0.0f, 50.0f));
    MShipCamera camera;
    camera.SetFollowed(&ship);
    camera.distance = 30.0f;
    // The lowest pitch is min + (max - min) / 4; above 0 the pitch becomes 0.
    const float lowest = -0.5235988f + (1.5533f + 0.5235988f) / 4.0f;
    struct sCase {
        float pitch, expected;
    } cases[] = {{-0.3f, lowest}, {0.3f, 0.0f}, {-0.001f, -0.001f}};
    for (const sCase& c : cases) {
        camera.pitch = c.pitch;
        camera.PlaceImmediately(0.0f);
        EXPECT_FLOAT_EQ(camera.pitch, c.expected);
    }
    // Behind the ship (yaw 0 looks along +z) at twice the distance, under the fixed tilt.
    const cMatrix4 placed = camera.CameraMatrix();
    EXPECT_NEAR(placed.m[3][0], 100.0f, 1e-3f);
    EXPECT_NEAR(placed.m[3][2], 50.0f - 60.0f * std::cos(0.075f), 1e-3f);
    EXPECT_EQ(camera.GetFollowedEntity(), nullptr);
    camera.UpdateFrame(0.02f);
    EXPECT_EQ(camera.CameraMatrix(), placed);
    EXPECT_EQ(camera.GetFollowedEntity(), &ship);
    EXPECT_STREQ(camera.GetViewModeName(), "ShipCaptain");
}

// The captain view on an ellipsoid: front 100, side 40, vertical 20 at "LengthMult" 0.5, the
// pivot at "CameraMinHeight" 12 over the ship at (100, 0, 50), pitch -30 degrees. The camera's
// forward row F splits into the part along the ship's flat forward, the vertical part and the
// side, each scaled by its own distance; the pivot leans out of a turn by the sway, which follows
// 3 a b at k = min(2 dt, 1) twice over: at a = 0.1, b = 10, dt = 0.1 it is 3 x 0.2 x 0.2 = 0.12.
TEST_F(OrbitCamerasTest, TheCaptainViewStandsOnTheShipsEllipsoidAtAnyHeadingAndLeansOutOfATurn) {
    MShipGlobals* globals = GetShipGlobals();
    globals->shipCamera.lengthMult = 0.5f;
    globals->shipCamera.zoomOffset = 0.0f;
    cRefPtr<MShipClass> cls = Adopt(new MShipClass(VehicleKind::Destroyer));
    cls->cameraDistanceFront = 100.0f;
    cls->cameraDistanceSide = 40.0f;
    cls->cameraDistanceVertical = 20.0f;
    cls->cameraMinHeight = 12.0f;
    const float c30 = std::cos(kPi / 6.0f);
    struct sCase {
        const char* name;
        float heading, yaw, motionA, motionB;
        cVector3 position, forward;
    } cases[] = {
        // Abeam: F = (-cos 30, -sin 30, 0) is all side and vertical.
        {"yaw 90", 0.0f, kHalfPi, 0.0f, 0.0f, {100.0f + 20.0f * c30, 17.0f, 50.0f}, {-c30, -0.5f, 0.0f}},
        // The ship heading along +x, the camera astern: F = (cos 30, -sin 30, 0) is all along.
        {"heading 90", kHalfPi, 0.0f, 0.0f, 0.0f, {100.0f - 50.0f * c30, 17.0f, 50.0f}, {c30, -0.5f, 0.0f}},
        // Astern of a ship in a turn: the pivot 0.12 to the left (the right row is +x).
        {"swaying", 0.0f, 0.0f, 0.1f, 10.0f, {99.88f, 17.0f, 50.0f - 50.0f * c30}, {0.0f, -0.5f, c30}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        MShip ship;
        ship.SetVehicleClass(cls.Get());
        cMatrix4 pose;
        MatrixRotationY(pose, c.heading);
        pose.SetTranslation({100.0f, 0.0f, 50.0f});
        ship.SetLocalMatrix(pose);
        ship.motionA = c.motionA;
        ship.motionB = c.motionB;
        MShipCamera camera;
        camera.SetFollowed(&ship);
        camera.yaw = c.yaw;
        camera.pitch = -kPi / 6.0f;
        camera.UpdateFrame(0.1f);
        const cMatrix4 m = camera.CameraMatrix();
        EXPECT_NEAR(m.m[3][0], c.position.x, 1e-3f);
        EXPECT_NEAR(m.m[3][1], c.position.y, 1e-3f);
        EXPECT_NEAR(m.m[3][2], c.position.z, 1e-3f);
        EXPECT_NEAR(m.m[2][0], c.forward.x, 1e-5f);
        EXPECT_NEAR(m.m[2][1], c.forward.y, 1e-5f);
        EXPECT_NEAR(m.m[2][2], c.forward.z, 1e-5f);
        ship.SetVehicleClass(nullptr);
    }
}

TEST_F(OrbitCamerasTest, TakingTheViewOverCopiesTheOrbitOfTheSameShip) {
    MShip ship, other;
    auto prime = [&](MShipCamera& camera) {
        camera.SetFollowed(&ship);
        camera.yaw = 1.0f;
        camera.zoomTarget = 70.0f;
        camera.modelPoint = {0.5f, 0.25f, 9.0f};
        camera.SetLookAtPoint(1.0f, 2.0f, 3.0f, 1.0f, 5.0f, 0.0f, 0.0f);
    };
    MShipCamera previous;
    prime(previous);
    // The movie camera stands for the captain camera its first record's game camera made.
    cMovieUnitCameras units;
    MovieCameraNew movie;
    movie.SetUnitCameras(&units);
    auto record = std::make_unique<MovieCameraPosition>();
    record->modifier = std::make_unique<GameCameraModifier>();
    MovieCameraPositionList::LinkParent(*record, &ship);
    movie.cameraList.Start(movie.InsertPosition(std::move(record)), 0.0f);
    auto* driven = dynamic_cast<MShipCamera*>(movie.GetFirstInternalCamera());
    ASSERT_NE(driven, nullptr);
    prime(*driven);
    MSubmarineCamera notAShipCamera;
    notAShipCamera.SetFollowed(&ship);
    notAShipCamera.yaw = 2.0f;

    struct sCase {
        const char* name;
        SEntity* followed;
        MCameraEntity* from;
        bool copied;
    } cases[] = {{"ship camera", &ship, &previous, true},
                 {"through the movie camera", &ship, &movie, true},
                 {"another ship", &other, &previous, false},
                 {"another kind", &ship, &notAShipCamera, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        MShipCamera camera;
        camera.SetFollowed(c.followed);
        camera.TakeOverView(c.from);
        EXPECT_EQ(camera.yaw, c.copied ? 1.0f : 0.0f);
        EXPECT_EQ(camera.zoomTarget, c.copied ? 70.0f : 0.0f);
        EXPECT_EQ(camera.pendingFrames, c.copied ? 10 : 0);
        EXPECT_EQ(camera.modelPoint.x, c.copied ? 0.5f : 0.0f);
        // The look-at stays the camera's own.
        EXPECT_EQ(camera.lookTime, 0.0f);
    }
}

TEST_F(OrbitCamerasTest, TheLookAtTurnsTowardItsTargetAndEndsWithIt) {
    MShip ship;
    MObjectCamera camera;
    camera.SetFollowed(&ship);
    // From the origin toward (0, 10, 10): yaw 0 (along +z), pitch 45 degrees, plus the offsets.
    camera.yaw = 1.0f;
    camera.SetLookAtPoint(0.0f, 10.0f, 10.0f, 100.0f, 2.0f, 0.25f, 0.0f);
    EXPECT_TRUE(camera.LookAtTarget(1.0f, false));
    EXPECT_NEAR(camera.yaw, 0.25f, 1e-5f);
    EXPECT_NEAR(camera.pitch, 45.0f * kDegree, 1e-5f);

    // A look-at entity that goes ends the look-at with look time -1.
    auto* target = new MShip;
    target->SetLocalMatrix(At(0.0f, 0.0f, 50.0f));
    camera.SetLookAtTarget(target, 1.0f, 2.0f, 0.0f, 0.5f);
    EXPECT_TRUE(camera.LookAtTarget(0.1f, false));
    // As the world removes and deletes it.
    target->NotifyRemoved();
    delete target;
    EXPECT_EQ(camera.LookAtEntity(), nullptr);
    EXPECT_FALSE(camera.LookAtTarget(0.1f, false));
    EXPECT_EQ(camera.lookTime, -1.0f);
    EXPECT_EQ(camera.pitchOffset, 0.0f);
    // Without a followed entity nothing turns.
    camera.SetFollowed(nullptr);
    camera.SetLookAtPoint(0.0f, 10.0f, 10.0f, 100.0f, 2.0f, 0.0f, 0.0f);
    EXPECT_FALSE(camera.LookAtTarget(1.0f, false));
}
