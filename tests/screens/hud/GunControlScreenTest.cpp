// The gun-control and camera-control screens as the unit screens use them: the weapon role steps
// on to the next weapon the ship still has, a lost one falls back to "look", both screens let go
// of a deleted unit or camera, and the camera is kept inside its limits.
#include "screens/hud/GunControl.h"
#include "screens/hud/CameraControl.h"

#include "core/link/LinkRegistry.h"
#include "units/Ship.h"
#include "units/cameras/ObjectCamera.h"

#include <gtest/gtest.h>

namespace {

using G = GIGunControl;

// The world's deletion: the observers hear of it, then the entity goes.
void DeleteEntity(SEntity* entity) {
    GetLinkRegistry()->NotifyDeleted(entity);
    delete entity;
}

} // namespace

TEST(GunControlScreenTest, TheNextRoleIsTheNextWeaponAfterTheCurrentOneWrappingRoundAndNeverLook) {
    const G::RoleSet guns = G::RoleBit(G::kArtilleryRole) | G::RoleBit(G::kTorpedoRole);
    const struct {
        int32_t current;
        G::RoleSet available;
        int32_t next;
    } cases[] = {
        {G::kLookRole, guns, G::kArtilleryRole},
        {G::kArtilleryRole, guns, G::kTorpedoRole},
        {G::kTorpedoRole, guns, G::kArtilleryRole},
        {G::kDepthChargeRole, G::RoleBit(G::kAaRole), G::kAaRole},
        {G::kDepthChargeRole, G::RoleBit(G::kLookRole) | G::RoleBit(G::kAaRole), G::kAaRole},
        {G::kAaRole, 0, G::kAaRole},
        {-4, G::RoleBit(G::kDepthChargeRole), G::kDepthChargeRole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(G::NextRole(c.current, c.available), c.next);
    }
}

TEST(GunControlScreenTest, TheShipsIntactGunsGiveTheRolesAndALostOneFallsBackToLook) {
    auto* ship = new MShip();
    // Artillery, anti-aircraft, torpedo, depth charge.
    ship->firePowerRatio = {0.5f, 0.0f, 1.0f, 0.0f};
    EXPECT_EQ(G::AvailableRoles(*ship), G::RoleBit(G::kArtilleryRole) | G::RoleBit(G::kTorpedoRole));
    ship->firePowerRatio = {0.0f, 0.25f, 0.0f, 1.0f};
    EXPECT_EQ(G::AvailableRoles(*ship), G::RoleBit(G::kAaRole) | G::RoleBit(G::kDepthChargeRole));

    G guns;
    guns.StepToNextRole();
    EXPECT_EQ(guns.WeaponRole(), G::kLookRole) << "no ship";
    guns.SetShipAndCamera(ship, nullptr);
    guns.StepToNextRole();
    EXPECT_EQ(guns.WeaponRole(), G::kAaRole);
    guns.Step();
    EXPECT_EQ(guns.WeaponRole(), G::kAaRole);
    ship->firePowerRatio[1] = 0.0f;
    guns.Step();
    EXPECT_EQ(guns.WeaponRole(), G::kLookRole) << "the anti-aircraft guns are gone";
    guns.SetWeaponRole(G::kDepthChargeRole);
    guns.GiveUpWeaponRoles();
    EXPECT_EQ(guns.WeaponRole(), G::kLookRole);

    DeleteEntity(ship);
    EXPECT_EQ(guns.Ship(), nullptr);
    guns.SetWeaponRole(G::kTorpedoRole);
    guns.Step();
    EXPECT_EQ(guns.WeaponRole(), G::kLookRole) << "no ship, no weapons";
}

TEST(GunControlScreenTest, TheCameraControlKeepsItsCameraInsideItsLimitsAndLetsGoOfADeletedOne) {
    GICameraControl control;
    auto* camera = new MObjectCamera();
    camera->minPitch = -0.5f;
    camera->maxPitch = 1.0f;
    camera->pitch = 1.2f;
    camera->distance = 40.0f;
    control.TakeCamera(camera);
    ASSERT_EQ(control.Camera(), camera);
    control.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->pitch, 1.0f);
    EXPECT_FLOAT_EQ(camera->distance, 40.0f) << "no distance range";
    camera->pitch = -0.7f;
    camera->minDistance = 65.0f;
    camera->maxDistance = 80.0f;
    control.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->pitch, -0.5f);
    EXPECT_FLOAT_EQ(camera->distance, 65.0f);
    camera->distance = 90.0f;
    control.Step(0.1f);
    EXPECT_FLOAT_EQ(camera->distance, 80.0f);
    DeleteEntity(camera);
    EXPECT_EQ(control.Camera(), nullptr);
    control.Step(0.1f);
}
