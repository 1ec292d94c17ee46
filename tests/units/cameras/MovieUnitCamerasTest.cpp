// The units' cameras that the position-list movie camera's game-camera records view through: the
// camera each kind of parent gets, how the records' angles reach it, and a record placed by the
// captain camera of its ship.
#include "units/cameras/MovieUnitCameras.h"
#include "camera/MovieCameraModifiers.h"
#include "camera/MovieCameraNew.h"
#include "camera/MovieCameraPositionList.h"
#include "core/SingletonRegistry.h"
#include "support/PointDistance.h"
#include "support/PropTreeText.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/naval/Ship.h"
#include "units/cameras/CockpitCamera.h"
#include "units/cameras/LandbaseCamera.h"
#include "units/cameras/PlaneCamera.h"
#include "units/cameras/ShipCamera.h"
#include "units/cameras/SubmarineCamera.h"
#include "units/naval/Shipyard.h"
#include "units/naval/Submarine.h"
#include "world/entity/GameEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class MovieUnitCamerasTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
    cMovieUnitCameras units;
};

} // namespace

TEST_F(MovieUnitCamerasTest, EachKindOfParentGetsTheCameraItHasInPlay) {
    MSubmarine submarine;
    MShip ship;
    MPlane plane;
    MShipyard yard;
    SGameEntity prop(true, 0);
    const struct {
        const char* name;
        SEntity* parent;
        bool firstPerson;
        int32_t code;
    } kCases[] = {{"submarine", &submarine, false, MSubmarineCamera::kSubmarineCameraCode},
                  {"ship", &ship, false, MShipCamera::kShipCameraCode},
                  {"plane", &plane, false, MPlaneCamera::kPlaneCameraCode},
                  {"shipyard", &yard, false, MLandbaseCamera::kLandbaseCameraCode},
                  {"prop", &prop, false, -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<MCameraEntity> camera(units.Create(*c.parent, c.firstPerson));
        if (c.code < 0) {
            EXPECT_EQ(camera, nullptr);
            continue;
        }
        ASSERT_NE(camera, nullptr);
        EXPECT_TRUE(camera->IsType(c.code));
        // A submarine is a ship too: it gets its own camera, not the captain's.
        if (c.parent == &submarine) {
            EXPECT_FALSE(camera->IsType(MShipCamera::kShipCameraCode));
        }
        if (c.parent != &yard) {
            EXPECT_EQ(camera->GetFollowedEntity(), c.parent);
        }
        camera.reset();
    }
    std::unique_ptr<MCameraEntity> cockpit(units.Create(plane, true));
    EXPECT_NE(dynamic_cast<MCockpitCamera*>(cockpit.get()), nullptr);
    EXPECT_FLOAT_EQ(units.CockpitFieldOfViewFactor(), GetPlaneGlobals()->planeCamera.cockpitFOVMul);
}

// A shipyard's land-base camera is its child at the manager camera: by default the yard's local
// point (-30, 50, -100), looking at the yard. With the yard at (1000, 0, 2000) turned 90 degrees
// (its right row (0, 0, -1), its forward (1, 0, 0)) that point is (1000 - 100, 50, 2000 + 30).
TEST_F(MovieUnitCamerasTest, TheLandBaseCameraStandsAtTheShipyardsManagerCamera) {
    MShipyard yard;
    cMatrix4 pose;
    MatrixRotationY(pose, 1.5707964f);
    pose.SetTranslation({1000.0f, 0.0f, 2000.0f});
    yard.SetLocalMatrix(pose);
    yard.SetUpManagerCamera(*Tree("{ }"));
    std::unique_ptr<MCameraEntity> camera(units.Create(yard, false));
    ASSERT_NE(camera, nullptr);
    camera->UpdateFrame(0.02f);
    const cMatrix4& world = camera->GetWorldMatrix();
    EXPECT_LT(Distance(world.Translation(), {900.0f, 50.0f, 2030.0f}), 1e-3f);
    const float n = std::sqrt(100.0f * 100.0f + 50.0f * 50.0f + 30.0f * 30.0f);
    EXPECT_LT(Distance(world.Axis(2), {100.0f / n, -50.0f / n, -30.0f / n}), 1e-5f);
    camera.reset();
}

// The ship camera's orbit takes the angles unless a camera switch is counting down; the chase
// camera's look stands at the angles and stays there; the cockpit turns the head toward them.
TEST_F(MovieUnitCamerasTest, TheAnglesReachEachCameraAsItsOwnLook) {
    MShip ship;
    MShipCamera orbit;
    units.Aim(orbit, ship, false, 0.5f, -0.25f);
    EXPECT_EQ(orbit.yaw, 0.5f);
    EXPECT_EQ(orbit.pitch, -0.25f);
    orbit.pendingFrames = 3;
    units.Aim(orbit, ship, false, 1.0f, 0.1f);
    EXPECT_EQ(orbit.yaw, 0.5f);

    MPlane plane;
    MPlaneCamera chase;
    units.Aim(chase, plane, false, 0.5f, -0.25f);
    for (const MPlaneCamera::sStage* stage : {&chase.first, &chase.second}) {
        EXPECT_EQ(stage->lookYaw, 0.5f);
        EXPECT_EQ(stage->lookPitch, -0.25f);
    }
    // The slices steer the look toward -input: the look's goal is where it stands.
    EXPECT_EQ(chase.lookYawInput, -0.5f);
    EXPECT_EQ(chase.lookPitchInput, 0.25f);

    MCockpitCamera cockpit;
    units.Aim(cockpit, plane, true, 0.5f, -0.25f);
    EXPECT_EQ(cockpit.headAngles[0].target, 0.5f);
    EXPECT_EQ(cockpit.headAngles[1].target, -0.25f);
    // The chase camera ignores a first-person aim, the ship camera a plane's.
    units.Aim(orbit, plane, false, 2.0f, 0.0f);
    EXPECT_EQ(orbit.yaw, 0.5f);
}

// A game-camera record on a ship: the movie camera stands where the ship's captain camera does,
// and its target record looks 200 ahead along that camera's view.
TEST_F(MovieUnitCamerasTest, AGameCameraRecordStandsWhereTheShipsCaptainCameraDoes) {
    MShip ship;
    cMatrix4 at;
    at.SetTranslation({100.0f, 0.0f, 50.0f});
    ship.SetLocalMatrix(at);
    MovieCameraNew camera;
    camera.SetUnitCameras(&units);
    auto record = std::make_unique<MovieCameraPosition>();
    record->modifier = std::make_unique<GameCameraModifier>();
    record->followsGameCamera = true;
    MovieCameraPositionList::LinkParent(*record, &ship);
    MovieCameraPosition& placed = camera.InsertPosition(std::move(record));
    auto target = std::make_unique<MovieCameraPosition>();
    target->isCamera = false;
    MovieCameraPosition& looked = camera.InsertPosition(std::move(target));
    placed.pairedRecord = &looked;

    camera.cameraList.Start(placed, 0.0f);
    auto* captain = dynamic_cast<MShipCamera*>(camera.GetFirstInternalCamera());
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->GetFollowedEntity(), &ship);
    EvaluateModifier(placed, camera, 0.1f, 0.0f);
    const cMatrix4& view = captain->CameraMatrix();
    ASSERT_TRUE(placed.evaluatedMatrixValid);
    EXPECT_EQ(placed.evaluatedPosition, view.Translation());
    EXPECT_EQ(placed.evaluatedMatrix, view);
    // The captain's camera stands off the ship, not at its middle.
    EXPECT_GT(Distance(placed.evaluatedPosition, ship.GetWorldPosition()), 1.0f);
    const cVector3 ahead = view.Translation() + view.Axis(2) * 200.0f;
    EXPECT_NEAR(Distance(looked.position, ahead), 0.0f, 1e-3f);
}
