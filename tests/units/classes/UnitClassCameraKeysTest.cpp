// The camera keys of ship and plane classes, read from "VehicleClass" entries, and the unit cameras
// that place themselves by them.
#include "support/GameScript.h"
#include "units/air/Plane.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/cameras/PlaneCamera.h"
#include "units/cameras/ShipCamera.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class UnitClassCameraKeysTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetVehicleClasses();
        ClearDeviceClasses();
        DestroyShipGlobals();
    }

    // Builds the class of the entry text (a "VehicleClass" entry body) under index 1.
    MVehicleClass* Load(const std::string& body) {
        ResetVehicleClasses();
        EXPECT_TRUE(script.Run("VehicleClass = {[1] = {" + body + "}}"));
        return GetVehicleClass(1, true);
    }

    cGameScript script;
};

} // namespace

TEST_F(UnitClassCameraKeysTest, ShipClassCameraKeysAndTheirDefaults) {
    struct sCase {
        const char* body;
        float height, front, side, vertical, minHeight;
    } cases[] = {
        {"Type = 'Destroyer', Length = 120", 10.0f, 120.0f, 120.0f, 120.0f, 10.0f},
        {"Type = 'Destroyer', Length = 120, CaptainCameraHeight = 14, CameraDistanceFront = 90", 14.0f, 90.0f, 90.0f,
         90.0f, 14.0f},
        {"Type = 'Submarine', Length = 80, CameraDistanceSide = 40, CameraDistanceVertical = 'x', CameraMinHeight = 3",
         10.0f, 80.0f, 40.0f, 80.0f, 3.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.body);
        auto* ship = dynamic_cast<MShipClass*>(Load(c.body));
        ASSERT_NE(ship, nullptr);
        EXPECT_FLOAT_EQ(ship->captainCameraHeight, c.height);
        EXPECT_FLOAT_EQ(ship->cameraDistanceFront, c.front);
        EXPECT_FLOAT_EQ(ship->cameraDistanceSide, c.side);
        EXPECT_FLOAT_EQ(ship->cameraDistanceVertical, c.vertical);
        EXPECT_FLOAT_EQ(ship->cameraMinHeight, c.minHeight);
    }
    auto* plane = dynamic_cast<MPlaneClass*>(Load("Type = 'Fighter'"));
    ASSERT_NE(plane, nullptr);
    EXPECT_FLOAT_EQ(plane->cameraDistance, 10.0f);
    EXPECT_FLOAT_EQ(plane->cameraHeight, 2.5f);
    plane = dynamic_cast<MPlaneClass*>(Load("Type = 'Fighter', KameraMogotte = 16, KameraFolotte = 4"));
    ASSERT_NE(plane, nullptr);
    EXPECT_FLOAT_EQ(plane->cameraDistance, 16.0f);
    EXPECT_FLOAT_EQ(plane->cameraHeight, 4.0f);
}

TEST_F(UnitClassCameraKeysTest, CamerasPlaceThemselvesByTheClass) {
    // The captain camera at pitch 0 and yaw 0 stands "CameraDistanceFront" x "LengthMult" behind the
    // ship at "CameraMinHeight", and zooms by "ZoomOffset" of that distance.
    GetShipGlobals()->shipCamera.lengthMult = 0.5f;
    GetShipGlobals()->shipCamera.zoomOffset = 0.25f;
    MVehicleClass* shipClass =
        Load("Type = 'Destroyer', Length = 120, CameraDistanceFront = 100, CameraMinHeight = 12");
    ASSERT_NE(shipClass, nullptr);
    MShip ship;
    ship.SetVehicleClass(shipClass);
    cMatrix4 at;
    at.SetTranslation({10.0f, 0.0f, 20.0f});
    ship.SetLocalMatrix(at);
    MShipCamera captain;
    captain.SetFollowedWithZoom(&ship, nullptr);
    EXPECT_FLOAT_EQ(captain.zoomTarget, 0.25f * 120.0f);
    captain.UpdateFrame(0.0f);
    EXPECT_FLOAT_EQ(captain.zoomTarget, 0.25f * 50.0f);
    const cVector3 position = captain.CameraMatrix().Translation();
    EXPECT_NEAR(position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(position.y, 12.0f, 1e-4f);
    EXPECT_NEAR(position.z, 20.0f - 50.0f, 1e-4f);
    // The next Load resets the registry: let the class go first.
    ship.SetVehicleClass(nullptr);

    // The pilot camera rides "KameraFolotte" above and "KameraMogotte" behind the plane.
    MVehicleClass* planeClass = Load("Type = 'Fighter', KameraMogotte = 16, KameraFolotte = 4");
    ASSERT_NE(planeClass, nullptr);
    MPlane plane;
    plane.SetVehicleClass(planeClass);
    plane.SetLocalMatrix(at);
    MPlaneCamera pilot;
    pilot.SetFollowedPlane(&plane);
    pilot.Step(0.0f);
    const cVector3 chase = pilot.CameraMatrix().Translation();
    EXPECT_NEAR(chase.x, 10.0f, 1e-4f);
    EXPECT_NEAR(chase.y, 4.0f, 1e-4f);
    EXPECT_NEAR(chase.z, 20.0f - 16.0f, 1e-4f);
    cVector3 offset;
    pilot.GetChaseOffset(offset);
    EXPECT_EQ(offset, (cVector3{0.0f, 4.0f, -16.0f}));
}
