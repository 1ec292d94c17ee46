#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "support/EnteredBoxShape.h"
#include "tests/units/entity/VehicleFixture.h"
#include "units/classes/PlatformDef.h"
#include "units/devices/TurningGun.h"
#include "units/entity/GunAiming.h"
#include "units/net/NetEntity.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GunControlTest : public VehicleFixture {};

TEST_F(GunControlTest, TheLowTrajectoryAndItsFailures) {
    float pitch = 1.0f, yaw = 1.0f;
    // Level ground 1000 m ahead at 400 m/s: the low angle of sin(2a) = g d / v^2.
    EXPECT_TRUE(SolveBallistic(unit, {0.0f, 0.0f, 1000.0f}, {0.0f, 0.0f, 0.0f}, 400.0f, pitch, yaw));
    EXPECT_NEAR(pitch, 0.5f * std::asin(9.81f * 1000.0f / (400.0f * 400.0f)), 1e-4f);
    EXPECT_NEAR(yaw, 0.0f, 1e-5f);
    struct cCase {
        const char* what;
        cVector3 target;
        float v;
    };
    const cCase cases[] = {{"out of reach", {0.0f, 0.0f, 50000.0f}, 400.0f},
                           {"no velocity", {0.0f, 0.0f, 1000.0f}, 0.0f},
                           {"negative velocity", {0.0f, 0.0f, 1000.0f}, -5.0f},
                           {"straight above", {0.0f, 500.0f, 0.0f}, 400.0f}};
    for (const cCase& c : cases) {
        pitch = yaw = 0.0f;
        EXPECT_FALSE(SolveBallistic(unit, c.target, {0.0f, 0.0f, 0.0f}, c.v, pitch, yaw)) << c.what;
        EXPECT_NEAR(pitch, 0.7853982f, 1e-5f) << c.what;
        EXPECT_TRUE(std::isfinite(yaw)) << c.what;
    }
}

TEST_F(GunControlTest, AnAimingRayWithoutAHitAimsFarOrAtTheWater) {
    MGun* gun = AddGun(3);
    ASSERT_NE(gun, nullptr);
    cVector3 out;
    const cVector3 up{0.0f, 0.6f, 0.8f};
    ComputeAimPoint(unit, {10.0f, 30.0f, 0.0f}, up, out, *gun);
    EXPECT_NEAR(out.x, 10.0f, 1e-3f);
    EXPECT_NEAR(out.y, 30.0f, 1e-3f);
    EXPECT_NEAR(out.z, 20000.0f, 1e-1f);
    const cVector3 down{0.0f, -0.6f, 0.8f};
    ComputeAimPoint(unit, {0.0f, 30.0f, 0.0f}, down, out, *gun);
    EXPECT_NEAR(out.y, 0.0f, 1e-3f);
    EXPECT_NEAR(out.z, 40.0f, 1e-3f);
    // From under the water the origin itself.
    ComputeAimPoint(unit, {1.0f, -2.0f, 3.0f}, up, out, *gun);
    EXPECT_EQ(out.y, -2.0f);
}

// The player's camera stands behind and above the ship: a ray aimed low passes through the ship's
// own superstructure first, and the aim point is what lies beyond it.
TEST_F(GunControlTest, TheAimingRayLooksPastTheFiringUnitsOwnHull) {
    MGun* gun = AddGun(3);
    ASSERT_NE(gun, nullptr);
    cEnteredBoxShape hullShape, otherShape;
    hullShape.SetBox({-5.0f, 0.0f, -10.0f}, {5.0f, 20.0f, 10.0f});
    otherShape.SetBox({-5.0f, 0.0f, 490.0f}, {5.0f, 20.0f, 510.0f});
    auto hull = std::make_unique<MEntityModel>();
    hull->AddShape(&hullShape);
    hull->SetLocalBoxFromShapes();
    GetSpatialGrid()->Insert(hull.get(), nullptr, false);
    unit.SetEntityModel(std::move(hull));
    SEntity other;
    cSpatialGridItem otherItem{&other};
    otherItem.AddShape(&otherShape);
    otherItem.SetLocalBoxFromShapes();
    GetSpatialGrid()->Insert(&otherItem, nullptr, false);
    // Two pieces of the unit's own with grid items of their own (a broken ship's bow, a piece on
    // a piece): the ray goes on past each of them.
    cEnteredBoxShape bowShape, tipShape;
    bowShape.SetBox({-5.0f, 0.0f, 20.0f}, {5.0f, 20.0f, 40.0f});
    tipShape.SetBox({-5.0f, 0.0f, 60.0f}, {5.0f, 20.0f, 70.0f});
    struct cPiece : SEntity {
        cSpatialGridItem item{this};
        void* GetGridItem() override { return &item; }
    };
    cPiece bow, tip;
    bow.parent = &unit;
    tip.parent = &bow;
    cSpatialGridItem& bowItem = bow.item;
    cSpatialGridItem& tipItem = tip.item;
    bowItem.AddShape(&bowShape);
    bowItem.SetLocalBoxFromShapes();
    tipItem.AddShape(&tipShape);
    tipItem.SetLocalBoxFromShapes();
    GetSpatialGrid()->Insert(&bowItem, nullptr, false);
    GetSpatialGrid()->Insert(&tipItem, nullptr, false);

    cVector3 out;
    ComputeAimPoint(unit, {0.0f, 15.0f, -30.0f}, {0.0f, 0.0f, 1.0f}, out, *gun);
    EXPECT_NEAR(out.z, 490.0f, 1e-2f);
    EXPECT_NEAR(out.y, 15.0f, 1e-3f);
    // The anti-aircraft ray too.
    ComputeAirAimPoint(unit, *gun, {0.0f, 15.0f, -30.0f}, 0.0f, 0.0f, nullptr, out);
    EXPECT_NEAR(out.z, 490.0f, 1e-2f);
    // Another unit's piece stops the ray.
    tip.parent = nullptr;
    ComputeAimPoint(unit, {0.0f, 15.0f, -30.0f}, {0.0f, 0.0f, 1.0f}, out, *gun);
    EXPECT_NEAR(out.z, 60.0f, 1e-2f);
    GetSpatialGrid()->Remove(&tipItem);
    GetSpatialGrid()->Remove(&bowItem);
    bow.parent = nullptr;
    unit.SetEntityModel(nullptr);
}

TEST_F(GunControlTest, GroupTwoHoldsExactlyTheMountsOfGroupOne) {
    for (int32_t f = 0; f < 12; ++f) {
        MGun* gun = AddGun(f);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(unit.GunInGroup(2, *gun), unit.GunInGroup(1, *gun)) << f;
        EXPECT_EQ(unit.GunInGroup(1, *gun), f == 1 || f == 5 || f == 6) << f;
        EXPECT_EQ(unit.GunInGroup(3, *gun), (f >= 2 && f <= 4) || f == 6) << f;
        EXPECT_FALSE(unit.GunInGroup(0, *gun));
        EXPECT_FALSE(unit.GunInGroup(6, *gun));
    }
}

// A tube whose platform cannot bear keeps its angles and does not fire; groups outside 1..5 do
// nothing.
TEST_F(GunControlTest, ATorpedoTubeThatCannotBearStaysAsItIs) {
    auto* platform = new MPlatformDef();
    MFiringWindow window;
    window.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
    window.minHorz = 1.0f;
    window.maxHorz = 2.0f;
    window.minVert = -1.0f;
    window.maxVert = 1.0f;
    platform->AddWindow(window);
    vehicleClass->platforms.push_back(platform);
    MGun* tube = AddGun(7, 0);
    ASSERT_NE(tube, nullptr);
    tube->control.targetYaw = 0.25f;
    tube->control.fire = true;
    MVehicleGunControlMsg message;
    message.weaponGroup = 4;
    message.firstAngle = 3.0f; // far outside the window, beyond any turn
    message.fireHeld = true;
    unit.ApplyGunControl(message);
    EXPECT_EQ(tube->control.targetYaw, 0.25f);
    EXPECT_FALSE(tube->control.fire);
    EXPECT_FALSE(tube->control.launchOrder);

    tube->control.fire = true;
    for (uint32_t group : {0u, 6u, 7u}) {
        message.weaponGroup = group;
        unit.ApplyGunControl(message);
        EXPECT_TRUE(tube->control.fire) << group;
    }
}

// The player's artillery: the held turret is turned to the solution of the aiming ray and fires
// every barrel as it loads once it points there; letting go of the key stops it. A mount nobody
// holds is aimed but left to its crew.
TEST_F(GunControlTest, AHeldTurretTurnsToTheAimAndFiresWhileTheKeyIsHeld) {
    MGun* gun = AddGun(3);
    ASSERT_NE(gun, nullptr);
    classes.back()->horzRotSpeed = 0.5f;
    classes.back()->vertRotSpeed = 0.5f;
    auto* turret = dynamic_cast<MTurningGun*>(gun);
    ASSERT_NE(turret, nullptr);
    gun->SetRoleOwner(0, 1); // a player's mount, not free
    gun->verticalAngle = 1.0f;
    MVehicleGunControlMsg message;
    message.weaponGroup = 3;
    message.aimPoint = {0.0f, 20.0f, 0.0f};
    message.firstAngle = 0.3f;    // east of north
    message.secondAngle = -0.02f; // slightly down: the water 1000 m out
    message.fireHeld = true;
    unit.ApplyGunControl(message);
    // 20 / tan(0.02) = 999.87 m along the heading.
    const float reach = 20.0f / std::tan(0.02f);
    EXPECT_NEAR(gun->control.aimPoint.x, reach * std::sin(0.3f), 1.0f);
    EXPECT_NEAR(gun->control.aimPoint.z, reach * std::cos(0.3f), 1.0f);
    // The turret counts the negated heading; the low arc to a point about level with the mount.
    EXPECT_NEAR(turret->targetHorz, -0.3f, 2e-3f);
    EXPECT_NEAR(turret->targetHorz, gun->control.targetYaw, 1e-6f);
    EXPECT_NEAR(turret->targetVert, gun->control.targetPitch, 1e-6f);
    EXPECT_GT(turret->targetVert, 0.0f);
    EXPECT_LT(turret->targetVert, 0.1f);
    EXPECT_FALSE(gun->continuousFire) << "the barrel still points elsewhere";
    gun->horizontalAngle = turret->targetHorz;
    gun->verticalAngle = turret->targetVert;
    unit.ApplyGunControl(message);
    EXPECT_TRUE(gun->continuousFire);
    message.fireHeld = false;
    unit.ApplyGunControl(message);
    EXPECT_FALSE(gun->continuousFire) << "the key let go";

    // The crew's mount: aimed, but its fire is the crew's.
    gun->SetRoleOwner(0, SGameEntity::kNoOwner);
    message.fireHeld = true;
    unit.ApplyGunControl(message);
    EXPECT_FALSE(gun->continuousFire);
}

// The role messages hand the mounts to the player and back: the artillery by its role (16), the
// torpedo tubes (32) and depth charges (128) through the gun lists; a mount given back stops
// firing.
TEST_F(GunControlTest, TheRoleMessagesHandTheMountsOverAndBack) {
    MGun* artillery = AddGun(3);
    MGun* tube = AddGun(7);
    MGun* rack = AddGun(8);
    MGun* flak = AddGun(5);
    ASSERT_TRUE(artillery && tube && rack && flak);
    unit.RebuildGunLists();
    const auto send = [&](uint32_t mask, uint32_t take) {
        MRoleOwnerMsg message;
        message.playerIndex = 2;
        message.roleMask = mask;
        message.take = take;
        unit.HandleMessage(message);
    };
    const auto owner = [](MGun* mount) { return MNetEntity::RoleOwnerSlot(*mount, MNetEntity::kRoleControllerBase); };
    struct cCase {
        uint32_t mask;
        MGun* mount;
    };
    for (const cCase& c : {cCase{16u, artillery}, cCase{32u, tube}, cCase{128u, rack}}) {
        send(c.mask, 1);
        EXPECT_EQ(owner(c.mount), 2) << c.mask;
        c.mount->SetControlFire(true);
        send(c.mask, 0);
        EXPECT_EQ(owner(c.mount), SGameEntity::kNoOwner) << c.mask;
        EXPECT_FALSE(c.mount->continuousFire) << c.mask;
    }
    EXPECT_EQ(owner(flak), SGameEntity::kNoOwner) << "no role message named it";
}

// Groups 2..5 need their role open (or the local player's) and a mount of the group.
TEST_F(GunControlTest, WhoMayDirectAGunGroup) {
    EXPECT_TRUE(unit.CanControlGunGroup(0));
    EXPECT_FALSE(unit.CanControlGunGroup(1));
    EXPECT_FALSE(unit.CanControlGunGroup(3)); // no artillery yet
    ASSERT_NE(AddGun(4), nullptr);
    ASSERT_NE(AddGun(8), nullptr);
    EXPECT_TRUE(unit.CanControlGunGroup(3));
    EXPECT_TRUE(unit.CanControlGunGroup(5));
    EXPECT_FALSE(unit.CanControlGunGroup(2));
    EXPECT_FALSE(unit.CanControlGunGroup(4));
    EXPECT_FALSE(unit.CanControlGunGroup(6));
    EXPECT_FALSE(unit.CanControlGunGroup(-1));
    unit.SetRoleAvailability(1 << 4, 2); // the artillery role is player 2's
    EXPECT_FALSE(unit.CanControlGunGroup(3));
}

TEST_F(GunControlTest, MountsLearnTheirPlaceInTheirFiringGroup) {
    MGun* a = AddGun(3, 4);
    MGun* b = AddGun(3, 7);
    MGun* c = AddGun(3, 9);
    ASSERT_TRUE(a && b && c);
    vehicleClass->gunDelayGroups = {{7, 4}, {5}};
    unit.NumberGunGroups();
    EXPECT_EQ(a->delayGroupSize, 2);
    EXPECT_EQ(a->delayGroupIndex, 1);
    EXPECT_EQ(b->delayGroupIndex, 0);
    EXPECT_EQ(c->delayGroupIndex, -1);
}

} // namespace

namespace {

// A unit under way at a fixed velocity.
class cMovingUnit : public MVehicle {
public:
    void GetVelocity(cVector3& out) override { out = velocity; }
    cVector3 velocity{10.0f, 0.0f, 0.0f};
};

// A submarine whose bow points east.
class cEastboundBoat : public MVehicle {
public:
    bool IsType(int32_t code) const override { return code == 8 || MVehicle::IsType(code); }
};

// A submarine's tube launches on the fire key's press when it bears within 45 degrees of the
// heading, worked in the boat's own frame: the boat heads east, so east is dead ahead and north
// abeam.
TEST_F(GunControlTest, ASubmarinesTubeLaunchesAlongAHeadingItBears) {
    auto* platform = new MPlatformDef();
    MFiringWindow window;
    window.flags = MFiringWindow::kOpen | MFiringWindow::kFire;
    window.minHorz = -0.01f;
    window.maxHorz = 0.01f;
    window.minVert = -1.0f;
    window.maxVert = 1.0f;
    platform->AddWindow(window);
    vehicleClass->platforms.push_back(platform);
    cEastboundBoat boat;
    boat.SetVehicleClass(vehicleClass);
    cMatrix4 east = cMatrix4::Identity();
    // The bow (third row) along +x, the right side (first row) along -z.
    east.m[0][0] = 0.0f;
    east.m[0][2] = -1.0f;
    east.m[2][0] = 1.0f;
    east.m[2][2] = 0.0f;
    boat.SetLocalMatrix(east);
    MGun* tube = AddGun(7, 0);
    ASSERT_NE(tube, nullptr);
    tube->SetParent(&boat);
    tube->InitFromClass();
    auto* single = dynamic_cast<MSTGunEntity*>(tube);
    ASSERT_NE(single, nullptr);
    ASSERT_TRUE(tube->CanFire(true));
    constexpr float kEast = 1.5707964f;
    EXPECT_NEAR(boat.TubeTurnForHeading(*tube, kEast), 0.0f, 0.02f);
    EXPECT_NEAR(boat.TubeTurnForHeading(*tube, kEast + 0.5f), -0.01f, 1e-4f) << "the window's nearest edge";
    EXPECT_EQ(boat.TubeTurnForHeading(*tube, 0.0f), MVehicle::kNoBearing) << "north is abeam";
    EXPECT_EQ(boat.TubeTurnForHeading(*tube, 2.0f * kEast), MVehicle::kNoBearing) << "south is abeam";

    MVehicleGunControlMsg message;
    message.weaponGroup = 4;
    message.firstAngle = 0.0f;
    message.firePressed = true;
    boat.ApplyGunControl(message);
    EXPECT_FALSE(single->fireRequested) << "no tube bears north";
    message.firstAngle = kEast + 0.3f;
    message.firePressed = false;
    boat.ApplyGunControl(message);
    EXPECT_FALSE(single->fireRequested) << "only a press launches";
    message.firePressed = true;
    boat.ApplyGunControl(message);
    EXPECT_TRUE(single->fireRequested);
    EXPECT_TRUE(tube->control.launchOrder);
    EXPECT_FLOAT_EQ(tube->control.launchHeading, kEast + 0.3f);
}

TEST_F(GunControlTest, AStruckPointIsLedForTheShellsFlight) {
    MGun* gun = AddGun(3);
    ASSERT_NE(gun, nullptr);
    cVector3 at;
    at.z = 1000.0f;
    cMovingUnit target;
    target.SetLocalPosition(at);
    // 1000 m at 400 m/s: 2.5 s, in which the target moves 25 m along x.
    cVector3 point{0.0f, 0.0f, 1000.0f};
    LeadStruckPoint(unit, *gun, &target, point);
    EXPECT_NEAR(point.x, 25.0f, 1e-3f);
    EXPECT_NEAR(point.z, 1000.0f, 1e-3f);
    // A struck weapon mount leads on the entity it carries; without an entity nothing changes.
    auto* mount = new MDevice;
    cMovingUnit* carried = new cMovingUnit;
    carried->SetParent(mount);
    carried->velocity = cVector3{0.0f, 0.0f, -40.0f};
    cVector3 onMount{0.0f, 0.0f, 400.0f};
    LeadStruckPoint(unit, *gun, mount, onMount);
    EXPECT_NEAR(onMount.z, 360.0f, 1e-3f);
    cVector3 unchanged{1.0f, 2.0f, 3.0f};
    LeadStruckPoint(unit, *gun, nullptr, unchanged);
    EXPECT_EQ(unchanged, (cVector3{1.0f, 2.0f, 3.0f}));
    // A target so fast that its predicted place is not finite leaves the point.
    target.velocity = cVector3{3e38f, 3e38f, 0.0f};
    cVector3 far{0.0f, 0.0f, 1000.0f};
    LeadStruckPoint(unit, *gun, &target, far);
    EXPECT_EQ(far, (cVector3{0.0f, 0.0f, 1000.0f}));
    delete mount;
}

TEST_F(GunControlTest, AStruckShipCarriesThePointRoundItsTurn) {
    // A ship at (0, 0, 1000) heading along +z at 10 m/s and turning at 0.1 rad/s.
    class cTurningShip : public cMovingUnit {
    public:
        bool IsType(int32_t code) const override { return code == EntityType::kShip || MVehicle::IsType(code); }
    };
    MGun* gun = AddGun(3);
    ASSERT_NE(gun, nullptr);
    cTurningShip ship;
    ship.velocity = cVector3{0.0f, 0.0f, 10.0f};
    ship.acceleration = cVector3{1.0f, 0.0f, 0.0f};
    ship.SetLocalPosition(cVector3{0.0f, 0.0f, 1000.0f});
    // Struck at its own origin the point goes where the ship goes.
    cVector3 origin{0.0f, 0.0f, 1000.0f};
    LeadStruckPoint(unit, *gun, &ship, origin);
    cVector3 expected;
    ship.PredictPosition(expected, 2.5f);
    EXPECT_NEAR(origin.x, expected.x, 1e-2f);
    EXPECT_NEAR(origin.z, expected.z, 1e-2f);
    EXPECT_GT(std::fabs(origin.x), 1.0f); // round the turn, not straight on
    // A point 20 m off its side stays 20 m from the ship's new place.
    cVector3 side{-20.0f, 0.0f, 1000.0f};
    LeadStruckPoint(unit, *gun, &ship, side);
    cVector3 gap;
    cVector3 predicted;
    const float time = std::sqrt(20.0f * 20.0f + 1000.0f * 1000.0f) / 400.0f;
    ship.PredictPosition(predicted, time);
    cVector3::Subtract(gap, side, predicted);
    EXPECT_NEAR(gap.Length(), 20.0f, 1e-2f);
}

} // namespace
