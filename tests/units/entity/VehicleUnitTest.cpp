#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "net/messages/EntityControlMsgs.h"
#include "scene/3dNode.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"
#include "script/ScriptTableWriter.h"
#include "support/DebugLogCapture.h"
#include "support/QuietEffectDef.h"
#include "tests/units/entity/VehicleFixture.h"
#include "units/FragileClass.h"
#include "units/HudSelection.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ground/LandVehicle.h"
#include "units/weapons/UnitHelperBot.h"
#include "units/PlayerUnit.h"
#include "units/net/NetEntity.h"
#include "world/WarningManager.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class VehicleUnitTest : public VehicleFixture {
protected:
    std::string Saved(const std::string& path) { return script.Text("saved." + path); }
    void SaveUnit() {
        ASSERT_TRUE(script.Run("saved = {}"));
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        unit.Save(writer);
    }
};

// The saved timers are written unless they equal the reader's defaults, so a fresh unit's values
// (which differ from them) come back unchanged, and an omitted one reads as the default.
TEST_F(VehicleUnitTest, SavedTimersRoundTripAgainstTheReadersDefaults) {
    SaveUnit();
    EXPECT_EQ(Saved("vehicleclass"), "3");
    EXPECT_EQ(Saved("_vehicle._botLevelHandler.skilllevel"), "1");
    EXPECT_EQ(Saved("_vehicle.exitTimer"), "60");
    EXPECT_EQ(Saved("_vehicle.lastFireTime"), "-1");
    EXPECT_EQ(Saved("_vehicle.lastSmokeTime"), "-1");
    EXPECT_EQ(Saved("_vehicle.weaponDirector"), "nil");

    MVehicle restored;
    restored.ReadSavedVehicle(script.Context().Globals().Field("saved").Field("_vehicle"));
    EXPECT_EQ(restored.exitTimer, 60.0f);
    EXPECT_EQ(restored.lastFireTime, -1.0f);
    EXPECT_EQ(restored.lastSmokeTime, -1.0f);

    unit.exitTimer = 90.0f;
    unit.lastFireTime = -1e10f;
    SaveUnit();
    EXPECT_EQ(Saved("_vehicle.exitTimer"), "nil");
    EXPECT_EQ(Saved("_vehicle.lastFireTime"), "nil");
    MVehicle second;
    second.ReadSavedVehicle(script.Context().Globals().Field("saved").Field("_vehicle"));
    EXPECT_EQ(second.exitTimer, 90.0f);
    EXPECT_EQ(second.lastFireTime, -1e10f);

    // Without a class the unit saves class 0.
    MVehicle classless;
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        classless.Save(writer);
    }
    EXPECT_EQ(Saved("vehicleclass"), "0");
    EXPECT_EQ(errors.Count(), 0);
}

// A unit with a weapon director saves that it has one; read back it gets a new director at the
// saved skill level, and later levels reach it.
TEST_F(VehicleUnitTest, TheWeaponDirectorIsSavedAndMadeAgainOnLoad) {
    MLandVehicle armed;
    armed.SetVehicleClass(vehicleClass);
    armed.SetSkillLevel(3);
    armed.CreateWeaponDirector();
    ASSERT_NE(armed.WeaponDirector(), nullptr);
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        armed.Save(writer);
    }
    EXPECT_EQ(Saved("_vehicle.weaponDirector"), "true");
    EXPECT_EQ(Saved("_vehicle._botLevelHandler.skilllevel"), "3");

    MLandVehicle restored;
    restored.SetVehicleClass(vehicleClass);
    restored.ReadSavedVehicle(script.Context().Globals().Field("saved").Field("_vehicle"));
    ASSERT_NE(restored.WeaponDirector(), nullptr);
    EXPECT_EQ(restored.WeaponDirector()->SkillLevel(), 3);
    restored.SetSkillLevel(5);
    EXPECT_EQ(restored.WeaponDirector()->SkillLevel(), 5);

    // Without a director nothing is saved and nothing is made.
    MLandVehicle unarmed;
    unarmed.SetVehicleClass(vehicleClass);
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        unarmed.Save(writer);
    }
    EXPECT_EQ(Saved("_vehicle.weaponDirector"), "nil");
    MLandVehicle plain;
    plain.ReadSavedVehicle(script.Context().Globals().Field("saved").Field("_vehicle"));
    EXPECT_EQ(plain.WeaponDirector(), nullptr);
}

TEST_F(VehicleUnitTest, AUnitWithoutGunsHasTheMinimumRanges) {
    unit.LoadVehicle(nullptr);
    for (int32_t f = 0; f < MVehicle::kGunFunctions; ++f) {
        EXPECT_EQ(unit.gunRange[static_cast<size_t>(f)], 10.0f) << f;
        EXPECT_EQ(unit.gunStrength[static_cast<size_t>(f)], 0.0f) << f;
    }
    EXPECT_EQ(unit.artilleryRange, 10.0f);
    EXPECT_EQ(unit.maxGunRange, 10.0f);
    EXPECT_EQ(unit.antiAirMuzzleVelocity, -1.0f);
    EXPECT_EQ(unit.antiAirRangeSquared, 0.0f);
}

// A dual-purpose mount counts for the artillery with its first shell and for air defence and its
// own function's range and strength with its second.
TEST_F(VehicleUnitTest, ADualPurposeMountCountsForBothRoles) {
    MGun* dual = AddGun(6);
    ASSERT_NE(dual, nullptr);
    unit.LoadVehicle(nullptr);
    ASSERT_EQ(unit.gunLists[6].size(), 1u);
    EXPECT_EQ(unit.gunLists[6][0], dual);
    EXPECT_EQ(unit.allGuns.size(), 1u);
    EXPECT_EQ(unit.gunRange[6], 5000.0f);
    EXPECT_EQ(unit.gunStrength[6], 150.0f);
    EXPECT_EQ(unit.artilleryRange, 2000.0f);
    EXPECT_EQ(unit.maxGunRange, 2000.0f);
    EXPECT_EQ(unit.antiAirMuzzleVelocity, 800.0f);
    EXPECT_EQ(unit.antiAirRangeSquared, 5000.0f * 5000.0f);
}

// The artillery range and the longest range are the longest of the mounts', whatever their order;
// the air-defence muzzle velocity is the first air-defence mount's (a dual mount's second shell).
TEST_F(VehicleUnitTest, RangesTakeTheLongestMountAndTheMuzzleVelocityTheFirst) {
    MGun* light = AddGun(2);
    MGun* heavy = AddGun(4);
    MGun* dual = AddGun(6);
    MGun* machineGun = AddGun(1);
    ASSERT_TRUE(light && heavy && dual && machineGun);
    MBulletClass far{3, cString("far")};
    far.maxRange = 3000.0f;
    GetDeviceClass(3, false)->fireModes.At(0)->bulletClass = &far;
    unit.LoadVehicle(nullptr);
    EXPECT_EQ(unit.gunRange[2], 3000.0f);
    EXPECT_EQ(unit.gunRange[4], 2000.0f);
    EXPECT_EQ(unit.artilleryRange, 3000.0f);
    EXPECT_EQ(unit.maxGunRange, 3000.0f);
    EXPECT_EQ(unit.antiAirMuzzleVelocity, 800.0f);
    GetDeviceClass(3, false)->fireModes.At(0)->bulletClass = &first;
}

TEST_F(VehicleUnitTest, GunsFirstWalksTheListedFunctionsOnly) {
    MGun* a = AddGun(5);
    MGun* b = AddGun(5);
    ASSERT_TRUE(a && b);
    unit.RebuildGunLists();
    struct cCase {
        std::vector<int32_t> functions;
        std::vector<MGun*> expected;
    };
    const cCase cases[] = {{{3, 5, 12}, {a, b}}, {{12}, {}}, {{5, 5, 99}, {a, b, a, b}}, {{1, 2, 3, 12}, {}}};
    for (const cCase& c : cases) {
        std::vector<MGun*> seen;
        GunIterator it;
        for (unit.GunsFirst(c.functions.data(), it); !MVehicle::GunsAtEnd(it); unit.GunsNext(c.functions.data(), it))
            seen.push_back(it.current);
        EXPECT_EQ(seen, c.expected) << c.functions.size();
    }
}

TEST_F(VehicleUnitTest, AnInferiorFailureEmptiesTheListsButKeepsTheTorpedoFlag) {
    ASSERT_NE(AddGun(7), nullptr);
    ASSERT_NE(AddGun(2), nullptr);
    unit.inferiorFailure = true;
    unit.RebuildGunLists();
    EXPECT_TRUE(unit.allGuns.empty());
    for (const std::vector<MGun*>& list : unit.gunLists)
        EXPECT_TRUE(list.empty());
    EXPECT_TRUE(unit.hasTorpedoTubes);
}

// Records the damage levels that fire.
class cLevelUnit : public MVehicle {
public:
    void OnDamageLevelFired(const MFakeExplosionEffect& level, const cVector3& position) override {
        fired.push_back(level.threshold);
        positions.push_back(position);
    }
    std::vector<float> fired;
    std::vector<cVector3> positions;
};

TEST_F(VehicleUnitTest, DamageLevelsFireOnTheWayDownAtMostEveryFifthOfASecond) {
    for (float threshold : {0.75f, 0.5f, 0.4f, 0.9f, 0.3f})
        vehicleClass->fakeExplosionEffects.push_back({threshold, 0, -1, 0});
    vehicleClass->fakeExplosionEffects[1].point = 7; // out of range: the unit's position
    vehicleClass->fakeExplosionPoints.push_back({1.0f, 2.0f, 3.0f});
    cLevelUnit levels;
    levels.SetVehicleClass(vehicleClass);
    levels.maxHP = 100.0f;
    levels.hp = 90.0f;
    cMatrix4 place;
    place.SetTranslation({100.0f, 0.0f, 0.0f});
    levels.SetLocalMatrix(place);

    levels.UpdateDamageLevels(0.05f); // the first check only notes 0.9 (every level above it passes)
    ASSERT_EQ(levels.fired, (std::vector<float>{0.9f}));
    levels.fired.clear();
    levels.positions.clear();
    levels.hp = 40.0f;
    levels.UpdateDamageLevels(0.1f); // within 0.2 s of the last check
    EXPECT_TRUE(levels.fired.empty());
    levels.UpdateDamageLevels(0.15f);
    EXPECT_EQ(levels.fired, (std::vector<float>{0.75f, 0.5f, 0.4f}));
    ASSERT_EQ(levels.positions.size(), 3u);
    EXPECT_EQ(levels.positions[0].x, 101.0f);
    EXPECT_EQ(levels.positions[1].x, 100.0f);
    // A rising fraction fires nothing and keeps the old one.
    levels.fired.clear();
    levels.hp = 80.0f;
    levels.UpdateDamageLevels(0.25f);
    EXPECT_TRUE(levels.fired.empty());
    EXPECT_FLOAT_EQ(levels.damageLevelFraction, 0.4f);
    // A unit that died counts as spent whatever its hit points: the last level goes off.
    levels.deadMeat = true;
    levels.UpdateDamageLevels(0.25f);
    EXPECT_EQ(levels.fired, (std::vector<float>{0.3f}));
    EXPECT_EQ(levels.damageLevelFraction, 0.0f);
    levels.deadMeat = false;

    // A class without levels never checks.
    cLevelUnit plain;
    plain.hp = 0.1f;
    plain.UpdateDamageLevels(1.0f);
    EXPECT_EQ(plain.damageLevelFraction, MFragile::kNoFractionSeen);
    EXPECT_EQ(plain.damageLevelTimer, -1.0f);
}

TEST_F(VehicleUnitTest, VisibilityFadesAtHalfAUnitPerSecond) {
    struct cCase {
        float from, target, seconds, expected;
    };
    const cCase cases[] = {{0.2f, 1.0f, 1.0f, 0.7f}, {0.3f, 0.0f, 0.6f, 0.0f}, {0.9f, 1.0f, 1.0f, 1.0f}};
    for (const cCase& c : cases) {
        MVehicle fading;
        fading.visibility = c.from;
        fading.targetVisibility = c.target;
        const int32_t steps = 10;
        for (int32_t i = 0; i < steps; ++i)
            fading.UpdateDamageLevels(c.seconds / steps);
        EXPECT_NEAR(fading.visibility, c.expected, 1e-5f) << c.from << " -> " << c.target;
    }
}

TEST_F(VehicleUnitTest, AnAirfieldOfACommandBuildingFailsInsteadOfDying) {
    MVehicle command;
    MVehicle airfield;
    airfield.SetTypeCode(69);
    airfield.commandBuilding = &command;
    airfield.inferiorRepairTime = 10.0f;
    airfield.shipYardRepairTime = 30.0f;
    airfield.repairThreshold = 50.0f;
    airfield.damageStateCount = 3;
    airfield.maxHP = 100.0f;
    airfield.hp = 20.0f;
    airfield.TakeDamage(25.0f);
    EXPECT_EQ(airfield.hp, 0.0f);
    EXPECT_TRUE(airfield.inferiorFailure);
    EXPECT_FALSE(airfield.killed);
    EXPECT_EQ(airfield.inferiorFailureTime, 30.0f);
    EXPECT_EQ(airfield.damagedGFXLevel, 2);
    // Damage waits for the failure to run out; the failure is not started again.
    airfield.SetHP(10.0f);
    airfield.TakeDamage(5.0f);
    EXPECT_EQ(airfield.hp, 10.0f);
    airfield.UpdateDamageLevels(29.0f);
    EXPECT_NEAR(airfield.inferiorFailureTime, 1.0f, 1e-5f);
    airfield.UpdateDamageLevels(2.0f);
    EXPECT_EQ(airfield.inferiorFailureTime, 0.0f);
    airfield.TakeDamage(5.0f);
    EXPECT_EQ(airfield.hp, 5.0f);
    EXPECT_EQ(airfield.damagedGFXLevel, 0);
    // Repaired to the threshold: the failure ends.
    airfield.SetHP(60.0f);
    EXPECT_FALSE(airfield.inferiorFailure);

    MVehicle alone;
    alone.maxHP = 10.0f;
    alone.hp = 10.0f;
    alone.TakeDamage(20.0f);
    EXPECT_TRUE(alone.killed);
}

TEST_F(VehicleUnitTest, InferiorFailureNamesOtherThanTheOneAreRefused) {
    bool state = true;
    EXPECT_FALSE(unit.SetInferiorFailureByName("Fire"));
    EXPECT_FALSE(unit.GetInferiorFailureByName("", state));
    EXPECT_FALSE(unit.ClearInferiorFailureByName(nullptr));
    EXPECT_TRUE(unit.SetInferiorFailureByName("inferiorfailure"));
    EXPECT_TRUE(unit.GetInferiorFailureByName("INFERIORFAILURE", state));
    EXPECT_TRUE(state);
}

// Role messages hand the mounts of a role to a player or back to automatic control.
TEST_F(VehicleUnitTest, RoleMessagesHandTheMountsOfARoleOver) {
    MGun* aa = AddGun(1);
    MGun* dual = AddGun(6);
    MGun* artillery = AddGun(3);
    MGun* torpedo = AddGun(7);
    ASSERT_TRUE(aa && dual && artillery && torpedo);
    unit.RebuildGunLists();
    for (MGun* gun : {aa, dual, artillery, torpedo})
        gun->SetRoleOwner(0, 2);

    // Bits exactly 8 release the air defence like bit 4; the dual mount stays with the artillery
    // role's controller.
    unit.SetRoleOwner(4, 2);
    MRoleOwnerMsg release;
    release.roleMask = 8;
    release.playerIndex = 2;
    release.take = 0;
    EXPECT_TRUE(unit.HandleMessage(release));
    EXPECT_EQ(aa->roleOwner[0], SGameEntity::kNoOwner);
    EXPECT_EQ(dual->roleOwner[0], 2);
    EXPECT_EQ(artillery->roleOwner[0], 2);

    MRoleOwnerMsg take;
    take.roleMask = 32;
    take.playerIndex = 5;
    take.take = 1;
    unit.HandleMessage(take);
    EXPECT_EQ(torpedo->roleOwner[0], 5);
    take.roleMask = 16;
    unit.HandleMessage(take);
    EXPECT_EQ(artillery->roleOwner[0], 5);
    EXPECT_EQ(dual->roleOwner[0], 5);
    take.take = 0;
    unit.HandleMessage(take);
    EXPECT_EQ(artillery->roleOwner[0], SGameEntity::kNoOwner);
}

// The direct owner comes from the network: only a player slot, 8 or 9 is taken.
TEST_F(VehicleUnitTest, HostileOwnerValuesAreRefused) {
    struct cCase {
        uint32_t value;
        int32_t expected;
    };
    const cCase cases[] = {{9, 9}, {3, 3}, {200, 3}, {static_cast<uint32_t>(-1), 3}, {10, 3}};
    for (const cCase& c : cases) {
        MRoleOwnerMsg message;
        message.entityWide = true;
        message.playerIndex = c.value;
        EXPECT_TRUE(unit.HandleMessage(message));
        EXPECT_EQ(unit.owner, c.expected) << c.value;
        EXPECT_EQ(unit.ownerSlot, c.expected) << c.value;
    }
    // 9, "anyone", names no player record; the update leaves player control alone.
    unit.playerControl = true;
    unit.SetRoleOwner(0, 9);
    EXPECT_FALSE(MNetEntity::IsPlayerSlot(9));
    EXPECT_FALSE(MNetEntity::GetPlayerSlotFlag(9));
    EXPECT_FALSE(MNetEntity::GetPlayerSlotFlag(-1));
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(unit, 9), 9);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(unit, 18), SGameEntity::kNoOwner);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(unit, -1), SGameEntity::kNoOwner);
    unit.Update(0.05f);
    EXPECT_TRUE(unit.playerControl);
}

// A unit whose velocity and turn the kinds supply.
class cVelocityUnit : public MVehicle {
public:
    void GetVelocity(cVector3& out) override { out = velocity; }
    cVector3 velocity;
};

TEST_F(VehicleUnitTest, PredictionFollowsTheTurnCircle) {
    cVelocityUnit moving;
    moving.velocity = {0.0f, 0.0f, 10.0f};
    cVector3 out;
    moving.PredictPosition(out, 2.0f);
    EXPECT_NEAR(out.z, 20.0f, 1e-4f);
    // A sideways acceleration of 1 at 10 m/s turns at 0.1 rad/s on a circle of 100 m: a quarter
    // circle, then a half one, towards the acceleration.
    moving.acceleration = {1.0f, 0.0f, 0.0f};
    moving.PredictPosition(out, 5.0f * 3.1415927f);
    EXPECT_NEAR(out.x, 100.0f, 1e-2f);
    EXPECT_NEAR(out.z, 100.0f, 1e-2f);
    moving.PredictPosition(out, 10.0f * 3.1415927f);
    EXPECT_NEAR(out.x, 200.0f, 1e-2f);
    EXPECT_NEAR(out.z, 0.0f, 1e-2f);
    // Slow units and tiny turns go straight.
    moving.velocity = {0.0f, 0.0f, 0.5f};
    moving.PredictPosition(out, 2.0f);
    EXPECT_NEAR(out.z, 1.0f, 1e-5f);
    EXPECT_NEAR(out.x, 0.0f, 1e-5f);
}

TEST_F(VehicleUnitTest, AnImpulseDecaysToNothing) {
    unit.impulseLinearStart = {2.0f, 0.0f, 0.0f};
    unit.impulseTime = 1.0f;
    unit.DecayImpulse(0.5f);
    EXPECT_EQ(unit.impulseLinear.x, 1.0f);
    EXPECT_EQ(unit.impulseAngular.x, 0.0f);
    unit.DecayImpulse(0.75f);
    EXPECT_EQ(unit.impulseTime, 0.0f);
    EXPECT_EQ(unit.impulseLinear.x, 0.0f);
    EXPECT_EQ(unit.impulseLinearStart.x, 0.0f);
}

TEST_F(VehicleUnitTest, PlacementAndImpulsesMoveTheUnit) {
    unit.SetPosition({5.0f, 0.0f, 7.0f});
    EXPECT_EQ(unit.placedPosition.z, 7.0f);
    EXPECT_EQ(unit.GetWorldPosition().x, 5.0f);
    // A new heading turns the unit where it stands.
    unit.SetHeading(0.75f);
    EXPECT_NEAR(unit.GetWorldHeading(), 0.75f, 1e-5f);
    EXPECT_EQ(unit.GetWorldPosition().x, 5.0f);
    EXPECT_EQ(unit.GetWorldPosition().z, 7.0f);
    EXPECT_EQ(unit.placedPosition.x, 5.0f);
    unit.SetHeading(0.0f);
    unit.impulseLinear = {1.0f, 2.0f, 0.0f};
    unit.ApplyImpulse();
    EXPECT_TRUE(unit.impulseActive);
    EXPECT_EQ(unit.GetWorldPosition().y, 2.0f);
    EXPECT_EQ(unit.placedPosition.x, 5.0f); // an impulse is no placement
    unit.impulseAngular = {0.5f, 0.0f, 0.0f};
    unit.ApplyImpulse();
    EXPECT_NEAR(unit.GetWorldHeading(), -0.5f, 1e-4f);
    unit.ResetImpulse();
    unit.ApplyImpulse();
    EXPECT_FALSE(unit.impulseActive);
}

TEST_F(VehicleUnitTest, LaunchSlotsKeepTenUnitsAndCountEveryLaunch) {
    vehicleClass->catapultLaunchStock = 12;
    unit.SetLaunchesLeft(50);
    EXPECT_EQ(unit.launchesLeft, 12);
    std::vector<std::unique_ptr<MVehicle>> planes;
    for (int32_t i = 0; i < 11; ++i) {
        planes.push_back(std::make_unique<MVehicle>());
        unit.AddLaunchedUnit(planes.back().get());
    }
    EXPECT_EQ(unit.CountLaunchedUnits(), 10);
    EXPECT_EQ(unit.GetLastLaunchedUnit(), planes[9].get()); // the eleventh found no slot
    EXPECT_EQ(unit.launchesLeft, 1);
    // A launched unit that is removed from the world frees its slot for the next launch.
    planes[3]->NotifyRemoved();
    planes[3].reset();
    EXPECT_EQ(unit.CountLaunchedUnits(), 9);
    unit.AddLaunchedUnit(planes[10].get());
    EXPECT_EQ(unit.CountLaunchedUnits(), 10);
    EXPECT_EQ(unit.GetLastLaunchedUnit(), planes[10].get());
    EXPECT_EQ(unit.launchesLeft, 0);
    unit.SetLaunchesLeft(-3);
    EXPECT_EQ(unit.launchesLeft, 0);
    vehicleClass->catapultLaunchStock = 0;
    unit.SetLaunchesLeft(5);
    EXPECT_EQ(unit.launchesLeft, 0);
}

// The damage levels of a class are read by their decimal keys; a plain array gives none.
TEST_F(VehicleUnitTest, DamageLevelsAreReadByDecimalKeys) {
    ASSERT_TRUE(script.Run("VehicleClass = {[1] = {FakeExplosionEffects = {['0'] = {0.75, 2, -1, 0},"
                           " ['1'] = {0.5, 999999999999, 4, 7}}}, [2] = {FakeExplosionEffects = {{0.5, 1, 1, 1}}}}"));
    MVehicleClass keyed(1, cString("keyed"));
    keyed.LoadClass(script.Context().Globals().Field("VehicleClass").Index(1));
    ASSERT_EQ(keyed.fakeExplosionEffects.size(), 2u);
    EXPECT_EQ(keyed.fakeExplosionEffects[0].threshold, 0.75f);
    EXPECT_EQ(keyed.fakeExplosionEffects[0].point, 2);
    EXPECT_EQ(keyed.fakeExplosionEffects[1].point, -1);
    EXPECT_EQ(keyed.fakeExplosionEffects[1].trafficItem, 4);
    EXPECT_EQ(keyed.fakeExplosionEffects[1].effectId, 7);
    MVehicleClass plain(2, cString("plain"));
    plain.LoadClass(script.Context().Globals().Field("VehicleClass").Index(2));
    EXPECT_TRUE(plain.fakeExplosionEffects.empty());
}

} // namespace

namespace {

// Notes the group and time the node asks it for.
class cNotingAnimator : public c3dNodeAnimator {
public:
    bool SampleMatrix(cMatrix4&, int32_t groupIndex, float time) override {
        played.emplace_back(groupIndex, time);
        return false;
    }
    std::vector<std::pair<int32_t, float>> played;
};

// The HUD takes the unit launched last only while it can be played; a squadron is judged by its
// leading plane.
TEST_F(VehicleUnitTest, TheLastLaunchedUnitGoesToTheHudSelectionOnlyWhilePlayable) {
    static SEntity* selected = nullptr;
    selected = nullptr;
    EXPECT_FALSE(unit.SelectLastLaunchedUnit()); // nothing launched yet

    auto launched = std::make_unique<MVehicle>();
    launched->active = true;
    unit.AddLaunchedUnit(launched.get());
    EXPECT_FALSE(unit.SelectLastLaunchedUnit()); // no HUD to take it
    SetHudSelection({[](SEntity* chosen) { selected = chosen; }, nullptr});
    const struct {
        const char* why;
        bool active, deadMeat, removalPending, frozen;
        bool handed;
    } cases[] = {
        {"playable", true, false, false, false, true}, {"inactive", false, false, false, false, false},
        {"dead", true, true, false, false, false},     {"on its way out", true, false, true, false, false},
        {"frozen", true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        selected = nullptr;
        launched->active = c.active;
        launched->deadMeat = c.deadMeat;
        launched->removalPending = c.removalPending;
        launched->frozen = c.frozen;
        EXPECT_EQ(unit.SelectLastLaunchedUnit(), c.handed);
        EXPECT_EQ(selected, c.handed ? launched.get() : nullptr);
    }

    // A squadron launched after it: its own flags do not count, its leader's do.
    auto squadron = std::make_unique<MPlaneSquadron>();
    unit.AddLaunchedUnit(squadron.get());
    selected = nullptr;
    EXPECT_FALSE(unit.SelectLastLaunchedUnit()); // no planes
    auto leader = std::make_unique<MPlane>();
    ASSERT_TRUE(squadron->AddPlane(leader.get(), 0));
    leader->active = true;
    squadron->active = false;
    EXPECT_TRUE(unit.SelectLastLaunchedUnit());
    EXPECT_EQ(selected, squadron.get());
    selected = nullptr;
    leader->deadMeat = true;
    squadron->active = true;
    EXPECT_FALSE(unit.SelectLastLaunchedUnit());
    EXPECT_EQ(selected, nullptr);
    SetHudSelection({});
}

} // namespace

TEST_F(VehicleUnitTest, TheScriptAnimationLoopsOnTheModelRoot) {
    cRefPtr<c3dNode> root;
    root.Attach(new c3dNode(cString("root")));
    cRefPtr<cNotingAnimator> animator;
    animator.Attach(new cNotingAnimator);
    cRefPtr<cAnimGroupTable> groups;
    groups.Attach(new cAnimGroupTable);
    groups->Add(cString("idle"));
    groups->SetLength(groups->Add(cString("Sink")), 4.0f);
    animator->SetGroupTable(groups.Get());
    root->SetAnimator(animator.Get());
    unit.modelRoot = root.Get();

    GetWorldClock().worldTime = 100.0f;
    // Started 9 s ago: 9 mod 4 = 1 s into the group.
    unit.StartScriptAnim(cString("sink"), 9.0f);
    unit.UpdateDamageLevels(0.05f);
    ASSERT_EQ(animator->played.size(), 1u);
    EXPECT_EQ(animator->played[0].first, 1);
    EXPECT_FLOAT_EQ(animator->played[0].second, 1.0f);
    // No name plays the first group; an unknown one and a stopped animation play nothing.
    unit.StartScriptAnim(cString(), 0.5f);
    unit.UpdateDamageLevels(0.05f);
    ASSERT_EQ(animator->played.size(), 2u);
    EXPECT_EQ(animator->played[1].first, 0);
    EXPECT_FLOAT_EQ(animator->played[1].second, 0.5f);
    unit.StartScriptAnim(cString("wave"), 0.0f);
    unit.UpdateDamageLevels(0.05f);
    unit.StartScriptAnim(cString("sink"), 0.0f);
    unit.StopScriptAnim();
    unit.UpdateDamageLevels(0.05f);
    EXPECT_EQ(animator->played.size(), 2u);
    unit.modelRoot = nullptr;
    GetWorldClock().worldTime = 0.0f;
}

TEST_F(VehicleUnitTest, TheClassEffectLoopsOnTheModelRootUntilSwitchedOff) {
    class cSmokingUnit : public MVehicle {
    public:
        cEffectDef* ClassLoopEffect() const override { return smoke; }
        cEffectDef* smoke = nullptr;
    };
    cSmokingUnit smoking;
    // Without a model root or an effect nothing starts.
    smoking.SetClassEffect(true);
    EXPECT_EQ(smoking.ClassEffect(), nullptr);
    cRefPtr<c3dNode> root;
    root.Attach(new c3dNode(cString("root")));
    smoking.modelRoot = root.Get();
    smoking.SetClassEffect(true);
    EXPECT_EQ(smoking.ClassEffect(), nullptr);

    smoking.smoke = GetEffectById(7, true);
    ASSERT_NE(smoking.smoke, nullptr);
    AddQuietElement(smoking.smoke);
    smoking.SetClassEffect(true);
    cEffect* running = smoking.ClassEffect();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->AttachedNode(), root.Get());
    EXPECT_EQ(running->Definition(), smoking.smoke);
    EXPECT_EQ(running->LocalMatrix().Translation(), cVector3());
    // One runs at a time.
    smoking.SetClassEffect(true);
    EXPECT_EQ(smoking.ClassEffect(), running);
    running->AddRef();
    smoking.StopEffects();
    EXPECT_EQ(smoking.ClassEffect(), nullptr);
    EXPECT_TRUE(running->stopped);
    EXPECT_TRUE(running->autoRelease);
    running->Release();
    smoking.SetClassEffect(false);
    ReleaseRef(smoking.smoke);
    smoking.modelRoot = nullptr;
}

// The kill event of a unit destroyed in play names the last attacker and its player slot as the
// unit's damage record keeps them; an attacker that is gone is named by none, its slot still kept.
TEST_F(VehicleUnitTest, AUnitDestroyedInPlayReportsItsLastAttacker) {
    GetWarningManager();
    script.Game().state = GGame::kStateInGame;
    GetWorldClock().worldTime = 5.0f;
    unit.killReason = KillReason::kHarm;
    unit.SetName("victim");
    auto raider = std::make_unique<MVehicle>();
    raider->SetName("raider");
    MNetEntity* record = unit.GetNetEntity();
    ASSERT_NE(record, nullptr);
    record->SetLastAttacker(raider->Id());
    record->lastBantoPlayerIndex = 3;
    {
        cDebugLogCapture log;
        unit.OnRemoved();
        EXPECT_TRUE(log.Has("event kill victim raider 3"));
    }
    raider.reset();
    record->lastBantoPlayerIndex = 5;
    {
        cDebugLogCapture log;
        unit.OnRemoved();
        EXPECT_TRUE(log.Has("event kill victim - 5"));
    }
    record->ResetLastAttacker();
    script.Game().state = GGame::kStateConstructed;
    GetWorldClock().worldTime = 0.0f;
}

TEST_F(VehicleUnitTest, AUnitDestroyedInPlayStopsItsGunsAndIsNoLongerThePlayers) {
    MGun* gun = AddGun(3);
    ASSERT_NE(gun, nullptr);
    script.Game().state = GGame::kStateInGame;
    const struct {
        float time;
        int32_t reason;
        bool stops;
    } cases[] = {{5.0f, KillReason::kHarm, true}, {0.5f, KillReason::kHarm, false}, {5.0f, KillReason::kSoft, false}};
    for (const auto& c : cases) {
        GetWorldClock().worldTime = c.time;
        gun->continuousFire = true;
        unit.killReason = c.reason;
        SetPlayerUnit(&unit);
        unit.playerControl = true;
        unit.OnRemoved();
        EXPECT_EQ(gun->continuousFire, !c.stops) << c.time << " " << c.reason;
        EXPECT_FALSE(unit.playerControl);
        EXPECT_EQ(GetControlledEntity(), nullptr);
    }
    // Another unit's removal leaves the player's unit alone.
    MVehicle other;
    SetPlayerUnit(&unit);
    other.OnRemoved();
    EXPECT_EQ(GetControlledEntity(), &unit);
    SetPlayerUnit(nullptr);
    script.Game().state = GGame::kStateConstructed;
    GetWorldClock().worldTime = 0.0f;
}
