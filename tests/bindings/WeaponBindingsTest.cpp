#include "bindings/BindingGame.h"
#include "units/BulletClass.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/air/PlaneKinds.h"
#include "units/air/PlaneLoadout.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/weapons/AmmunitionFired.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/TorpedoEntity.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/WarningManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// A unit "boat" with a torpedo tube "tube" (DeviceClass 1) and a flak gun "flak" (DeviceClass 2,
// Throw 0.1, firing "AA 25mm"), both reloading for 5 s.
class WeaponBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ClearBulletClasses();
        ASSERT_TRUE(script.Run("Bullets = {[3] = {Type = 'Bullet', Name = 'AA 25mm', V0 = 900, Range = 2500}}\n"
                               "DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO',"
                               "  Bullet = {{ReloadTime = 5}}},"
                               "  [2] = {Type = 'Rapid_Turning_Gun', Function = 'FLAK',"
                               "  Bullet = {{Bullet = 3, ReloadTime = 5, Throw = 0.1}}}}"));
        unit = script.Adopt(new MVehicle(), "boat", EntityType::kVehicle, {0, 10, 0});
        tube = AddGun(1, "tube");
        flak = AddGun(2, "flak");
        ASSERT_TRUE(tube && flak);
        for (MGun* gun : {tube, flak})
            gun->SetReloadTime(0, 5.0f, true);
    }
    void TearDown() override {
        ClearDeviceClasses();
        ClearBulletClasses();
    }

    MGun* AddGun(int32_t classIndex, const char* name) {
        MDeviceClass* deviceClass = GetDeviceClass(classIndex, false);
        if (!deviceClass) return nullptr;
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* gun = dynamic_cast<MGun*>(made.get());
        if (!gun) return nullptr;
        made.release();
        gun->SetName(name);
        gun->AddToScene(unit, script.game.world.worldObjects.get(), cMatrix4::Identity());
        SEntity::InitOne(gun, false);
        script.Run(std::string(name) + " = thisTable['" + gun->Key().CStr() + "']");
        return gun;
    }

    cBindingGame script;
    MVehicle* unit = nullptr;
    MGun* tube = nullptr;
    MGun* flak = nullptr;
};

} // namespace

TEST_F(WeaponBindingsTest, ReloadTorpedoesLoadsOnlyTheTorpedoMounts) {
    ASSERT_TRUE(script.Run("ReloadTorpedoes(boat)"));
    EXPECT_FLOAT_EQ(tube->reloadTime[0], 0.0f);
    EXPECT_FLOAT_EQ(flak->reloadTime[0], 5.0f);
}

TEST_F(WeaponBindingsTest, ForcedShotsRepeatTheLastOrTakeTheGivenDispersion) {
    flak->throwAzimuth = 1.0f;
    flak->throwRadius = 0.05f;
    // Loaded first, so the reloading barrel fires; the last dispersion is kept.
    ASSERT_TRUE(script.Run("GunForceFire(flak)"));
    EXPECT_EQ(flak->projectilesCreated, 1);
    EXPECT_FLOAT_EQ(flak->throwAzimuth, 1.0f);
    EXPECT_FLOAT_EQ(flak->throwRadius, 0.05f);
    EXPECT_FLOAT_EQ(flak->reloadTime[0], 5.0f);
    // Fired as it is (still reloading), with the given dispersion.
    ASSERT_TRUE(script.Run("GunForceFireWithAngle(flak, 2, 0.3)"));
    EXPECT_EQ(flak->projectilesCreated, 2);
    EXPECT_FLOAT_EQ(flak->throwAzimuth, 2.0f);
    EXPECT_FLOAT_EQ(flak->throwRadius, 0.3f);
    // A unit that is no mount, and a device class without projectiles, do nothing.
    ASSERT_TRUE(script.Run("GunForceFire(boat); HitTarget(boat, 9, boat, {x = 0, y = 0, z = 0},"
                           " {x = 0, y = 0, z = 10}, 100, false)"));
    EXPECT_EQ(flak->projectilesCreated, 2);
}

// The script's reload of a squadron's bomb platforms: each plane of the squadron hangs its full
// load again (a bomb still hanging counts), a plane of no squadron keeps what it has, and the
// squadron's loadout counts as changed.
TEST(PlaneReloadBombPlatformsTest, EveryPlaneOfTheSquadronTakesItsFullLoadBack) {
    cBindingGame script;
    PlaneLoadout loadout(script.game);
    auto* wing = script.Adopt(new MPlaneSquadron(), "wing", EntityType::kPlaneSquadron, {});
    std::vector<std::unique_ptr<MPlane>> planes;
    std::vector<MBombPlatformEntity*> racks;
    for (int32_t i = 0; i < 3; ++i) {
        planes.push_back(CreatePlaneOfKind(VehicleKind::Fighter, 0));
        racks.push_back(loadout.Mount(*planes.back(), PlaneLoadout::kBombs, 3));
        ASSERT_NE(racks.back(), nullptr);
    }
    ASSERT_TRUE(wing->AddPlane(planes[0].get(), 1));
    ASSERT_TRUE(wing->AddPlane(planes[1].get(), 2));
    // The first and the outsider have dropped everything, the second one of three.
    for (const size_t emptied : {size_t{0}, size_t{2}}) {
        delete racks[emptied]->HangingBomb();
        racks[emptied]->ammo = 0;
    }
    racks[1]->ammo = 1;
    wing->membershipChanged = false;

    ASSERT_TRUE(script.Run("PlaneReloadBombPlatforms(wing)")) << script.lastError;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(racks[i]->HangingBomb(), nullptr) << i;
        EXPECT_EQ(racks[i]->ammo, 2) << i;
        EXPECT_EQ(racks[i]->GetTotalAmmo(), 3) << i;
        EXPECT_FLOAT_EQ(racks[i]->reloadCountdown, racks[i]->reloadPeriod) << i;
    }
    EXPECT_EQ(racks[2]->GetTotalAmmo(), 0);
    EXPECT_TRUE(wing->membershipChanged);
    // Anything but a squadron reloads nothing.
    wing->membershipChanged = false;
    script.Add("boat", EntityType::kVehicle);
    ASSERT_TRUE(script.Run("PlaneReloadBombPlatforms(boat)")) << script.lastError;
    EXPECT_FALSE(wing->membershipChanged);
    wing->RemovePlane(planes[0].get(), false);
    wing->RemovePlane(planes[1].get(), false);
}

// The script's reloading question goes to the squadron's first plane: true while one of its
// platforms is empty, false once reloaded, and false for a squadron without planes or anything
// that is no plane.
TEST(GetPlaneIsReloadingTest, TheSquadronAnswersForItsFirstPlane) {
    cBindingGame script;
    PlaneLoadout loadout(script.game);
    auto* wing = script.Adopt(new MPlaneSquadron(), "wing", EntityType::kPlaneSquadron, {});
    script.Add("boat", EntityType::kVehicle);
    ASSERT_TRUE(script.Run("r = GetPlaneIsReloading(wing)")) << script.lastError;
    EXPECT_EQ(script.Text("r"), "false");
    std::unique_ptr<MPlane> lead = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    MBombPlatformEntity* rack = loadout.Mount(*lead, PlaneLoadout::kBombs, 1);
    ASSERT_NE(rack, nullptr);
    ASSERT_TRUE(wing->AddPlane(lead.get(), 1));
    const std::pair<const char*, const char*> cases[] = {{"wing", "false"}, {"boat", "false"}, {"nil", "false"}};
    for (const auto& [argument, expected] : cases) {
        ASSERT_TRUE(script.Run(std::string("r = GetPlaneIsReloading(") + argument + ")")) << script.lastError;
        EXPECT_EQ(script.Text("r"), expected) << argument;
    }
    delete rack->HangingBomb();
    rack->ammo = 0;
    ASSERT_TRUE(script.Run("r = GetPlaneIsReloading(wing)")) << script.lastError;
    EXPECT_EQ(script.Text("r"), "true");
    ASSERT_TRUE(script.Run("PlaneReloadBombPlatforms(wing) r = GetPlaneIsReloading(wing)")) << script.lastError;
    EXPECT_EQ(script.Text("r"), "false");
    wing->RemovePlane(lead.get(), false);
}

// A forced release counts a drop for each plane in flight: one plane by itself, or every plane of a
// squadron; a plane on the runway, a shot-down one and anything that is no plane release nothing.
TEST(ForceReleaseBindingsTest, OnlyPlanesInFlightRelease) {
    cBindingGame script;
    auto* wing = script.Adopt(new MPlaneSquadron(), "wing", EntityType::kPlaneSquadron, {});
    std::vector<std::unique_ptr<MPlane>> planes;
    for (int32_t i = 0; i < 3; ++i) {
        planes.push_back(CreatePlaneOfKind(VehicleKind::Fighter, 0));
        planes.back()->flight.planestate = PlaneState::kFlying;
    }
    planes[1]->flight.planestate = PlaneState::kRunway;
    planes[2]->flight.dead = true;
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(wing->AddPlane(planes[static_cast<size_t>(i)].get(), i + 1));
    MPlane* lone = script.Adopt(CreatePlaneOfKind(VehicleKind::Fighter, 0).release(), "lone", EntityType::kPlane, {});
    lone->flight.planestate = PlaneState::kFlying;
    script.Add("boat", EntityType::kVehicle);

    ASSERT_TRUE(script.Run("SquadronForceRelease(wing) SquadronForceRelease(boat) PlaneForceRelease(boat)"))
        << script.lastError;
    EXPECT_EQ(planes[0]->numBombsTriggered, 1);
    EXPECT_EQ(planes[1]->numBombsTriggered, 0);
    EXPECT_EQ(planes[2]->numBombsTriggered, 0);
    EXPECT_EQ(lone->numBombsTriggered, 0);
    ASSERT_TRUE(script.Run("PlaneForceRelease(lone) PlaneForceRelease(lone) PlaneForceRelease(wing)"))
        << script.lastError;
    EXPECT_EQ(lone->numBombsTriggered, 2);
    EXPECT_EQ(planes[0]->numBombsTriggered, 1);
    lone->flight.planestate = PlaneState::kWater;
    ASSERT_TRUE(script.Run("PlaneForceRelease(lone)")) << script.lastError;
    EXPECT_EQ(lone->numBombsTriggered, 2);
    for (auto& plane : planes)
        wing->RemovePlane(plane.get(), false);
}

// A drop from a plane's platform tells the mission's warnings about the plane's squadron (its
// armament may have changed), with or without a bomb to drop; a plane of no squadron tells nothing.
TEST(PlatformDropWarningTest, TheDroppingPlanesSquadronRaisesItsAmmunitionEvent) {
    cBindingGame script;
    PlaneLoadout loadout(script.game);
    auto* wing = script.Adopt(new MPlaneSquadron(), "wing", EntityType::kPlaneSquadron, {});
    std::unique_ptr<MPlane> member = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    std::unique_ptr<MPlane> loner = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    MBombPlatformEntity* memberRack = loadout.Mount(*member, PlaneLoadout::kBombs, 1);
    MBombPlatformEntity* lonerRack = loadout.Mount(*loner, PlaneLoadout::kBombs, 1);
    ASSERT_NE(memberRack, nullptr);
    ASSERT_NE(lonerRack, nullptr);
    ASSERT_TRUE(wing->AddPlane(member.get(), 1));
    WarningManager* warnings = GetWarningManager();
    const int32_t before = warnings->CountUnitEvents("ammoType", nullptr);
    for (MBombPlatformEntity* rack : {memberRack, lonerRack}) {
        const std::unique_ptr<SEntity> bomb(rack->HangingBomb());
        rack->DropBomb(true, 0.0f, 0.0f);
    }
    EXPECT_EQ(warnings->CountUnitEvents("ammoType", wing), 1);
    EXPECT_EQ(warnings->CountUnitEvents("ammoType", nullptr), before + 1);
    // The empty rack's request still counts as a drop.
    memberRack->DropBomb(true, 0.0f, 0.0f);
    EXPECT_EQ(warnings->CountUnitEvents("ammoType", wing), 2);
    wing->RemovePlane(member.get(), false);
}

// The script's switch of a target type in a unit's weapon director: a group above 11 or a type
// outside 0..96 changes nothing, a negative group switches the type in all 12 groups.
TEST(WeaponDirectorBindingTest, GroupsAndTypesOutsideTheTableChangeNothing) {
    struct cDirected : MVehicle {
        cDirected() : director(std::make_unique<MUnitHelperBot>(this)) {}
        MUnitHelperBot* WeaponDirector() const override { return director.get(); }
        std::unique_ptr<MUnitHelperBot> director;
    };
    cBindingGame script;
    auto* unit = script.Adopt(new cDirected(), "boat", EntityType::kVehicle, {});
    const MUnitHelperBot& director = *unit->director;
    const auto allOn = [&director] {
        for (int32_t row = 0; row < MUnitHelperBot::kFunctions; ++row)
            for (int32_t type = 0; type < MUnitHelperBot::kUnitTypes; ++type)
                if (!director.IsTargetEnabled(row, type)) return false;
        return true;
    };
    ASSERT_TRUE(allOn());
    ASSERT_TRUE(script.Run("SetWeaponDirectorTargetEnable(boat, 7, 12, false)\n"
                           "SetWeaponDirectorTargetEnable(boat, 97, 3, false)\n"
                           "SetWeaponDirectorTargetEnable(boat, 1000, false)\n"
                           "SetWeaponDirectorTargetEnable(boat, -1, 3, false)"))
        << script.lastError;
    EXPECT_TRUE(allOn());
    ASSERT_TRUE(script.Run("SetWeaponDirectorTargetEnable(boat, 7, 11, false)")) << script.lastError;
    EXPECT_FALSE(director.IsTargetEnabled(11, 7));
    EXPECT_TRUE(director.IsTargetEnabled(10, 7));
    // A negative group names no group: only the three-argument form reaches every group.
    ASSERT_TRUE(script.Run("SetWeaponDirectorTargetEnable(boat, 96, -1, false)")) << script.lastError;
    for (int32_t row = 0; row < MUnitHelperBot::kFunctions; ++row)
        EXPECT_TRUE(director.IsTargetEnabled(row, 96)) << row;
    ASSERT_TRUE(script.Run("SetWeaponDirectorTargetEnable(boat, 5, false)")) << script.lastError;
    for (int32_t row = 0; row < MUnitHelperBot::kFunctions; ++row)
        EXPECT_FALSE(director.IsTargetEnabled(row, 5)) << row;
}

// The shot's ammunition is asked by its name in any case, within the last seconds of game time;
// a name outside the list asks for "NONE", which nothing fires.
TEST_F(WeaponBindingsTest, HasFiredKnowsTheAmmunitionByNameForTheGivenSeconds) {
    SetWorldTime(10.0f);
    EXPECT_EQ(script.Text("HasFired(boat, 'aa machinegun', 5)"), "false");
    ASSERT_TRUE(script.Run("GunForceFire(flak)"));
    const MBulletClass* shell = flak->DeviceClass()->fireModes.At(0)->bulletClass;
    ASSERT_NE(shell, nullptr);
    std::string name = GetProjectileTypeName(shell->kind);
    std::string mixed = name;
    for (size_t i = 0; i < mixed.size(); i += 2)
        mixed[i] = static_cast<char>(std::tolower(mixed[i]));
    const struct {
        float now;
        std::string expression;
        const char* fired;
    } kCases[] = {
        {14.9f, "HasFired(boat, '" + mixed + "', 5)", "true"}, {15.1f, "HasFired(boat, '" + name + "', 5)", "false"},
        {15.1f, "HasFired(boat, '" + name + "', 6)", "true"},  {11.0f, "HasFired(boat, 'no such shell', 5)", "false"},
        {11.0f, "HasFired(flak, '" + name + "', 5)", "false"},
    };
    for (const auto& c : kCases) {
        SetWorldTime(c.now);
        EXPECT_EQ(script.Text(c.expression), c.fired) << c.expression << " at " << c.now;
    }
}

namespace {

// Torpedoes of two ships and of a squadron's two planes in the world's torpedo list: the first
// plane's still hangs under it, the second plane's has dropped.
class TorpedoListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ships[0] = script.Adopt(new MShip(), "Hunter", EntityType::kShip, {});
        ships[1] = script.Adopt(new MShip(), "Other", EntityType::kShip, {500, 0, 0});
        squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 100, 0});
        for (int32_t i = 0; i < 2; ++i) {
            planes[i] = script.Adopt(new MPlane(), i == 0 ? "Carrying" : "Dropped", EntityType::kPlane, {0, 100, 0});
            squadron->SetPlane(i, planes[i]);
        }
        SEntity* launchers[] = {ships[0], ships[0], ships[1], planes[0], planes[1]};
        const char* names[] = {"T1", "T2", "T3", "T4", "T5"};
        for (int32_t i = 0; i < 5; ++i) {
            torpedoes[i] = AddTorpedo(names[i], 50.0f * i);
            torpedoes[i]->part.SetOwner(launchers[i]);
            torpedoes[i]->flying = i != 3;
        }
    }
    // A torpedo joins the world's list as it loads.
    MTorpedoEntity* AddTorpedo(const char* name, float z) {
        auto* torpedo = new MTorpedoEntity();
        torpedo->SetName(name);
        cMatrix4 local;
        local.SetTranslation({0.0f, -3.0f, z});
        torpedo->AddToScene(nullptr, script.game.world.worldObjects.get(), local);
        SEntity::InitOne(torpedo, false);
        EXPECT_TRUE(torpedo->InTorpedoList());
        script.Run(std::string(name) + " = thisTable['" + torpedo->Key().CStr() + "']");
        return torpedo;
    }
    // The names of a list's torpedoes in list order.
    std::string Names(const std::string& list) {
        return script.Text("(function() local s = '' for _, t in ipairs(" + list +
                           ") do s = s .. GetGuiName(t) end return s end)()");
    }
    cBindingGame script;
    MShip* ships[2] = {};
    MPlaneSquadron* squadron = nullptr;
    MPlane* planes[2] = {};
    MTorpedoEntity* torpedoes[5] = {};
};

} // namespace

TEST_F(TorpedoListTest, TheListsTakeTheLaunchersRunningTorpedoesAndTheKillLeavesTheOthers) {
    torpedoes[1]->frozen = true;
    const struct {
        const char* list;
        const char* names;
    } kCases[] = {
        {"GetShipTorpedoes(Hunter)", "T1"},         {"GetShipTorpedoes(Wing)", ""},
        {"GetSquadTorpedoes(Wing)", "T5"},          {"GetSquadTorpedoes(Wing, true)", "T4T5"},
        {"GetSquadTorpedoes(Wing, true, 1)", "T5"}, {"GetSquadTorpedoes(Hunter, true)", ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Names(c.list), c.names) << c.list;
    torpedoes[1]->frozen = false;

    ASSERT_TRUE(script.Run("TorpedoSetSwimDepth(T3, -6) TorpedoSetSwimDepth(Hunter, -9)"));
    EXPECT_FLOAT_EQ(torpedoes[2]->swimdepth, -6.0f);
    EXPECT_FLOAT_EQ(torpedoes[0]->swimdepth, MTorpedoEntity::kDefaultSwimDepth);

    ASSERT_TRUE(script.Run("KillTorpedoesFromUnit(Hunter)")) << script.lastError;
    EXPECT_TRUE(torpedoes[0]->removalPending);
    EXPECT_TRUE(torpedoes[1]->removalPending);
    for (int32_t i = 2; i < 5; ++i)
        EXPECT_FALSE(torpedoes[i]->removalPending) << i;
}

// The object takes the place of the unit's device of the index, which goes; an index no device has
// changes nothing.
TEST_F(WeaponBindingsTest, AnObjectTakesTheDevicesPlaceAndTheDeviceGoes) {
    flak->platformIndex = 4;
    tube->platformIndex = 1;
    cMatrix4 mount;
    mount.SetTranslation({3.0f, 5.0f, 10.0f});
    flak->SetLocalMatrix(mount);
    SGameEntity* crate = script.Add("Crate", EntityType::kGameEntity, {100, 0, 100});
    ASSERT_TRUE(script.Run("ReplaceDeviceWithEntity(boat, 9, Crate)"));
    EXPECT_FALSE(flak->removalPending);
    EXPECT_FLOAT_EQ(crate->GetWorldPosition().x, 100.0f);
    ASSERT_TRUE(script.Run("ReplaceDeviceWithEntity(boat, 4, Crate)")) << script.lastError;
    const cVector3 at = crate->GetWorldPosition();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.y, 15.0f);
    EXPECT_FLOAT_EQ(at.z, 10.0f);
    EXPECT_TRUE(flak->removalPending);
    EXPECT_FALSE(tube->removalPending);
}

// A plane's shot is the squadron's: scripts ask the squadron what its planes fired.
TEST_F(TorpedoListTest, APlanesShotCountsForItsSquadron) {
    SetWorldTime(20.0f);
    NoteAmmunitionFired(planes[1], ProjectileType::kTorpedo);
    EXPECT_EQ(script.Text("HasFired(Wing, 'TORPEDO', 1)"), "true");
    EXPECT_EQ(script.Text("HasFired(Dropped, 'torpedo', 1)"), "true");
    EXPECT_EQ(script.Text("HasFired(Carrying, 'torpedo', 1)"), "false");
    EXPECT_EQ(script.Text("HasFired(Wing, 'bomb', 1)"), "false");
}
