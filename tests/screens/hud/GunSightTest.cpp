// The gun sight's parts: the target lock takes the live enemy nearest the crosshair and lets a dead
// one go, the hit marker marks hits and kills, only the player's unit's hits reach it, and the
// message line names a destroyed unit by its display name.
#include "screens/hud/GunControl.h"
#include "screens/hud/HitMarker.h"
#include "screens/hud/PlaneHud.h"
#include "screens/hud/TargetLock.h"
#include "screens/hud/UnitOrbitView.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "units/cameras/ObjectCamera.h"

#include "core/link/LinkRegistry.h"
#include "units/CombatReports.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using C = cTargetLock::sCandidate;

} // namespace

TEST(GunSightTest, TheLockTakesTheLiveEnemyNearestTheCrosshairInFront) {
    // From the origin looking along +z.
    const cVector3 origin{0.0f, 10.0f, 0.0f};
    const cVector3 ahead{0.0f, 0.0f, 1.0f};
    const struct {
        const char* what;
        std::vector<C> candidates;
        int32_t chosen;
    } cases[] = {
        // 5 degrees off at 1000 m beats 10 degrees off at 200 m: the angle counts, not the distance.
        {"nearest by angle",
         {{{175.0f, 10.0f, 996.0f}, true, true}, {{35.0f, 10.0f, 197.0f}, true, true}},
         0},
        {"the other way round",
         {{{35.0f, 10.0f, 197.0f}, true, true}, {{87.0f, 10.0f, 996.0f}, true, true}},
         1},
        {"a friend straight ahead is no target",
         {{{0.0f, 10.0f, 500.0f}, false, true}, {{300.0f, 10.0f, 500.0f}, true, true}},
         1},
        {"nor a dead enemy", {{{0.0f, 10.0f, 500.0f}, true, false}, {{300.0f, 10.0f, 500.0f}, true, true}}, 1},
        {"behind the view is never chosen", {{{10.0f, 10.0f, -500.0f}, true, true}}, -1},
        {"at the camera itself", {{{0.0f, 10.0f, 0.0f}, true, true}}, -1},
        {"nothing", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cTargetLock::Nearest(origin, ahead, c.candidates), c.chosen);
    }
}

namespace {

// A unit as the world has them (type code 2).
struct sUnit : MVehicle {
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || MVehicle::IsType(code); }
};

} // namespace

TEST(GunSightTest, AnEnemyUnitIsLockableUntilItDiesAndTheLockLetsItGo) {
    auto* enemy = new sUnit();
    enemy->party = Party::kAxis;
    enemy->active = true;
    EXPECT_TRUE(cTargetLock::IsLockable(*enemy, Party::kAllied));
    EXPECT_FALSE(cTargetLock::IsLockable(*enemy, Party::kAxis)) << "its own side";
    MVehicle notAUnit;
    notAUnit.party = Party::kAxis;
    notAUnit.active = true;
    EXPECT_FALSE(cTargetLock::IsLockable(notAUnit, Party::kAllied));
    sUnit mount;
    mount.party = Party::kAxis;
    mount.active = true;
    mount.parent = enemy;
    EXPECT_FALSE(cTargetLock::IsLockable(mount, Party::kAllied)) << "a unit's part";
    mount.parent = nullptr;
    enemy->party = Party::kNeutral;
    EXPECT_FALSE(cTargetLock::IsLockable(*enemy, Party::kAllied)) << "neutral";
    enemy->party = Party::kAxis;

    cTargetLock lock;
    lock.Lock(enemy);
    EXPECT_EQ(lock.Target(), enemy);
    enemy->deadMeat = true;
    EXPECT_EQ(lock.Target(), nullptr) << "its death releases the lock";
    enemy->deadMeat = false;
    EXPECT_EQ(lock.Target(), nullptr) << "and it stays released";
    lock.Lock(enemy);
    GetLinkRegistry()->NotifyDeleted(enemy);
    delete enemy;
    EXPECT_EQ(lock.Target(), nullptr) << "a deleted target";
}

TEST(GunSightTest, TheHitMarkerShowsAShortHitAndALongerKillThatALaterHitKeeps) {
    cHitMarker marker;
    EXPECT_EQ(marker.Shown(), cHitMarker::kNone);
    marker.OnHit(false);
    EXPECT_EQ(marker.Shown(), cHitMarker::kHit);
    marker.Step(cHitMarker::kHitSeconds - 0.05f);
    EXPECT_EQ(marker.Shown(), cHitMarker::kHit);
    marker.Step(0.1f);
    EXPECT_EQ(marker.Shown(), cHitMarker::kNone);

    marker.OnHit(true);
    marker.Step(1.0f);
    marker.OnHit(false);
    EXPECT_EQ(marker.Shown(), cHitMarker::kKill) << "a hit does not cut a kill's mark short";
    marker.Step(cHitMarker::kKillSeconds - 1.0f + 0.05f);
    EXPECT_EQ(marker.Shown(), cHitMarker::kNone);
}

namespace {

int32_t g_hits = 0;
int32_t g_kills = 0;
SEntity* g_destroyed = nullptr;

void CountHit(SEntity*, bool killed) {
    ++(killed ? g_kills : g_hits);
}

void NoteDestroyed(SEntity* unit, SEntity*) {
    g_destroyed = unit;
}

} // namespace

TEST(GunSightTest, OnlyTheHitsOfThePlayersUnitReachTheMarkerAndOnlyHarmNamesTheDestroyed) {
    g_hits = g_kills = 0;
    g_destroyed = nullptr;
    SetPlayerShotHitHook(&CountHit);
    SetUnitDestroyedHook(&NoteDestroyed);
    MVehicle player;
    MVehicle other;
    MVehicle target;
    SetPlayerUnit(&player);
    ReportShotHit(&other, &target, false);
    EXPECT_EQ(g_hits, 0) << "another unit's hit";
    ReportShotHit(&player, &target, false);
    EXPECT_EQ(g_hits, 1);
    ReportShotHit(nullptr, &target, false);
    EXPECT_EQ(g_hits, 1) << "no shooter";

    target.killReason = KillReason::kHarm;
    ReportUnitDestroyed(&target, &other);
    EXPECT_EQ(g_destroyed, &target);
    EXPECT_EQ(g_kills, 0) << "another's kill";
    ReportUnitDestroyed(&target, &player);
    EXPECT_EQ(g_kills, 1);
    g_destroyed = nullptr;
    target.killReason = KillReason::kNone;
    ReportUnitDestroyed(&target, &player);
    EXPECT_EQ(g_destroyed, nullptr) << "a unit taken down without harm";
    EXPECT_EQ(g_kills, 1);

    SetPlayerUnit(nullptr);
    SetPlayerShotHitHook(nullptr);
    SetUnitDestroyedHook(nullptr);
}

TEST(GunSightTest, TheMessageLineNamesTheDestroyedUnitByItsDisplayName) {
    struct sShip : MVehicle {
        bool IsType(int32_t code) const override { return code == EntityType::kShip || MVehicle::IsType(code); }
    };
    sShip raider;
    raider.SetName("raider");
    raider.SetGuiName(cString("Raider"), 0);
    EXPECT_EQ(GIGunControl::DestroyedMessageKey(raider), "Raider|. |ingame.guncontrol_sunk");
    MVehicle truck;
    truck.SetName("truck_1");
    EXPECT_EQ(GIGunControl::DestroyedMessageKey(truck), "truck_1|. |ingame.guncontrol_destroyed");
}

TEST(GunSightTest, TheOrbitViewTakesLandUnitsAndFortsButNoShipPlaneOrBase) {
    struct sKind : MVehicle {
        int32_t code = 0;
        bool IsType(int32_t c) const override { return c == code || MVehicle::IsType(c); }
    };
    const struct {
        int32_t code;
        bool orbits;
    } cases[] = {
        {0, true}, // a land unit: a vehicle of no further kind
        {EntityType::kLandFort, true},
        {EntityType::kShip, false},
        {EntityType::kPlane, false},
        {EntityType::kAirfield, false},
        {EntityType::kShipyard, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sKind unit;
        unit.code = c.code;
        EXPECT_EQ(cUnitOrbitView::Orbits(unit), c.orbits);
    }
    SEntity scenery;
    EXPECT_FALSE(cUnitOrbitView::Orbits(scenery)) << "not a vehicle";
}

// The orbit view's first placement, behind the unit and above it, looking at its middle: the
// command building (30 m long, 15 m high) on the island's north-east shore facing south, and a
// 7 m truck facing east, whose 40 m least distance is more than three lengths.
TEST(GunSightTest, TheOrbitViewStandsBehindAndAboveTheUnitAndLooksAtItsMiddle) {
    const struct {
        const char* what;
        cVector3 at, forward;
        float length, height;
        cVector3 eye;
    } cases[] = {
        // 90 m behind (north, +z), 90 x 0.35 = 31.5 m up.
        {"command building", {230.0f, 6.0f, 150.0f}, {0.0f, 0.0f, -1.0f}, 30.0f, 15.0f, {230.0f, 37.5f, 240.0f}},
        // 40 m behind (west), 14 m up.
        {"truck", {-100.0f, 30.0f, -120.0f}, {1.0f, 0.0f, 0.0f}, 7.0f, 3.0f, {-140.0f, 44.0f, -120.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MVehicle unit;
        cMatrix4 placed;
        placed.SetTranslation(c.at);
        unit.SetLocalMatrix(placed);
        MObjectCamera camera;
        camera.SetFollowed(&unit);
        cUnitOrbitView::Place(camera, c.forward, c.length, c.height);
        camera.UpdateFrame(0.0f);
        const cMatrix4& view = camera.CameraMatrix();
        const cVector3 eye = view.Translation();
        EXPECT_NEAR(eye.x, c.eye.x, 1e-3f);
        EXPECT_NEAR(eye.y, c.eye.y, 1e-3f);
        EXPECT_NEAR(eye.z, c.eye.z, 1e-3f);
        // The view's forward points at the unit's middle height.
        cVector3 middle = c.at - eye;
        middle.y += 0.5f * c.height;
        const float length = std::sqrt(cVector3::Dot(middle, middle));
        const cVector3 ahead = view.Axis(2);
        EXPECT_NEAR(ahead.x, middle.x / length, 1e-4f);
        EXPECT_NEAR(ahead.y, middle.y / length, 1e-4f);
        EXPECT_NEAR(ahead.z, middle.z / length, 1e-4f);
    }
    // The command building's view is the orbit view too: it has no camera of its own.
    EXPECT_TRUE(GVInGame::OrbitsUnit(INTF_COMMANDBUILDING));
    EXPECT_TRUE(GVInGame::OrbitsUnit(INTF_SCENE3D));
    EXPECT_FALSE(GVInGame::OrbitsUnit(INTF_CAPTAIN));
}

TEST(GunSightTest, ThePlaneHudReadsItsInstrumentsAndFliesWithTheArrowsAndThrottle) {
    const struct {
        float speed, height, heading, power;
        int32_t kmh, altitude, compass, throttle;
    } cases[] = {
        {100.0f, 479.4f, 0.0f, 1.0f, 360, 479, 0, 100},
        // A quarter turn to the right is east; a quarter to the left is west, not -90.
        {50.0f, 12.6f, 1.5707964f, 0.5f, 180, 13, 90, 50},
        {0.0f, 0.0f, -1.5707964f, 0.0f, 0, 0, 270, 0},
        {-3.0f, -2.0f, 6.2831855f, 1.4f, 0, -2, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const GIPlaneHud::sReadout r = GIPlaneHud::Readout(c.speed, c.height, c.heading, c.power);
        EXPECT_EQ(r.speedKmh, c.kmh);
        EXPECT_EQ(r.altitude, c.altitude);
        EXPECT_EQ(r.heading, c.compass);
        EXPECT_EQ(r.throttle, c.throttle);
    }
    // Full throttle back (S, +1) for a second from full power: half power; the stick passes
    // through, held within its range, and fire fires the guns.
    float power = 1.0f;
    PlaneNetControlRecord record = GIPlaneHud::Controls(0.5f, -2.0f, 1.0f, true, 1.0f, power);
    EXPECT_FLOAT_EQ(power, 0.5f);
    EXPECT_FLOAT_EQ(record.power, 0.5f);
    EXPECT_FLOAT_EQ(record.pitch, 0.5f);
    EXPECT_FLOAT_EQ(record.roll, -1.0f);
    EXPECT_TRUE(record.gunFire);
    record = GIPlaneHud::Controls(0.0f, 0.0f, -1.0f, false, 3.0f, power);
    EXPECT_FLOAT_EQ(power, 1.0f) << "never beyond full power";
    EXPECT_FALSE(record.gunFire);
}
