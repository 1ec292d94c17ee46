// A command building: its class keys and level factors, the installations it keeps by level, its
// landing points, the capture rule and the hostile values its messages can carry.
#include "units/buildings/CommandBuilding.h"

#include "core/SingletonRegistry.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "scene/3dNode.h"
#include "screens/hud/CommandBuilding.h"
#include "script/ScriptValue.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "support/WarningManagerCleanup.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/WarningUnits.h"
#include "units/buildings/CommandBuildingClass.h"
#include "units/buildings/CommandBuildingGlobals.h"
#include "units/buildings/CommandBuildingScreenHook.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/naval/LandingShip.h"
#include "units/naval/ShipFixture.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Flag.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kGlobalsPath = "Scripts/datatables/CommandBuildingGlobals.lua";

class CommandBuildingTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        folder.Write(kGlobalsPath, "CommandBuildingGlobals = {HPBasic = 100, HPMedium = 150, HPAdvanced = 200,\n"
                                   "  HPExpert = 250, ArmorBasic = 100, ArmorMedium = 120, ArmorAdvanced = 140,\n"
                                   "  ArmorExpert = 160, RepairBasic = 10, RepairMedium = 20, RepairAdvanced = 30,\n"
                                   "  RepairExpert = 40, MultiInvincibleTime = 30, SingleInvincibleTime = 12,\n"
                                   "  GunRepairTime = 50}\n");
        DestroyCommandBuildingGlobals();
        ASSERT_TRUE(script.Run("VehicleClass = {\n"
                               "  [28] = {Type = 'CommandBuilding', HP = 1000, Armour = 10, SubType = 'cb3',\n"
                               "          MinCameraAngle = -45, RepairTime = 100, InferiorRepairTime = 300,\n"
                               "          AirFieldRepairTime = 150.5},\n"
                               "  [29] = {Type = 'CommandBuilding', SubType = 'Bunker'},\n"
                               "  [31] = {Type = 'LandFort', HP = 500}}"));
    }
    void TearDown() override {
        ships.clear();
        points.clear();
        forts.clear();
        buildings.clear();
        ResetVehicleClasses();
        DestroyCommandBuildingGlobals();
        ShipFixture::TearDown();
    }

    MCommandBuilding& Building(int32_t party, int32_t classIndex = 28) {
        MVehicleClass* cls = GetVehicleClass(classIndex, false);
        std::unique_ptr<SEntity> made = cls ? cls->CreateInstance(0) : nullptr;
        auto* building = dynamic_cast<MCommandBuilding*>(made.get());
        EXPECT_NE(building, nullptr);
        made.release();
        buildings.emplace_back(building);
        building->party = party;
        building->active = true;
        building->InitFromClass(*cls);
        building->AddToScene(nullptr, &world, cMatrix4{});
        return *building;
    }
    // A fort of class 31 at x metres east of the building, with its scene properties.
    MLandFort& Fort(float x, int32_t minLevel, int32_t levelX = 0) {
        MVehicleClass* cls = GetVehicleClass(31, false);
        auto* fort = dynamic_cast<MLandFort*>(cls->CreateInstance(0).release());
        forts.emplace_back(fort);
        CPropTree tree;
        tree.SetInt("Type", 31);
        tree.SetInt("MinLevel", minLevel);
        tree.SetInt("LevelX", levelX);
        fort->SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
        cMatrix4 pose;
        pose.SetTranslation({x, 0.0f, 0.0f});
        fort->AddToScene(nullptr, &world, pose);
        return *fort;
    }
    LandingPoint& Point(const cVector3& at) {
        points.push_back(std::make_unique<LandingPoint>());
        cMatrix4 pose;
        pose.SetTranslation(at);
        points.back()->AddToScene(nullptr, &world, pose);
        return *points.back();
    }
    MDestroyerShip& Ship(int32_t party, const cVector3& at) {
        ships.push_back(std::make_unique<MDestroyerShip>());
        MDestroyerShip& s = *ships.back();
        s.SetVehicleClass(shipClass.Get());
        s.party = party;
        s.active = true;
        cMatrix4 pose;
        pose.SetTranslation(at);
        s.AddToScene(nullptr, &world, pose);
        return s;
    }

    cGameScript script;
    WorldOperator world;
    std::vector<std::unique_ptr<MCommandBuilding>> buildings;
    std::vector<std::unique_ptr<MLandFort>> forts;
    std::vector<std::unique_ptr<LandingPoint>> points;
    std::vector<std::unique_ptr<MDestroyerShip>> ships;
};

} // namespace

TEST_F(CommandBuildingTest, TheClassReadsItsKeysAndTheLevelScalesHitPointsAndArmour) {
    const auto* cls = dynamic_cast<const MCommandBuildingClass*>(GetVehicleClass(28, false));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->repairTime, 100.0f);
    EXPECT_EQ(cls->inferiorRepairTime, 300.0f);
    EXPECT_EQ(cls->airFieldRepairTime, 150.5f);
    // Without its own key the shipyard takes the installations' time.
    EXPECT_EQ(cls->shipYardRepairTime, 300.0f);
    EXPECT_EQ(cls->capturePostDamage, 1000.0f);
    EXPECT_EQ(cls->invincibleTime, 12.0f);
    EXPECT_FLOAT_EQ(cls->minCameraAngle, -45.0f / 360.0f * 2.0f * 3.1415927f);
    EXPECT_FLOAT_EQ(cls->maxCameraAngle, 89.0f / 360.0f * 2.0f * 3.1415927f);
    // "cb3" in any case is CB3; an unknown sub-type is a plain building.
    EXPECT_EQ(cls->MapIcon(), 33);
    EXPECT_EQ(dynamic_cast<const MCommandBuildingClass*>(GetVehicleClass(29, false))->MapIcon(), 31);

    MCommandBuilding& building = Building(0);
    for (int32_t code : {0, 1, 2, 4, 5, 27, 28})
        EXPECT_TRUE(building.IsType(code)) << code;
    building.hp = 700.0f;
    building.SetLevel(2, 0);
    EXPECT_EQ(building.level, 2);
    EXPECT_FLOAT_EQ(building.maxHP, 2000.0f);
    EXPECT_FLOAT_EQ(building.armour, 14.0f);
    // A level change leaves the current hit points.
    EXPECT_EQ(building.hp, 700.0f);
    // The globals are read once: a changed file is not read again.
    folder.Write(kGlobalsPath, "CommandBuildingGlobals = {HPMedium = 900}\n");
    GetCommandBuildingGlobals()->Load();
    building.SetLevel(1, 0);
    EXPECT_FLOAT_EQ(building.maxHP, 1500.0f);
    EXPECT_FLOAT_EQ(building.armour, 12.0f);
    EXPECT_EQ(GetCommandBuildingGlobals()->HpFactor(4), 0.0f);
}

TEST_F(CommandBuildingTest, InstallationsComeAndGoWithTheLevel) {
    MCommandBuilding& building = Building(0);
    building.inferiorRange = 200;
    MLandFort& always = Fort(150.0f, 0);
    MLandFort& fromTwo = Fort(200.0f, 2);
    MLandFort& unlocked = Fort(-100.0f, 4, 2);
    MLandFort& locked = Fort(-120.0f, 4, 3);
    Fort(201.0f, 0);
    building.CollectAttachments();
    const std::vector<MInferiorRecord>& records = building.Inferiors();
    // The fort one metre beyond the range is no installation.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Entity(), &always);
    EXPECT_EQ(always.commandBuilding, &building);
    EXPECT_EQ(always.inferiorRepairTime, 300.0f);
    // Above the level they leave the world.
    EXPECT_EQ(records[1].Entity(), nullptr);
    EXPECT_TRUE(fromTwo.removalPending || fromTwo.deadMeat || fromTwo.killed);
    EXPECT_EQ(records[2].Entity(), nullptr);
    EXPECT_EQ(records[3].Entity(), nullptr);

    // Level 4 with key 2 lets in the installation whose key is at most 2, at the current level.
    building.SetLevel(MCommandBuilding::kUnlockLevel, 2);
    EXPECT_EQ(building.level, 0);
    EXPECT_EQ(records[2].minLevel, 0);
    EXPECT_EQ(records[3].minLevel, 4);
    SEntity* madeAgain = records[2].Entity();
    ASSERT_NE(madeAgain, nullptr);
    EXPECT_NE(madeAgain, &unlocked);
    EXPECT_EQ(madeAgain->party, 0);
    EXPECT_TRUE(building.inferiorsChanged);
    (void)locked;

    // Levels 5 to 7 (3 bits) index nothing and change nothing.
    MCommandBuildingSetLevelMsg message;
    message.value = 7;
    EXPECT_TRUE(building.HandleMessage(message));
    EXPECT_EQ(building.level, 0);
    EXPECT_EQ(records[1].Entity(), nullptr);

    // A list of 255 ids applies to the four records only; id 0 leaves a record empty.
    MCommandBuildingInferiorListMsg list;
    list.ids.assign(255, always.Id());
    list.ids[1] = fromTwo.Id();
    list.ids[3] = 0;
    EXPECT_TRUE(building.HandleMessage(list));
    EXPECT_EQ(records[0].Entity(), &always);
    EXPECT_EQ(records[1].Entity(), &fromTwo);
    EXPECT_EQ(records[3].Entity(), nullptr);
    EXPECT_EQ(fromTwo.commandBuilding, &building);
    // The fort made again belongs to the world, which this test never steps.
    delete madeAgain;
}

TEST_F(CommandBuildingTest, TheHudPanelSaysTheLevelTheStandingInstallationsAndWhoHoldsIt) {
    MCommandBuilding& building = Building(0);
    building.inferiorRange = 200;
    Fort(150.0f, 0);
    Fort(200.0f, 2);
    Fort(-100.0f, 0);
    building.CollectAttachments();
    // Level 0: the fort from level 2 is gone; party 0 is ours as party 0 sees it, the enemy's to 1.
    GICommandBuilding::sLines lines = GICommandBuilding::LinesFor(building, 0);
    EXPECT_STREQ(lines.level.CStr(), "ingame.cb_level|. 0 / 3");
    EXPECT_STREQ(lines.installations.CStr(), "ingame.cb_installations|. 2 / 3");
    EXPECT_STREQ(lines.holder.CStr(), "ingame.cb_ours");
    EXPECT_STREQ(GICommandBuilding::LinesFor(building, 1).holder.CStr(), "ingame.cb_theirs");
    building.SetLevel(2, 0);
    lines = GICommandBuilding::LinesFor(building, 0);
    EXPECT_STREQ(lines.level.CStr(), "ingame.cb_level|. 2 / 3");
    EXPECT_STREQ(lines.installations.CStr(), "ingame.cb_installations|. 3 / 3");
    // Neutral: the capture's progress in whole percent, rounded down, held within 0 to 100.
    building.party = Party::kNeutral;
    const struct {
        int32_t value;
        float progress;
        const char* holder;
    } captures[] = {{200, 0.0f, "ingame.cb_neutral|. 0%"},
                    {200, 91.0f, "ingame.cb_neutral|. 45%"},
                    {200, 199.9f, "ingame.cb_neutral|. 99%"},
                    {200, 260.0f, "ingame.cb_neutral|. 100%"},
                    {0, 50.0f, "ingame.cb_neutral|. 0%"}};
    for (const auto& c : captures) {
        building.OnCaptureUpdate(c.value, c.progress, 1);
        EXPECT_STREQ(GICommandBuilding::LinesFor(building, 0).holder.CStr(), c.holder) << c.progress;
    }
    building.party = 0;
}

TEST_F(CommandBuildingTest, TheCaptureRuleMovesTheProgress) {
    struct Case {
        float progress;
        int32_t s0;
        int32_t s1;
        float decay;
        float expected;
    } const cases[] = {
        {0.0f, 30, 10, 10.0f, 20.0f},     // both present: the difference, no decay
        {-300.0f, 30, 0, 50.0f, -220.0f}, // the decay first, then the gain
        {-300.0f, 30, 0, 400.0f, 30.0f},  // the decay stops at 0
        {100.0f, 30, 0, 50.0f, 130.0f},   // no decay towards the party's own side
        {100.0f, 0, 10, 50.0f, 40.0f},    // the mirror image
        {-100.0f, 0, 10, 50.0f, -110.0f}, //
        {25.0f, 0, 0, 10.0f, 15.0f},      // nobody: towards 0 by the decay
        {-5.0f, 0, 0, 10.0f, 0.0f},       //
        {-5.0f, 0, 0, 0.0f, -5.0f},       // no decay, no change
    };
    for (const Case& c : cases)
        EXPECT_EQ(MCommandBuilding::AdvanceProgress(c.progress, c.s0, c.s1, c.decay), c.expected)
            << c.progress << " " << c.s0 << " " << c.s1 << " " << c.decay;
    EXPECT_EQ(MCommandBuilding::LeadingParty(30, 10), 0);
    EXPECT_EQ(MCommandBuilding::LeadingParty(10, 30), 1);
    EXPECT_EQ(MCommandBuilding::LeadingParty(10, 10), 2);
}

TEST_F(CommandBuildingTest, TheCapturingSlotIsTheLeadersGreatestContributor) {
    std::array<PlayerRecord, 8> players{};
    std::array<const PlayerRecord*, 8> records{};
    for (size_t i = 0; i < players.size(); ++i) {
        players[i].used = true;
        players[i].computer = true;
        players[i].computerOn = true;
        players[i].party = 0;
        records[i] = &players[i];
    }
    std::array<int32_t, 8> contribution{50, 10, 10, 30, 0, 0, 0, 0};
    std::array<int32_t, 8> commander{};
    // Slot 0 is a human of party 0, slots 1 and 2 computers of party 1 (a tie: the first), slot 3
    // a switched-off computer of party 0 that gave most.
    players[0].computer = false;
    players[1].party = players[2].party = 1;
    EXPECT_EQ(MCommandBuilding::ChooseCapturingSlot(records, 1, contribution, commander), 1);
    players[3].computerOn = false;
    EXPECT_EQ(MCommandBuilding::ChooseCapturingSlot(records, 1, contribution, commander), 3);
    // The commander total counts with the contribution.
    commander[2] = 25;
    EXPECT_EQ(MCommandBuilding::ChooseCapturingSlot(records, 1, contribution, commander), 2);
    // Nobody may take it for party 1: 8.
    players[1].party = players[2].party = 0;
    players[3].computerOn = true;
    EXPECT_EQ(MCommandBuilding::ChooseCapturingSlot(records, 1, contribution, commander), 8);
    // A slot not in use always may.
    players[6].used = false;
    EXPECT_EQ(MCommandBuilding::ChooseCapturingSlot(records, 1, contribution, commander), 6);
}

TEST_F(CommandBuildingTest, ShipsWithinTheCaptureRangeCountForTheirParty) {
    MCommandBuilding& building = Building(2);
    building.captureRange = 500;
    building.captureValue = 1000;
    building.captureDecay = 0.0f;
    // A ship exactly at the range counts; one a metre beyond, a neutral one and a dead one do not.
    Ship(0, {300.0f, 0.0f, 400.0f});
    Ship(1, {0.0f, 0.0f, -501.0f});
    Ship(2, {10.0f, 0.0f, 0.0f});
    Ship(1, {20.0f, 0.0f, 0.0f}).deadMeat = true;
    const float power = shipClass->capturePower;
    ASSERT_GT(power, 0.0f);
    building.EvaluateCapture();
    EXPECT_EQ(building.captureProgress, power);
    EXPECT_EQ(building.leadingParty, 0);
    // Party 1 closes in with two ships: 2 x power against power.
    Ship(1, {0.0f, 0.0f, -100.0f});
    Ship(1, {0.0f, 0.0f, 100.0f});
    building.EvaluateCapture();
    EXPECT_EQ(building.captureProgress, 0.0f);
    EXPECT_EQ(building.leadingParty, 1);
    EXPECT_FLOAT_EQ(building.GetCaptureFraction(), 0.0f);
    building.EvaluateCapture();
    EXPECT_FLOAT_EQ(building.GetCaptureFraction(), -power / 1000.0f);
}

TEST_F(CommandBuildingTest, HostileOwnersAndCaptureValuesAreRefused) {
    MCommandBuilding& building = Building(0);
    building.captureProgress = 55.0f;
    MCommandBuildingSetOwnerMsg owner;
    owner.owner = 63;
    EXPECT_TRUE(building.HandleMessage(owner));
    EXPECT_EQ(building.party, 0);
    EXPECT_EQ(building.captureProgress, 55.0f);
    // A neutralisation by spent hit points: party 2, invulnerable for the single-play time.
    owner.owner = MCommandBuilding::kExhaustedPlayer;
    EXPECT_TRUE(building.HandleMessage(owner));
    EXPECT_EQ(building.party, 2);
    EXPECT_EQ(building.invincibleTime, 12.0f);
    EXPECT_EQ(building.captureProgress, 0.0f);
    const float before = building.hp;
    building.TakeDamage(100.0f);
    EXPECT_EQ(building.hp, before);
    // A capture value that is no number is not stored.
    MCommandBuildingUpdateCaptureMsg capture;
    capture.value = 900;
    capture.progress = std::nanf("");
    capture.party = 1;
    EXPECT_TRUE(building.HandleMessage(capture));
    EXPECT_EQ(building.captureProgress, 0.0f);
    capture.progress = -450.0f;
    EXPECT_TRUE(building.HandleMessage(capture));
    EXPECT_FLOAT_EQ(building.GetCaptureFraction(), -0.5f);
    EXPECT_EQ(building.leadingParty, 1);
}

TEST_F(CommandBuildingTest, LandingPointsAreReservedNearestFirst) {
    MCommandBuilding& building = Building(1);
    // Without points there is nothing to approach: the asker's own position.
    const cVector3 from{40.0f, 0.0f, -300.0f};
    const cVector3 approach = building.GetLandingApproachPosition(from, 1);
    EXPECT_EQ(approach.x, from.x);
    EXPECT_EQ(approach.z, from.z);
    EXPECT_EQ(building.ReserveNearestLandingPoint(nullptr), nullptr);

    LandingPoint& far = Point({0.0f, 0.0f, -100.0f});
    LandingPoint& near = Point({0.0f, 0.0f, -250.0f});
    building.AddLandingPoint(&far);
    building.AddLandingPoint(&near);
    EXPECT_EQ(near.GetCommandBuilding(), &building);
    MDestroyerShip& first = Ship(0, {0.0f, 0.0f, -400.0f});
    MDestroyerShip& second = Ship(0, {0.0f, 0.0f, -390.0f});
    // No requester: the first free point, reserved for nobody.
    EXPECT_EQ(building.ReserveNearestLandingPoint(nullptr), &far);
    EXPECT_EQ(far.GetOccupant(), nullptr);
    EXPECT_EQ(building.ReserveNearestLandingPoint(&first), &near);
    EXPECT_EQ(near.GetOccupant(), &first);
    EXPECT_EQ(building.ReserveNearestLandingPoint(&second), &far);
    EXPECT_EQ(building.ReserveNearestLandingPoint(&second), nullptr);
    EXPECT_FALSE(building.HasFreeLandingPoint());
    // A holder asking with freeOnly false finds its own point.
    EXPECT_EQ(building.FindLandingPoint(&second, false), &far);
    EXPECT_EQ(building.FindLandingPoint(&second, true), nullptr);
    building.MoveReservation(&first, nullptr);
    EXPECT_EQ(near.GetOccupant(), nullptr);
    EXPECT_EQ(building.FindLandingPoint(&second, true), &near);
    building.ReleaseLandingPoints(&second);
    EXPECT_TRUE(building.HasFreeLandingPoint());
    EXPECT_EQ(far.GetOccupant(), nullptr);
    // The approach lies at the nearest point, at sea level.
    const cVector3 at = building.GetLandingApproachPosition({0.0f, 30.0f, -240.0f}, 1);
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, -250.0f);

    // The search by range kind: 0 installations, 1 capture, others landing.
    building.inferiorRange = 100;
    building.captureRange = 300;
    building.landingRange = 600;
    int32_t status = -1;
    // A world without command buildings.
    const WorldOperator empty;
    EXPECT_EQ(MCommandBuilding::FindInRange(empty, {0.0f, 0.0f, -200.0f}, 0, 1, status), nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(MCommandBuilding::FindInRange(world, {0.0f, 0.0f, -200.0f}, 0, 0, status), nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(MCommandBuilding::FindInRange(world, {0.0f, 0.0f, -200.0f}, 0, 1, status), &building);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(MCommandBuilding::FindInRange(world, {0.0f, 0.0f, -200.0f}, 1, 7, status), nullptr);
    EXPECT_EQ(status, 2);
}

TEST_F(CommandBuildingTest, AnOwnedBuildingRepairsAndLevelsUpAsItsTimerRunsOut) {
    MCommandBuilding& building = Building(0);
    building.levelUpSeconds = 10;
    building.hp = 400.0f;
    // Repair factor 0.1 at level 0 over the class's 100 s: 0.1 x 5 / 100 of 1000 per 5 s.
    building.Step(5.0f);
    EXPECT_FLOAT_EQ(building.hp, 405.0f);
    building.Step(5.0f);
    EXPECT_EQ(building.level, 0);
    EXPECT_FLOAT_EQ(building.levelTimer, 10.0f);
    // More than the level-up time: level 1, its hit points and armour, a fresh timer.
    building.Step(0.5f);
    EXPECT_EQ(building.level, 1);
    EXPECT_EQ(building.levelTimer, 0.0f);
    EXPECT_FLOAT_EQ(building.hp, 410.5f);
    EXPECT_FLOAT_EQ(building.maxHP, 1500.0f);
    // Switched off, repair stops; the level still rises.
    building.repairEnabled = false;
    building.Step(10.5f);
    EXPECT_EQ(building.level, 2);
    EXPECT_FLOAT_EQ(building.hp, 410.5f);
    // A neutral building has no level timer; its invulnerability runs out.
    building.party = 2;
    building.invincibleTime = 3.0f;
    building.Step(2.0f);
    EXPECT_EQ(building.levelTimer, 0.0f);
    EXPECT_FLOAT_EQ(building.invincibleTime, 1.0f);
    building.Step(2.0f);
    EXPECT_EQ(building.invincibleTime, 0.0f);
}

TEST_F(CommandBuildingTest, EitherSideLevelsUpAndItsGunsComeBackIntoActionOnceWhole) {
    ClearDeviceClasses();
    ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                           "  Bullet = {{ReloadTime = 4}}}}"));
    MDeviceClass* gunClass = GetDeviceClass(1, false);
    ASSERT_NE(gunClass, nullptr);
    for (int32_t party : {0, 1}) {
        SCOPED_TRACE(party);
        MCommandBuilding& building = Building(party);
        building.levelUpSeconds = 10;
        auto* gun = dynamic_cast<MGun*>(gunClass->CreateEntity(0).release());
        ASSERT_NE(gun, nullptr);
        gun->SetParent(&building);
        gun->maxHP = 100.0f;
        gun->hp = 100.0f;
        // A whole gun in action is left alone.
        const int32_t posted = MNetEntity::postedMessages.Count();
        building.Step(0.5f);
        EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
        gun->hp = 98.0f;
        MGunSetDestroyedFailureMsg destroyed;
        gun->HandleMessage(destroyed);
        ASSERT_TRUE(gun->IsDestroyed());
        // Repair factor 0.1 over the gun repair time of 50: 0.1 x 5 / 50 of 100 per 5 s.
        building.Step(5.0f);
        EXPECT_FLOAT_EQ(gun->hp, 99.0f);
        EXPECT_TRUE(gun->IsDestroyed());
        building.Step(5.0f);
        EXPECT_FLOAT_EQ(gun->hp, 100.0f);
        EXPECT_FALSE(gun->IsDestroyed());
        // 10.5 s held: the next level is posted and applied.
        EXPECT_EQ(building.level, 1);
    }
    gunClass->Release();
    ClearDeviceClasses();
}

TEST_F(CommandBuildingTest, AnOrderGoesToEveryInstallationAndThenToTheBuilding) {
    MCommandBuilding& building = Building(0);
    building.inferiorRange = 200;
    MLandFort& fort = Fort(150.0f, 0);
    // A second building in range of the first, and the first in its: each is the other's
    // installation, and the order still goes round once.
    MCommandBuilding& neighbour = Building(0);
    CPropTree tree;
    tree.SetInt("Type", 28);
    neighbour.SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
    building.SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
    neighbour.inferiorRange = 200;
    building.CollectAttachments();
    neighbour.CollectAttachments();
    ASSERT_EQ(building.Inferiors().size(), 2u);
    ASSERT_EQ(neighbour.Inferiors().size(), 2u);
    MDestroyerShip& enemy = Ship(1, {0.0f, 0.0f, 400.0f});
    // Their command parts, as their activation makes them.
    for (MLandFort* unit : {static_cast<MLandFort*>(&building), static_cast<MLandFort*>(&neighbour), &fort})
        unit->Activate();
    ASSERT_NE(fort.GetGameUnit(), nullptr);
    building.ExecuteOrder("settarget", &enemy);
    EXPECT_EQ(fort.GetGameUnit()->GetFireTarget(), &enemy);
    EXPECT_EQ(neighbour.GetGameUnit()->GetFireTarget(), &enemy);
    EXPECT_EQ(building.GetGameUnit()->GetFireTarget(), &enemy);
    building.ExecuteOrder("cleartarget", nullptr);
    EXPECT_EQ(fort.GetGameUnit()->GetFireTarget(), nullptr);
    EXPECT_EQ(building.GetGameUnit()->GetFireTarget(), nullptr);
}

namespace {

int32_t OwnerSlotOf(const SEntity* entity) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
    return vehicle ? vehicle->ownerSlot : 8;
}
int32_t SideZero(int32_t) {
    return 0;
}

} // namespace

TEST_F(CommandBuildingTest, ItsPowerupGoesToItsOwnerMovesWithACaptureAndLeavesWithIt) {
    MPowerupManager::SetGameLookups(&OwnerSlotOf, &SideZero);
    MPowerupManager& manager = *GetPowerupManager();
    manager.Clear();
    ASSERT_TRUE(script.Run("PowerupClasses = {[3] = {Command = {\n"
                           "  School = {targetType = 4, multipliers = {[8] = 1.25}},\n"
                           "  Twice = {targetType = 4, multipliers = {[7] = 0.8}}}}}"));
    manager.ReadClasses(script.Context().Globals().Field("PowerupClasses"));
    MCommandBuilding& building = Building(0);
    building.ownerSlot = 1;
    building.ReadPowerupBinding(cString("School"));
    ASSERT_EQ(manager.Held(1).size(), 1u);
    EXPECT_EQ(manager.Held(1)[0]->binding, &building.PowerupBinding());
    // Captured by slot 2: the power-up moves with it.
    building.SetOwnerPlayer(2, true);
    EXPECT_TRUE(manager.Held(1).empty());
    ASSERT_EQ(manager.Held(2).size(), 1u);
    // Gone from the world: nobody holds it.
    building.LeaveWorldList();
    EXPECT_TRUE(manager.Held(2).empty());

    // Two pieces grant both classes; the last one stays the building's. A name of no class
    // grants nothing.
    MCommandBuilding& second = Building(1);
    second.ownerSlot = 4;
    second.ReadPowerupBinding(cString("S[School] | S[Twice]"));
    EXPECT_EQ(manager.Held(4).size(), 2u);
    EXPECT_EQ(second.PowerupBinding().powerupClass, manager.FindClass(cString("Twice")));
    MCommandBuilding& third = Building(1);
    third.ownerSlot = 5;
    third.ReadPowerupBinding(cString("Nothing"));
    EXPECT_TRUE(manager.Held(5).empty());
    EXPECT_EQ(third.PowerupBinding().powerupClass, nullptr);
    manager.Clear();
    MPowerupManager::SetGameLookups(nullptr, nullptr);
}

TEST_F(CommandBuildingTest, CaptureWarningsSpeakInAMatchOfTheLocalPlayersShipsOnly) {
    const auto At = [](const cVector3& point) {
        cMatrix4 pose;
        pose.SetTranslation(point);
        return pose;
    };
    GameWorld game;
    game.SetLocalPlayerSlot(0);
    game.OwnPositionRecord(0)->party = 0;
    game.SlotRecord(0)->party = 0;
    game.SlotRecord(1)->party = 1;
    SetWarningUnitInfo(GetWarningUnits());
    WarningManager* manager = GetWarningManager();
    for (const char* id :
         {"captureshipsupplynmy", "captureshipbaseown", "capturecommandbuildingcapneutownbaseplayer",
          "capturecommandbuildingneutralizeownbaseoneleft", "capturecommandbuildingneutralizenmybaseplayer"})
        manager->Texts().messages[cString(id)] = {cString("m")};
    GetWorldClock().worldTime = 10.0f;
    const auto reported = [&] {
        std::vector<cString> ids = manager->WaitingIds();
        manager->ClearQueue();
        return ids.empty() ? std::string() : std::string(ids.back().CStr());
    };

    MCommandBuilding& supply = Building(2);
    supply.captureRange = 500;
    supply.captureDecay = 0.0f;
    // Our ship exactly at the range counts for the capture but is not inside the radius; nor are a
    // landing ship of ours and another player's ship close in.
    MDestroyerShip& ours = Ship(0, {300.0f, 0.0f, 400.0f});
    ours.SetOwner(0);
    Ship(0, {0.0f, 0.0f, 50.0f}).SetOwner(3);
    MLandingShip landing;
    landing.SetVehicleClass(shipClass.Get());
    landing.party = 0;
    landing.active = true;
    landing.SetOwner(0);
    landing.AddToScene(nullptr, &world, cMatrix4{});
    const auto evaluateFromZero = [](MCommandBuilding& building) {
        building.captureProgress = 0.0f;
        building.EvaluateCapture();
    };
    // Single play: nothing, even with our ship well inside.
    ours.SetLocalMatrix(At({0.0f, 0.0f, 100.0f}));
    evaluateFromZero(supply);
    EXPECT_EQ(reported(), "");
    supply.SetOwnerPlayer(0, false);
    EXPECT_EQ(reported(), "");
    supply.SetOwnerPlayer(MCommandBuilding::kNeutralPlayer, true);

    game.session.SetMode(MMultiPlayer::kModeHost);
    ours.SetLocalMatrix(At({300.0f, 0.0f, 400.0f}));
    evaluateFromZero(supply);
    EXPECT_GT(supply.captureProgress, 0.0f);
    EXPECT_EQ(reported(), "");
    // A metre inside: a building without spawn points is a supply point; it was never knocked out.
    ours.SetLocalMatrix(At({300.0f, 0.0f, 399.0f}));
    evaluateFromZero(supply);
    EXPECT_EQ(reported(), "captureshipsupplynmy");
    // Only from a standing start.
    supply.EvaluateCapture();
    EXPECT_EQ(reported(), "");

    // A base (a spawn point in its installation range) that we held before it was knocked out.
    MCommandBuilding& base = Building(2);
    base.captureRange = 500;
    base.inferiorRange = 200;
    SpawnPoint spawn;
    spawn.AddToScene(nullptr, &world, At({100.0f, 0.0f, 0.0f}));
    base.CollectAttachments();
    ASSERT_EQ(base.SpawnPoints().size(), 1u);
    base.lastOwnerParty = 0;
    evaluateFromZero(base);
    EXPECT_EQ(reported(), "captureshipbaseown");

    // Taken by the local player from neutral.
    base.lastOwnerParty = 2;
    base.SetOwnerPlayer(0, false);
    EXPECT_EQ(base.party, 0);
    EXPECT_EQ(reported(), "capturecommandbuildingcapneutownbaseplayer");
    // Knocked out while ours, with one other building of ours left (and one of player 1's).
    MCommandBuilding& other = Building(0);
    other.SetOwner(0);
    Building(1).SetOwner(1);
    base.lastOwnerParty = 0;
    base.SetOwnerPlayer(MCommandBuilding::kExhaustedPlayer, false);
    EXPECT_EQ(reported(), "capturecommandbuildingneutralizeownbaseoneleft");
    // An enemy base knocked out with the player's ship inside its radius.
    MCommandBuilding& enemy = Building(1);
    enemy.captureRange = 500;
    enemy.inferiorRange = 200;
    enemy.CollectAttachments();
    enemy.SetOwner(1);
    enemy.party = 1;
    enemy.lastOwnerParty = 1;
    SetPlayerUnit(&ours);
    enemy.SetOwnerPlayer(MCommandBuilding::kExhaustedPlayer, false);
    EXPECT_EQ(reported(), "capturecommandbuildingneutralizenmybaseplayer");

    SetPlayerUnit(nullptr);
    game.session.SetMode(MMultiPlayer::kModeNone);
    DeleteWarningManager(manager);
    GetWorldClock().worldTime = 0.0f;
}

namespace {

// A match's world that keeps the chat lines its player is shown.
class cChatWorld : public GameWorld {
public:
    void ShowSessionMessage(MMultiMsg& message) override {
        if (auto* chat = dynamic_cast<MChatMsg*>(&message)) lines.emplace_back(chat->text.CStr());
    }
    std::vector<std::string> lines;
};

} // namespace

TEST_F(CommandBuildingTest, AnOwnerChangeTellsBothPartiesRefreshesTheLosersReconAndRaisesTheNewSidesFlags) {
    cChatWorld game;
    game.session.SetOwner(&game);
    game.SetLocalPlayerSlot(0);
    MCommandBuilding& building = Building(0);
    building.race = 2;
    c3dNode* root = new c3dNode(cString("root"));
    building.modelRoot = root;
    building.flagPointsSet = true;
    building.flagPoints = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
    const auto flagTexture = [&] {
        EXPECT_EQ(root->GetChildCount(), 1);
        return building.flags.size() == 1 ? std::string(building.flags[0].node->Texture().CStr()) : std::string();
    };

    // Each step as the local player of the given party sees it; only a host sends the lines, and
    // the local player's own side is given a title of its loss or capture.
    const struct {
        int32_t mode;
        int32_t localParty;
        int32_t player;
        bool silent;
        const char* shown;
        bool reconRefreshed;
        const char* flag;
        const char* title;
    } steps[] = {
        // Party 0 loses it: its players hear of the loss, party 1's of the neutralisation.
        {MMultiPlayer::kModeHost, 0, MCommandBuilding::kExhaustedPlayer, false, "globals.cblost_we", true,
         "usaflag.tga", "globals.cblost_you"},
        // Slot 1 takes it for party 1 under the Japanese flag; a capture from neutral loses nothing.
        {MMultiPlayer::kModeHost, 1, 1, false, "globals.cbcaptured_we", false, "japanflag.tga",
         "globals.cbcaptured_you"},
        {MMultiPlayer::kModeHost, 0, MCommandBuilding::kExhaustedPlayer, false, "globals.cbneutralized_we", true,
         "japanflag.tga", ""},
        // A script's changes say nothing and leave the recon alone.
        {MMultiPlayer::kModeHost, 0, 0, true, "", false, "usaflag.tga", ""},
        {MMultiPlayer::kModeHost, 0, MCommandBuilding::kExhaustedPlayer, true, "", false, "usaflag.tga", ""},
        {MMultiPlayer::kModeHost, 0, 0, true, "", false, "usaflag.tga", ""},
        // Outside a match nobody is told by line, but the player still sees his loss; the loser's
        // recon still refreshes.
        {MMultiPlayer::kModeNone, 0, MCommandBuilding::kExhaustedPlayer, false, "", true, "usaflag.tga",
         "globals.cblost_you"},
    };
    TakeCommandBuildingTitles();
    for (const auto& step : steps) {
        game.session.SetMode(step.mode);
        game.SlotRecord(0)->party = 0;
        game.SlotRecord(1)->party = 1;
        game.OwnPositionRecord(1)->party = 1;
        game.OwnPositionRecord(0)->party = step.localParty;
        game.lines.clear();
        const int32_t losing = building.party;
        DeleteAllPartyRecon();
        SetReconTimer(2.0f);
        building.SetOwnerPlayer(step.player, step.silent);
        EXPECT_EQ(game.lines.empty() ? std::string() : game.lines.back(), step.shown) << step.player;
        EXPECT_EQ(game.lines.size(), step.shown[0] ? 1u : 0u) << step.player;
        EXPECT_EQ(ReconTimer() < 0.0f, step.reconRefreshed) << step.player;
        EXPECT_EQ(FindPartyRecon(losing) != nullptr, step.reconRefreshed) << step.player;
        EXPECT_EQ(flagTexture(), step.flag) << step.player;
        const std::vector<cString> titles = TakeCommandBuildingTitles();
        ASSERT_EQ(titles.size(), step.title[0] ? 1u : 0u) << step.player;
        if (step.title[0]) {
            EXPECT_STREQ(titles[0].CStr(), step.title) << step.player;
        }
    }

    game.session.SetMode(MMultiPlayer::kModeNone);
    DeleteAllPartyRecon();
    SetReconTimer(0.0f);
    building.ClearFlags();
    building.modelRoot = nullptr;
    root->Release();
}

namespace {

// The buildings that asked the command-building screen for a refresh, in order.
std::vector<const SEntity*> g_refreshRequests;

void RecordRefreshRequest(const SEntity& building) {
    g_refreshRequests.push_back(&building);
}

} // namespace

TEST_F(CommandBuildingTest, TheScreenIsAskedToRefreshWhenTheInstallationsOrTheOwnerChange) {
    MCommandBuilding& building = Building(0);
    MCommandBuilding& other = Building(1);
    building.inferiorRange = 300;
    MLandFort& always = Fort(150.0f, 0);
    MLandFort& fromTwo = Fort(200.0f, 2);
    g_refreshRequests.clear();
    SetCommandBuildingScreenHook(&RecordRefreshRequest);
    using Requests = std::vector<const SEntity*>;
    // The installation above the level leaves the world as the building collects it.
    building.CollectAttachments();
    EXPECT_EQ(g_refreshRequests, (Requests{&building}));
    // Made again at level 2: the screen's list lost nothing.
    building.SetLevel(2, 0);
    SEntity* madeAgain = building.Inferiors()[1].Entity();
    ASSERT_NE(madeAgain, nullptr);
    EXPECT_EQ(g_refreshRequests.size(), 1u);
    // From then on each step of the host tells the observers of the installations, and the screen.
    ASSERT_TRUE(building.inferiorsChanged);
    building.Step(0.05f);
    EXPECT_EQ(g_refreshRequests, (Requests{&building, &building}));
    // Back to level 0 on an owner change (outside a match its level message is applied at once):
    // the installation is removed again, and then the owner change itself asks.
    g_refreshRequests.clear();
    building.SetOwnerPlayer(MCommandBuilding::kNeutralPlayer, true);
    EXPECT_EQ(building.level, 0);
    EXPECT_EQ(building.Inferiors()[1].Entity(), nullptr);
    EXPECT_EQ(g_refreshRequests, (Requests{&building, &building}));
    // The host's list of installations applied on a machine.
    g_refreshRequests.clear();
    MCommandBuildingInferiorListMsg list;
    list.ids = {always.Id(), fromTwo.Id()};
    other.ApplyInferiorList(list.ids);
    EXPECT_EQ(g_refreshRequests, (Requests{&other}));
    // Without a screen nobody is asked.
    SetCommandBuildingScreenHook(nullptr);
    g_refreshRequests.clear();
    building.SetOwnerPlayer(0, true);
    EXPECT_TRUE(g_refreshRequests.empty());
    // The fort made again belongs to the world, which this test never steps.
    delete madeAgain;
}

// What the warnings ask of a building under attack: its owner, whether it is a base (it has a
// spawn point) and how many of the scene's buildings its owner and the local player hold.
TEST_F(CommandBuildingTest, TheWarningsViewOfABuildingUnderAttackCountsTheHoldingsOfItsOwnerAndOfTheLocalPlayer) {
    GameWorld game;
    game.SetLocalPlayerSlot(0);
    MCommandBuilding& depot = Building(1);
    depot.SetOwner(1);
    MCommandBuilding& base = Building(1);
    base.SetOwner(1);
    base.inferiorRange = 200;
    SpawnPoint spawn;
    cMatrix4 pose;
    pose.SetTranslation({100.0f, 0.0f, 0.0f});
    spawn.AddToScene(nullptr, &world, pose);
    base.CollectAttachments();
    ASSERT_EQ(base.SpawnPoints().size(), 1u);
    Building(0).SetOwner(0);
    Building(1).SetOwner(3);
    const cWarningUnits* units = GetWarningUnits();
    cWarningUnitInfo::BuildingUnderAttack out;
    ASSERT_TRUE(units->CommandBuildingOf(&depot, out));
    EXPECT_EQ(out.owner, 1);
    EXPECT_FALSE(out.base);
    EXPECT_EQ(out.ownerBuildings, 2);
    EXPECT_EQ(out.localBuildings, 1);
    ASSERT_TRUE(units->CommandBuildingOf(&base, out));
    EXPECT_TRUE(out.base);
    EXPECT_FALSE(units->CommandBuildingOf(&Ship(1, {}), out));
    // A plane of no squadron is counted as none.
    EXPECT_EQ(units->SquadronPlanes(&Ship(1, {})), -1);
}
