#include "units/weapons/UnitHelperBot.h"

#include "core/DebugLog.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/Bot.h"
#include "units/BulletClass.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/naval/Submarine.h"
#include "world/Globals.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DeviceFunction;

// A gunner that engages whatever it is handed and records it.
class RecordingGunner : public MBot {
public:
    bool CanTarget(SEntity* entity) override { return entity != nullptr; }
    void SetTargetEntity(SEntity* entity) override { given = entity; }
    void ClearTarget() override { given = nullptr; }
    SEntity* given = nullptr;
};

// A unit of the Axis side of a given unit type, alive and in play, at (x, 0, z).
class TargetUnit : public MVehicle {
public:
    TargetUnit(int32_t typeCode, float x, float z = 0.0f, bool plane = false) : plane(plane) {
        SetTypeCode(typeCode);
        party = Party::kAxis;
        active = true;
        cMatrix4 place;
        place.m[3][0] = x;
        place.m[3][2] = z;
        SetLocalMatrix(place);
    }
    bool IsType(int32_t code) const override { return (plane && code == EntityType::kPlane) || MVehicle::IsType(code); }
    bool plane;
};

// The director with the spotted list of the test (the party records see nothing without the
// units' network parts).
class cDirector : public MUnitHelperBot {
public:
    cDirector(MVehicle* unit, const std::vector<SEntity*>& seen) : MUnitHelperBot(unit), seen(seen) {}
    void GatherSpotted(std::vector<SEntity*>& out) const override { out.insert(out.end(), seen.begin(), seen.end()); }
    const std::vector<SEntity*>& seen;
};

std::vector<std::string> g_lines;
void Collect(const char* line) {
    g_lines.emplace_back(line);
}

// An allied unit at the origin with one light artillery gun (range 4,000) and one flak gun
// (range 2,000, flak "MinRange" 500), each with a recording gunner; its party's spotted list is
// the test's.
class UnitHelperBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                               "  Bullet = {{ReloadTime = 4}}},"
                               "  [2] = {Type = 'Rapid_Turning_Gun', Function = 'FLAK', Bullet = {{ReloadTime = 1}}}}"));
        shell.maxRange = 5000.0f;
        shell.kind = 5;
        flakShell.maxRange = 5000.0f;
        flakShell.kind = 16;
        flakShell.minRange = 500.0f;
        artillery = MakeGun(1, &shell, 2, kLightArtillery);
        flak = MakeGun(2, &flakShell, 1, kFlak);
        unit.gunRange[kLightArtillery] = 4000.0f;
        unit.gunRange[kFlak] = 2000.0f;
        unit.party = Party::kAllied;
        MGlobals* g = GetGlobals();
        saved = {g->weaponDirectorThinkTime, g->visibleTimeOut, g->invisibleTimeOut};
        GetGlobals()->weaponDirectorThinkTime = 0.5f;
        GetGlobals()->visibleTimeOut = 2.0f;
        GetGlobals()->invisibleTimeOut = 4.0f;
    }
    void TearDown() override {
        MGlobals* g = GetGlobals();
        g->weaponDirectorThinkTime = saved[0];
        g->visibleTimeOut = saved[1];
        g->invisibleTimeOut = saved[2];
        for (MDeviceClass* c : classes) c->Release();
        ClearDeviceClasses();
        SetDebugLogSink(nullptr);
        g_lines.clear();
    }

    MGun* MakeGun(int32_t classIndex, MBulletClass* bullet, size_t slot, int32_t function) {
        MDeviceClass* deviceClass = GetDeviceClass(classIndex, false);
        if (!deviceClass) return nullptr;
        classes.push_back(deviceClass);
        deviceClass->fireModes.At(0)->bulletClass = bullet;
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* gun = dynamic_cast<MGun*>(made.get());
        made.release()->SetParent(&unit);
        auto* gunner = new RecordingGunner;
        gun->gunners[slot].reset(gunner);
        gunners.push_back(gunner);
        unit.gunLists[static_cast<size_t>(function)].push_back(gun);
        return gun;
    }
    SEntity* ArtilleryTarget() const { return gunners[0]->given; }
    SEntity* FlakTarget() const { return gunners[1]->given; }
    void Spot(std::initializer_list<SEntity*> entities) { spotted.insert(spotted.end(), entities); }
    std::vector<SEntity*> spotted;

    cScriptErrorCapture errors;
    cGameScript script;
    std::array<float, 3> saved{};
    MVehicle unit;
    MBulletClass shell{1, "Shell"};
    MBulletClass flakShell{2, "Flak"};
    std::vector<MDeviceClass*> classes;
    std::vector<RecordingGunner*> gunners;
    MGun* artillery = nullptr;
    MGun* flak = nullptr;
};

TEST_F(UnitHelperBotTest, ArtilleryTakesThePreferredTypeBeforeTheNearerOne) {
    TargetUnit destroyer(7, 3000.0f);
    TargetUnit cargo(11, 0.0f, 1000.0f);
    TargetUnit farCargo(11, 0.0f, 1500.0f);
    struct sCase {
        const char* what;
        void (*change)(cDirector&, TargetUnit& destroyer);
        SEntity* expected;
    };
    const sCase cases[] = {
        {"preference 1 at 3,000 before preference 3 at 1,000", [](cDirector&, TargetUnit&) {}, &destroyer},
        {"the type switched off for the function", [](cDirector& d, TargetUnit&) { d.SetTargetEnable(2, 7, false); },
         &cargo},
        {"untouchable", [](cDirector&, TargetUnit& t) { t.untouchable = true; }, &cargo},
        {"beyond the function's range", [](cDirector&, TargetUnit& t) { t.SetPosition({4001.0f, 0.0f, 0.0f}); },
         &cargo},
        // The range is an open bound: a target just at it is out of reach.
        {"at the function's range", [](cDirector&, TargetUnit& t) { t.SetPosition({2400.0f, 0.0f, 3200.0f}); },
         &cargo},
        {"dead", [](cDirector&, TargetUnit& t) { t.deadMeat = true; }, &cargo},
        {"surface guns held", [](cDirector& d, TargetUnit&) { d.SetSurfaceGunsEnabled(false); }, nullptr},
        {"fire flags cleared", [](cDirector& d, TargetUnit&) { d.ClearAllFire(); }, nullptr},
    };
    Spot({&farCargo, &cargo, &destroyer});
    for (const sCase& c : cases) {
        destroyer.untouchable = false;
        destroyer.deadMeat = false;
        destroyer.SetPosition({3000.0f, 0.0f, 0.0f});
        cDirector director(&unit, spotted);
        c.change(director, destroyer);
        gunners[0]->given = &farCargo;
        director.Update(0.05f);
        EXPECT_EQ(ArtilleryTarget(), c.expected) << c.what;
    }
}

TEST_F(UnitHelperBotTest, ThinksAtTheFirstStepThenEveryThinkTime) {
    TargetUnit destroyer(7, 3000.0f);
    Spot({&destroyer});
    cDirector director(&unit, spotted);
    director.Update(0.05f);
    EXPECT_EQ(ArtilleryTarget(), &destroyer);
    destroyer.deadMeat = true;
    // 0.45 s gathered: no think yet; 0.5 s: the dead target goes.
    for (int i = 0; i < 9; ++i) director.Update(0.05f);
    EXPECT_EQ(ArtilleryTarget(), &destroyer);
    director.Update(0.1f);
    EXPECT_EQ(ArtilleryTarget(), nullptr);
    // A dead host ends the director for good.
    unit.deadMeat = true;
    director.Update(1.0f);
    EXPECT_FALSE(director.enabled);
    unit.deadMeat = false;
    destroyer.deadMeat = false;
    director.Update(1.0f);
    EXPECT_EQ(ArtilleryTarget(), nullptr);
}

TEST_F(UnitHelperBotTest, FlakTakesTheWingmanBeforeItsLeaderAndSparesPlanesTooClose) {
    WorldOperator world;
    MPlane leader, wingman;
    for (MPlane* plane : {&leader, &wingman}) {
        plane->SetTypeCode(19);
        plane->party = Party::kAxis;
        plane->active = true;
    }
    auto* squadron = new MPlaneSquadron();
    squadron->AddToScene(nullptr, &world, cMatrix4::Identity());
    squadron->SetPlane(0, &leader);
    squadron->SetPlane(1, &wingman);
    leader.SetPosition({0.0f, 0.0f, 1000.0f});
    wingman.SetPosition({1000.0f, 0.0f, 0.0f});
    Spot({&leader, &wingman});
    {
        cDirector director(&unit, spotted);
        director.Update(0.05f);
        EXPECT_EQ(FlakTarget(), &wingman) << "the leader counts 100 farther";
        ASSERT_EQ(director.Candidates().size(), 2u);
        EXPECT_FLOAT_EQ(director.Candidates()[1].value, 1100.0f);
    }
    // The wingman inside the shell's minimum range: the leader 590 away (690 with the leader's
    // 100) is the next one tried.
    wingman.SetPosition({450.0f, 0.0f, 0.0f});
    leader.SetPosition({590.0f, 0.0f, 0.0f});
    {
        cDirector director(&unit, spotted);
        director.Update(0.05f);
        EXPECT_EQ(FlakTarget(), &leader);
    }
    // Both too close: the flak gun is left without a target.
    leader.SetPosition({350.0f, 0.0f, 0.0f});
    {
        cDirector director(&unit, spotted);
        gunners[1]->given = &leader;
        director.Update(0.05f);
        EXPECT_EQ(FlakTarget(), nullptr);
    }
    squadron->SetPlane(0, nullptr);
    squadron->SetPlane(1, nullptr);
}

TEST_F(UnitHelperBotTest, ASubmarineIsFairGameByFunctionAndDepth) {
    MSubmarine submarine;
    submarine.party = Party::kAxis;
    submarine.active = true;
    cDirector director(&unit, spotted);
    struct sCase {
        float height;
        int32_t function;
        bool permitted;
    };
    const sCase cases[] = {
        {-20.0f, kDepthCharge, true},  {-20.0f, kDepthChargeLauncher, true}, {-20.0f, kTorpedo, true},
        {-20.0f, kLightArtillery, false}, {-20.0f, kAaMachineGun, false},    {1.0f, kLightArtillery, true},
        {1.0f, kTorpedo, true},         {1.0f, kDepthCharge, false},         {1.0f, kDepthChargeLauncher, false},
        {1.0f, kFlak, false}, // no preference for submarines
    };
    for (const sCase& c : cases) {
        submarine.SetPosition({100.0f, c.height, 0.0f});
        EXPECT_EQ(director.IsTargetPermitted(c.function, &submarine), c.permitted)
            << "height " << c.height << " function " << c.function;
    }
}

TEST_F(UnitHelperBotTest, TorpedoTubesTakeShipsButNeverTorpedoBoats) {
    cDirector director(&unit, spotted);
    TargetUnit cruiser(10, 500.0f);
    TargetUnit boat(14, 500.0f);
    EXPECT_FALSE(director.IsTargetPermitted(kTorpedo, &cruiser)) << "not answering the ship type";
    struct cShip : TargetUnit {
        using TargetUnit::TargetUnit;
        bool IsType(int32_t code) const override { return code == EntityType::kShip || TargetUnit::IsType(code); }
    } ship(10, 500.0f), shipBoat(14, 500.0f);
    EXPECT_TRUE(director.IsTargetPermitted(kTorpedo, &ship));
    EXPECT_FALSE(director.IsTargetPermitted(kTorpedo, &shipBoat));
    // A kind that answers the torpedo boat's type under a type code the tubes would take.
    struct cBoatKind : cShip {
        using cShip::cShip;
        bool IsType(int32_t code) const override { return code == 14 || cShip::IsType(code); }
    } boatKind(10, 500.0f);
    EXPECT_FALSE(director.IsTargetPermitted(kTorpedo, &boatKind));
    // The tubes' switch clears their fire flag as well.
    director.SetTorpedoesEnabled(false);
    EXPECT_FALSE(director.IsTargetAllowed(kTorpedo, &ship));
    EXPECT_FALSE(director.fire[kTorpedo]);
}

TEST_F(UnitHelperBotTest, TheGroupSwitchesTouchOnlyTheirBits) {
    cDirector director(&unit, spotted);
    TargetUnit destroyer(7, 100.0f);
    TargetUnit bomber(17, 100.0f, 0.0f, true);
    director.SetAirDefenceEnabled(false);
    // Light artillery flak loses its planes but keeps ships; plain light artillery keeps both.
    EXPECT_FALSE(director.IsTargetAllowed(kLightArtilleryFlak, &bomber));
    EXPECT_TRUE(director.IsTargetAllowed(kLightArtilleryFlak, &destroyer));
    EXPECT_EQ(director.enable[kLightArtillery], 3);
    EXPECT_EQ(director.enable[kFlak], 2);
    director.SetSurfaceGunsEnabled(false);
    EXPECT_EQ(director.enable[kLightArtilleryFlak], 0);
    EXPECT_EQ(director.enable[kFlak], 2) << "flak is no surface gun";
    EXPECT_EQ(director.enable[kAaMachineGun], 0);
    director.SetDepthChargesEnabled(false);
    EXPECT_EQ(director.enable[kDepthCharge], 0);
    EXPECT_EQ(director.enable[kDepthChargeLauncher], 0);
    EXPECT_FALSE(director.fire[kDepthCharge]);
    EXPECT_TRUE(director.fire[kDepthChargeLauncher]);
    // All fire off leaves the torpedoes' and depth charges' own flags alone.
    director.SetTorpedoesEnabled(true);
    director.ClearAllFire();
    EXPECT_TRUE(director.fire[kTorpedo]);
    EXPECT_FALSE(director.fire[kDepthCharge]);
    EXPECT_FALSE(director.fire[kPlaneGun]);
    EXPECT_FALSE(director.fire[kDepthChargeLauncher]);
    director.SetAllFire();
    EXPECT_TRUE(director.fire[kDepthChargeLauncher]);
    EXPECT_FALSE(director.fire[kDepthCharge]);
}

TEST_F(UnitHelperBotTest, TargetEnableRefusesRowsAndTypesOutsideItsTable) {
    cDirector director(&unit, spotted);
    struct sCase {
        int32_t row;
        int32_t type;
        bool accepted;
    };
    const sCase cases[] = {{12, 7, false}, {1000, 7, false}, {2, 97, false}, {2, 1000, false},
                           {-1, 97, false}, {2, -1, false},  {11, 96, true}};
    for (const sCase& c : cases) {
        EXPECT_EQ(director.SetTargetEnable(c.row, c.type, false), c.accepted) << c.row << " " << c.type;
        for (int32_t row = 0; row < MUnitHelperBot::kFunctions; ++row)
            for (int32_t type = 0; type < MUnitHelperBot::kUnitTypes; ++type)
                if (!(row == 11 && type == 96)) {
                    ASSERT_TRUE(director.IsTargetEnabled(row, type));
                }
    }
    // A row below 0 switches the type in every row.
    EXPECT_TRUE(director.SetTargetEnable(-5, 7, false));
    for (int32_t row = 0; row < MUnitHelperBot::kFunctions; ++row) EXPECT_FALSE(director.IsTargetEnabled(row, 7));
    EXPECT_TRUE(director.IsTargetEnabled(2, 8));
    // Row -1, the script's "every row", likewise.
    EXPECT_TRUE(director.SetTargetEnable(-1, 9, false));
    for (int32_t row = 0; row < MUnitHelperBot::kFunctions; ++row) EXPECT_FALSE(director.IsTargetEnabled(row, 9));
}

TEST_F(UnitHelperBotTest, TwoHundredCandidatesKeepTheEightyBest) {
    // 100 cargo ships (preference 3) and 100 destroyers (preference 1), spotted farthest first.
    std::vector<std::unique_ptr<TargetUnit>> targets;
    for (int32_t i = 0; i < 200; ++i) {
        const int32_t type = i % 2 ? 7 : 11;
        targets.push_back(std::make_unique<TargetUnit>(type, 3900.0f - 10.0f * static_cast<float>(i)));
        Spot({targets.back().get()});
    }
    // The list read is the last function's: the flak gun's would come after the artillery's.
    unit.gunLists[kFlak].clear();
    cDirector director(&unit, spotted);
    director.Update(0.05f);
    const auto& list = director.Candidates();
    ASSERT_EQ(list.size(), 80u);
    // All 80 are destroyers, nearest first: the nearest destroyer is target 199 at 1,910.
    EXPECT_EQ(ArtilleryTarget(), targets[199].get());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].priority, 1);
        EXPECT_FLOAT_EQ(list[i].value, 1910.0f + 20.0f * static_cast<float>(i));
    }
}

TEST_F(UnitHelperBotTest, ANewTargetIsLoggedOnce) {
    SetDebugLogSink(Collect);
    unit.SetName("raider");
    TargetUnit destroyer(7, 3000.0f);
    destroyer.SetName("escort");
    Spot({&destroyer});
    cDirector director(&unit, spotted);
    for (int i = 0; i < 30; ++i) director.Update(0.05f);
    EXPECT_EQ(std::count(g_lines.begin(), g_lines.end(), "MUnitHelperBot raider: target escort"), 1);
}

// A wall of the ground across x = 500, from z = -100 to 100, up to height 50.
class cGroundWall : public cGridShape {
public:
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        if ((start.x - 500.0f) * (end.x - 500.0f) > 0.0f) return false;
        const float t = (500.0f - start.x) / (end.x - start.x);
        const cVector3 p = start + (end - start) * t;
        if (p.y > 50.0f || p.z < -100.0f || p.z > 100.0f) return false;
        hit.hitPoint = p;
        return true;
    }
};

TEST(LineOfSightCacheTest, TheGroundHidesTargetsButANearHitStillSees) {
    MGlobals* g = GetGlobals();
    const std::array<float, 4> saved = {g->targetHeightAdd, g->viewerHeightAdd, g->visibleTimeOut, g->invisibleTimeOut};
    GetGlobals()->targetHeightAdd = 5.0f;
    GetGlobals()->viewerHeightAdd = 5.0f;
    GetGlobals()->visibleTimeOut = 2.0f;
    GetGlobals()->invisibleTimeOut = 4.0f;
    cSpatialGrid& grid = *GetSpatialGrid();
    SEntity island;
    island.SetTypeCode(EntityType::kLandscape);
    cGroundWall wall;
    cSpatialGridItem item(&island);
    item.AddShape(&wall);
    item.SetLocalBox({499.0f, -10.0f, -100.0f}, {501.0f, 50.0f, 100.0f});
    grid.Insert(&item, nullptr, false);

    MVehicle viewer;
    LineOfSightCache cache(&viewer);
    TargetUnit behind(7, 1000.0f);
    TargetUnit beside(7, 1000.0f, 400.0f);
    // 10 beyond the wall: the ray hits it 10.x from the aim point, which still counts as seen.
    TargetUnit atWall(7, 510.0f);
    // Asked out of the order the targets were made in: each is found again whatever the order.
    EXPECT_TRUE(cache.IsVisible(&atWall));
    EXPECT_FALSE(cache.IsVisible(&behind));
    EXPECT_TRUE(cache.IsVisible(&beside));
    EXPECT_EQ(cache.raysCast, 3);
    EXPECT_FALSE(cache.IsVisible(&behind));
    EXPECT_TRUE(cache.IsVisible(&beside));
    EXPECT_TRUE(cache.IsVisible(&atWall));
    EXPECT_EQ(cache.raysCast, 3);
    EXPECT_EQ(cache.Count(), 3);
    // Kept: the wall goes, the answer stays until its time runs out (visible 1.6 to 2.4 s,
    // invisible 3.2 to 4.8 s).
    grid.Remove(&item);
    EXPECT_FALSE(cache.IsVisible(&behind));
    EXPECT_EQ(cache.raysCast, 3);
    cache.Age(1.55f);
    EXPECT_EQ(cache.Count(), 3);
    cache.Age(1.0f);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_FALSE(cache.IsVisible(&behind));
    cache.Age(2.3f);
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_TRUE(cache.IsVisible(&behind));
    EXPECT_EQ(cache.raysCast, 4);
    // A unit-less cache sees nothing.
    LineOfSightCache none(nullptr);
    EXPECT_FALSE(none.IsPointVisible({0.0f, 0.0f, 0.0f}));
    g->targetHeightAdd = saved[0];
    g->viewerHeightAdd = saved[1];
    g->visibleTimeOut = saved[2];
    g->invisibleTimeOut = saved[3];
}

} // namespace
