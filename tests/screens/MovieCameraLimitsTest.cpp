// The movie-camera screen's limits: read from the data table as defaults and current values, the
// accelerations recomputed from the current limits and acceleration time (never divided by a time
// of 0), and a new camera putting every limit back to the table's; and the wanderer offset it
// gives the position records of a ship.
#include "screens/MovieCamera.h"

#include "core/RefCounted.h"
#include "support/ScriptFolder.h"
#include "scene/3dNode.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/devices/Gun.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MovieCameraLimits, TheTableGivesTheDefaultsAndANewCameraResetsToThem) {
    cScriptFolder folder;
    // No acceleration time: it reads as 0, which the accelerations take as 0.0001 s.
    folder.Write(GIMovieCamera::kLimitsFile,
                 "MovieCamera = { MoveSpeedDefaultLimit = 30, RotationSpeedDefaultLimit = 2,"
                 " DefaultDeviationFactor = 0.5, OverviewModeDefaultHeight = 800 }\n");
    // The camera is an entity of the running world.
    GameWorld world;
    world.worldObjects = std::make_unique<WorldOperator>();
    GIMovieCamera screen;
    MovieCameraSettings& limits = screen.Settings();
    EXPECT_FLOAT_EQ(limits.moveSpeedLimit, 30.0f);
    EXPECT_FLOAT_EQ(limits.defaultRotationSpeedLimit, 2.0f);
    EXPECT_FLOAT_EQ(limits.deviationFactor, 0.5f);
    EXPECT_FLOAT_EQ(limits.overviewHeight, 800.0f);
    EXPECT_FLOAT_EQ(limits.accelerationTime, 0.0f);
    EXPECT_FLOAT_EQ(limits.moveAcceleration, 30.0f / 0.0001f);
    EXPECT_FLOAT_EQ(limits.rotationAcceleration, 2.0f / 0.0001f);

    // An acceleration time recomputes both from the current limits; new limits from the current time.
    limits.SetAccelerationTime(4.0f);
    EXPECT_FLOAT_EQ(limits.moveAcceleration, 7.5f);
    EXPECT_FLOAT_EQ(limits.rotationAcceleration, 0.5f);
    limits.SetSpeedLimits(60.0f, 1.0f);
    EXPECT_FLOAT_EQ(limits.moveAcceleration, 15.0f);
    EXPECT_FLOAT_EQ(limits.rotationAcceleration, 0.25f);
    limits.deviationFactor = 0.1f;

    ASSERT_NE(screen.GetCamera(), nullptr);
    EXPECT_FLOAT_EQ(limits.moveSpeedLimit, 30.0f);
    EXPECT_FLOAT_EQ(limits.rotationSpeedLimit, 2.0f);
    EXPECT_FLOAT_EQ(limits.accelerationTime, 0.0f);
    EXPECT_FLOAT_EQ(limits.deviationFactor, 0.5f);
    EXPECT_FLOAT_EQ(limits.moveAcceleration, 30.0f / 0.0001f);
}

// A position record that wanders with a ship takes the ship's height above half its class height
// off its place; other parents give no offset.
TEST(MovieCameraLimits, AWanderingRecordTakesTheShipsRiseOffItsPlace) {
    cRefPtr<MDestroyer> shipClass;
    shipClass.Attach(new MDestroyer());
    shipClass->height = 12.0f;
    MShip ship;
    ship.SetVehicleClass(shipClass.Get());
    cMatrix4 at;
    at.SetTranslation({100.0f, 2.5f, 50.0f});
    ship.SetLocalMatrix(at);
    SGameEntity prop(true, 0);
    GIMovieCamera screen;
    cVector3 offset{1.0f, 1.0f, 1.0f};
    ASSERT_TRUE(screen.WandererOffset(&ship, offset));
    EXPECT_EQ(offset, (cVector3{0.0f, 2.5f - 6.0f, 0.0f}));
    EXPECT_FALSE(screen.WandererOffset(&prop, offset));
    EXPECT_FALSE(screen.WandererOffset(nullptr, offset));
    ship.SetVehicleClass(nullptr);
}

// A gun's records take the world matrix of its model node; a gun without a model, or another
// entity, gives none.
TEST(MovieCameraLimits, AGunGivesItsModelNodesWorldMatrix) {
    cRefPtr<c3dNode> node;
    node.Attach(new c3dNode(cString("turret")));
    cMatrix4 at;
    at.SetAxis(0, {0, 0, -1});
    at.SetAxis(2, {1, 0, 0});
    at.SetTranslation({3, 4, 5});
    node->SetLocalMatrix(at);
    MGun gun;
    GIMovieCamera screen;
    cMatrix4 frame;
    EXPECT_FALSE(screen.MountedNodeMatrix(&gun, frame));
    gun.modelNode = node.Get();
    ASSERT_TRUE(screen.MountedNodeMatrix(&gun, frame));
    EXPECT_EQ(frame.Translation(), (cVector3{3, 4, 5}));
    EXPECT_EQ(frame.Axis(2), (cVector3{1, 0, 0}));
    gun.modelNode = nullptr;
    SGameEntity prop(true, 0);
    EXPECT_FALSE(screen.MountedNodeMatrix(&prop, frame));
    EXPECT_FALSE(screen.MountedNodeMatrix(nullptr, frame));
}
