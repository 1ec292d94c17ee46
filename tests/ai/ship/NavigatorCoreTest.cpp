// The navigator core's scans and lists, its command table, and the passing-side message between two ships' navigators.
#include "../../units/naval/ShipFixture.h"

#include "ai/NavigatorBot.h"
#include "ai/ship/AttackMoveCommand.h"
#include "ai/ship/CruiseCommand.h"
#include "ai/ship/FollowCommand.h"
#include "ai/ship/KamikazeAttackCommand.h"
#include "ai/ship/LandCommand.h"
#include "ai/ship/MoveOnPathCommand.h"
#include "ai/ship/MoveToPosCommand.h"
#include "ai/ship/NavigatorBotParams.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/StopCommand.h"
#include "ai/ship/SubAttackCommand.h"
#include "ai/ship/TargetHolder.h"
#include "ai/ship/TorpedoThreat.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/link/LinkRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectRegistry.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/ShipMsgs.h"
#include "support/QuietEffectDef.h"
#include "units/PartyRecon.h"
#include "units/naval/ShipGlobals.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "units/weapons/TorpedoEntity.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <iterator>
#include <type_traits>
#include <vector>

namespace {

class NavigatorCoreTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        MDestroyerShip& a = Launch();
        cMatrix4 origin;
        origin.SetTranslation({0.0f, -0.5f, 0.0f});
        a.AddToScene(nullptr, &world, origin);
        other = std::make_unique<MDestroyerShip>();
        other->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, -0.5f, 300.0f});
        other->SetLocalMatrix(pose);
        other->maxSpeed = shipClass->maxSpeed;
        other->maxHP = other->hp = 1000.0f;
        other->active = true;
        other->CreateHull(scene.get());
        other->CreateCommandPart();
        other->StoreTransform();
        other->AddToScene(nullptr, &world, pose);
        ship->navigator->Update(kStep);
        other->navigator->Update(kStep);
        ASSERT_NE(ship->navigator->Core(), nullptr);
        ASSERT_NE(other->navigator->Core(), nullptr);
    }
    void TearDown() override {
        other.reset();
        ShipFixture::TearDown();
    }

    // The message as the receiving ship reads it off the wire.
    bool Deliver(MShip& to, uint16_t otherId, int32_t side) {
        MShipAvoidSideMsg message;
        message.entityId = to.Id();
        message.otherId = otherId;
        message.side = side;
        std::vector<uint8_t> bytes(256, 0);
        cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
        message.Write(writer);
        cBitReader reader(bytes.data(), writer.GetPosition() / 8 + 1);
        std::unique_ptr<MMultiMsg> copy = CreateMultiMsg(reader);
        return copy && to.HandleMessage(static_cast<const MNetEntMsg&>(*copy));
    }

    WorldOperator world;
    std::unique_ptr<MDestroyerShip> other;
};

TEST_F(NavigatorCoreTest, TheAvoidSideMessageReachesTheRecordAndHostileOnesChangeNothing) {
    NavigatorCore& mine = *ship->navigator->Core();
    NavigatorCore& theirs = *other->navigator->Core();
    ASSERT_TRUE(mine.AddNearbyShip(other.get()));
    ASSERT_TRUE(theirs.AddNearbyShip(ship.get()));
    NearbyShip* record = mine.steering.FindNearbyShip(other.get());
    NearbyShip* theirRecord = theirs.steering.FindNearbyShip(ship.get());
    ASSERT_NE(record, nullptr);
    ASSERT_NE(theirRecord, nullptr);
    // Listing a ship again keeps one record.
    EXPECT_TRUE(mine.AddNearbyShip(other.get()));
    EXPECT_EQ(mine.steering.nearbyShips.size(), 1u);
    theirRecord->side = 2;

    // An unknown ship, a ship id that is no ship's, and sides outside 0..2 change nothing.
    EXPECT_TRUE(Deliver(*ship, 4000, 1));
    EXPECT_TRUE(Deliver(*ship, ship->Id(), 1));
    EXPECT_TRUE(Deliver(*ship, other->Id(), 3));
    EXPECT_TRUE(Deliver(*ship, other->Id(), -1));
    // The navigator itself refuses a side above 2 too.
    mine.OnShipContact(other.get(), 3);
    EXPECT_EQ(record->side, 0);
    EXPECT_FALSE(record->contact);
    EXPECT_EQ(record->yield, 0);

    // Sending posts the message; its delivery sets the side and the contact.
    record->SendAvoidSide(ship.get(), 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_SHIP_AVOIDSIDE);
    EXPECT_TRUE(Deliver(*ship, other->Id(), 1));
    EXPECT_EQ(record->side, 1);
    EXPECT_TRUE(record->contact);
}

TEST_F(NavigatorCoreTest, ListsHoldAtMost128Records) {
    NavigatorCore& core = *ship->navigator->Core();
    core.steering.nearbyShips.clear();
    core.steering.threats.clear();
    for (int i = 0; i < 128; ++i)
        core.steering.nearbyShips.push_back(std::make_unique<NearbyShip>(nullptr, &core.steering, 1.0f));
    EXPECT_FALSE(core.AddNearbyShip(other.get()));
    EXPECT_EQ(core.steering.nearbyShips.size(), 128u);
    EXPECT_EQ(core.steering.FindNearbyShip(other.get()), nullptr);
    core.steering.nearbyShips.pop_back();
    EXPECT_TRUE(core.AddNearbyShip(other.get()));
    EXPECT_EQ(core.steering.nearbyShips.size(), 128u);
    for (int i = 0; i < 128; ++i)
        core.steering.threats.push_back(
            std::make_unique<TorpedoThreat>(5.0f, 12.0f, 100.0f, nullptr, 0.0f, 0.0f, true, 1.0f));
    EXPECT_FALSE(core.AddTorpedoThreat(other.get()));
    EXPECT_EQ(core.steering.threats.size(), 128u);
}

TEST_F(NavigatorCoreTest, ReportCountdownCarriesItsPhase) {
    // The ship switch is the horn flag: each report sounds the collision horn, which the warning
    // manager spaces 30 s apart per ship.
    WarningManager* warnings = GetWarningManager();
    cRefPtr<cEffectDef> horn;
    horn.Attach(NewQuietEffectDef());
    warnings->hornEffect = horn;
    auto horns = [&] {
        int32_t count = 0;
        for (int32_t i = 0; i < GetEffectRegistry()->EffectCount(); ++i)
            if (GetEffectRegistry()->EffectAt(i)->Definition() == horn.Get()) ++count;
        return count;
    };
    SetWorldTime(1000.0f);
    NavigatorCore& core = *ship->navigator->Core();
    core.reportCountdown = 0.3f;
    core.reportPeriod = 1.5f;
    core.ReportTick(0.5f);
    EXPECT_NEAR(core.reportCountdown, 1.3f, 1e-6f);
    EXPECT_EQ(horns(), 0);
    core.reportShip = true;
    core.reportCountdown = 0.3f;
    core.ReportTick(0.5f);
    EXPECT_EQ(horns(), 1);
    // Between reports nothing is handed on, even 30 s later.
    SetWorldTime(1031.0f);
    core.ReportTick(0.5f);
    EXPECT_NEAR(core.reportCountdown, 0.8f, 1e-6f);
    EXPECT_EQ(horns(), 1);
    core.reportCountdown = 0.3f;
    core.ReportTick(0.5f);
    EXPECT_EQ(horns(), 2);
    warnings->hornEffect.Reset();
    GetEffectRegistry()->Clear();
    SetWorldTime(0.0f);
}

TEST_F(NavigatorCoreTest, EachDecisionStartsFromTheSteeringDefaults) {
    NavigatorCore& core = *ship->navigator->Core();
    NavigatorSteering& s = core.steering;
    s.torpedoEvasion = false;
    s.landAvoidance = false;
    s.helmHold = true;
    s.shipAvoidanceClass = 1;
    s.followerSpacing = true;
    core.speedFactor = 0.5f;
    core.ignoreSpeedFactor = true;
    core.Plan(0.01f);
    EXPECT_FLOAT_EQ(core.speedFactor, 1.0f);
    EXPECT_FALSE(core.ignoreSpeedFactor);
    EXPECT_FALSE(s.followerSpacing);
    EXPECT_TRUE(s.torpedoEvasion);
    EXPECT_TRUE(s.landAvoidance);
    EXPECT_FALSE(s.helmHold);
    EXPECT_EQ(s.shipAvoidanceClass, 3);
    // With the tuning's ship avoidance switched off no ship is avoided.
    GetShipGlobals()->avoidAllShipCollision = false;
    core.Plan(0.01f);
    EXPECT_EQ(s.shipAvoidanceClass, -1);
}

TEST_F(NavigatorCoreTest, AvoidsPartyFollowsTheClassAndBothSwitches) {
    struct Case {
        const char* what;
        int32_t avoidanceClass;
        bool unitSwitch;
        bool tuningSwitch;
        int32_t party;
        bool avoided;
    };
    const Case cases[] = {
        {"every ship", 3, true, true, 1, true},
        {"the class's own party", 1, true, true, 1, true},
        {"another party than the class's", 1, true, true, 0, false},
        {"neutrals are not every ship", 0, true, true, 2, false},
        {"any party asked of a party class", 1, true, true, 3, true},
        {"avoidance off", -1, true, true, 3, false},
        {"the unit's switch off", 3, false, true, 1, false},
        {"the tuning's switch off", 3, true, false, 1, false},
    };
    NavigatorCore& core = *ship->navigator->Core();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.steering.shipAvoidanceClass = c.avoidanceClass;
        ship->gameUnit->shipCollisionAvoidance = c.unitSwitch;
        GetShipGlobals()->avoidAllShipCollision = c.tuningSwitch;
        EXPECT_EQ(core.helm.AvoidsParty(c.party), c.avoided);
    }
}

TEST_F(NavigatorCoreTest, SurfaceShipsAndDecoysLeaveSubmarinesAlone) {
    struct Case {
        const char* what;
        int32_t dummy;
        bool submarine;
        int32_t party;
        bool listed;
    };
    const Case cases[] = {
        {"an enemy submarine", -1, true, Party::kAxis, false},
        {"a neutral submarine", -1, true, Party::kNeutral, true},
        {"an own submarine", -1, true, Party::kAllied, true},
        {"an own submarine, we stand in for a decoy", 5, true, Party::kAllied, false},
        {"a ship, we stand in for a decoy", 5, false, Party::kAxis, true},
    };
    NavigatorCore& core = *ship->navigator->Core();
    ship->party = Party::kAllied;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.steering.nearbyShips.clear();
        ship->dummyObjectId = c.dummy;
        MSubmarine submarine;
        MShip& candidate = c.submarine ? static_cast<MShip&>(submarine) : *other;
        candidate.party = c.party;
        EXPECT_EQ(core.AddNearbyShip(&candidate), c.listed);
        EXPECT_EQ(core.steering.FindNearbyShip(&candidate) != nullptr, c.listed);
        core.steering.nearbyShips.clear();
    }
}

// The threat scan with the default skill (observation 1 to 4 s, no prediction) and a 1 s scan
// period: a torpedo is listed within R = 0.6 x 100 = 60 of the ship whatever its course, and
// further out only while it closes in and lies within |V| x T, T = 4 + 0 + 1 + 3 = 8 s, so at
// 20 m/s within 160. A friendly torpedo is seen at once and looked ahead of for at least 25 s.
TEST_F(NavigatorCoreTest, TheThreatScanListsTorpedoesThatCloseInWithinTheirReachAndAllNearOnes) {
    ASSERT_EQ(GetNavigatorBotParams(), nullptr);
    NavigatorCore& core = *ship->navigator->Core();
    cVector3 own;
    ship->GetVelocity(own);
    ASSERT_LT(own.LengthSquared(), 1e-6f);
    ship->party = Party::kAllied;
    struct Case {
        const char* what;
        float z;
        float vz;
        bool ownLaunch;
        bool dead;
        bool listed;
    };
    const Case cases[] = {
        {"closing in within its reach", -150.0f, 20.0f, false, false, true},
        {"closing in beyond its reach", -170.0f, 20.0f, false, false, false},
        {"running away within its reach", -150.0f, -20.0f, false, false, false},
        {"running away inside R", -55.0f, -20.0f, false, false, true},
        {"closing from the other side", 150.0f, -20.0f, false, false, true},
        {"launched by the ship itself", -30.0f, 20.0f, true, false, false},
        {"already sunk", -30.0f, 20.0f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.steering.threats.clear();
        MTorpedoEntity torpedo;
        cMatrix4 at;
        at.SetTranslation({0.0f, -3.0f, c.z});
        torpedo.SetLocalMatrix(at);
        torpedo.part.velocity = {0.0f, 0.0f, c.vz};
        torpedo.active = true;
        torpedo.deadMeat = c.dead;
        torpedo.party = Party::kAxis;
        if (c.ownLaunch) torpedo.part.SetOwner(ship.get());
        world.JoinTypeList(EntityType::kTorpedo, &torpedo);
        core.threatPeriod = 1.0f;
        core.threatCountdown = 0.0f;
        core.shipCountdown = 100.0f;
        core.Plan(0.25f);
        // The countdown carries its phase: 0 + 1 - 0.25.
        EXPECT_FLOAT_EQ(core.threatCountdown, 0.75f);
        ASSERT_EQ(core.steering.threats.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            const TorpedoThreat& threat = *core.steering.threats.front();
            EXPECT_EQ(threat.Torpedo(), &torpedo);
            EXPECT_GE(threat.observationDelay, 1.0f);
            EXPECT_LE(threat.observationDelay, 4.0f);
            EXPECT_FLOAT_EQ(threat.runRange, 0.0f);
            EXPECT_FLOAT_EQ(threat.timeToLive, GetShipGlobals()->torpedoAvoidanceCollectTimer[1] + 1.0f);
        }
        world.LeaveTypeList(EntityType::kTorpedo, &torpedo);
        core.steering.threats.clear();
    }

    // A friendly torpedo: no delay, and 25 s of its 20 m/s ahead of it.
    MTorpedoEntity friendly;
    friendly.party = Party::kAllied;
    friendly.part.velocity = {0.0f, 0.0f, 20.0f};
    ASSERT_TRUE(core.AddTorpedoThreat(&friendly));
    const TorpedoThreat& threat = *core.steering.threats.front();
    EXPECT_FLOAT_EQ(threat.observationDelay, 0.0f);
    EXPECT_FLOAT_EQ(threat.runRange, 500.0f);
    core.steering.threats.clear();
}

// The ship scan: limit = (100 + 100) / 2 + max(CollectDist, (v1 + v2) x CollectHitTime) on the
// horizontal distance, and never a ship 15 or more above or below.
TEST_F(NavigatorCoreTest, TheShipScanListsShipsWithinTheLimitAtTheSameHeight) {
    NavigatorCore& core = *ship->navigator->Core();
    MShipGlobals* tuning = GetShipGlobals();
    tuning->shipAvoidance.collectDist = 50.0f;
    tuning->shipAvoidance.collectHitTime = 4.0f;
    // Both classes' 15 m/s: (15 + 15) x 4 = 120 beats 50, so the limit is 100 + 120 = 220.
    ASSERT_FLOAT_EQ(ship->ShipClass()->maxSpeed, 15.0f);
    const auto saved = tuning->shipAvoidance;
    struct Case {
        const char* what;
        cVector3 at;
        bool listed;
    };
    const Case cases[] = {
        {"inside the limit", {0.0f, -0.5f, 219.0f}, true},
        {"outside the limit", {0.0f, -0.5f, 221.0f}, false},
        {"inside, across (192)", {120.0f, -0.5f, 150.0f}, true},
        {"outside, across (225)", {135.0f, -0.5f, 180.0f}, false},
        {"inside, 14.9 below", {0.0f, -15.4f, 200.0f}, true},
        {"inside, 15 above", {0.0f, 14.5f, 200.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core.steering.nearbyShips.clear();
        cMatrix4 pose;
        pose.SetTranslation(c.at);
        other->SetLocalMatrix(pose);
        other->StoreTransform();
        core.shipPeriod = 1.0f;
        core.shipCountdown = 0.0f;
        core.threatCountdown = 100.0f;
        core.Plan(0.1f);
        EXPECT_EQ(core.steering.FindNearbyShip(other.get()) != nullptr, c.listed);
    }
    // With a larger CollectDist the distance decides: 100 + 400.
    tuning->shipAvoidance.collectDist = 400.0f;
    cMatrix4 pose;
    pose.SetTranslation({0.0f, -0.5f, 450.0f});
    other->SetLocalMatrix(pose);
    other->StoreTransform();
    core.steering.nearbyShips.clear();
    core.shipCountdown = 0.0f;
    core.Plan(0.1f);
    EXPECT_NE(core.steering.FindNearbyShip(other.get()), nullptr);
    tuning->shipAvoidance = saved;
}

// The recon re-check (every 2 s) decides whether the target is seen: an enemy only while the
// party's recon lists it or it is targetable (a submarine deep below the periscope level is not);
// one of our own party always. While unseen the last known point stays where the target was last
// seen; with no point ever taken (the world zero) it is taken once from the holder.
TEST_F(NavigatorCoreTest, TheLastKnownTargetPointFollowsTheReconOfTheParty) {
    NavigatorCore& core = *ship->navigator->Core();
    ship->party = Party::kAllied;
    MSubmarine target;
    target.party = Party::kAxis;
    const auto place = [&](float x, float y, float z) {
        cMatrix4 pose;
        pose.SetTranslation({x, y, z});
        target.SetLocalMatrix(pose);
    };
    place(100.0f, -30.0f, 500.0f);
    MShipGameUnit& unit = *ship->gameUnit;
    unit.commandMode = 2;
    unit.internalCommand.target.SetEntity(&target);
    PartyRecon* recon = GetPartyRecon(ship->party);
    ASSERT_NE(recon, nullptr);
    const std::vector<int32_t> saved = recon->allList;
    recon->allList.clear();
    core.shipCountdown = core.threatCountdown = 100.0f;
    core.lastKnownTarget = cVector3{};
    // Plans one decision; recheck: the 2 s re-check falls due (0 + 2 - 0.1 = 1.9 after it).
    const auto plan = [&](bool recheck) {
        core.reconCountdown = recheck ? 0.0f : 5.0f;
        core.Plan(0.1f);
        if (recheck) {
            EXPECT_FLOAT_EQ(core.reconCountdown, 1.9f);
        }
    };
    const auto lastKnownIs = [&](float x, float z) {
        EXPECT_NEAR(core.lastKnownTarget.x, x, 1e-3f);
        EXPECT_NEAR(core.lastKnownTarget.z, z, 1e-3f);
    };

    // Unseen from the start: the zero point is replaced once, then kept while it moves.
    plan(true);
    EXPECT_EQ(core.visibleTarget, &target);
    EXPECT_FALSE(core.targetSeen);
    lastKnownIs(100.0f, 500.0f);
    place(200.0f, -30.0f, 600.0f);
    plan(true);
    EXPECT_FALSE(core.targetSeen);
    lastKnownIs(100.0f, 500.0f);

    // Listed by recon: seen, and followed.
    recon->allList = {static_cast<int32_t>(target.Id())};
    plan(true);
    EXPECT_TRUE(core.targetSeen);
    lastKnownIs(200.0f, 600.0f);
    // Between re-checks the verdict holds, listed or not.
    recon->allList.clear();
    place(250.0f, -30.0f, 650.0f);
    plan(false);
    EXPECT_TRUE(core.targetSeen);
    lastKnownIs(250.0f, 650.0f);
    plan(true);
    EXPECT_FALSE(core.targetSeen);
    place(300.0f, -30.0f, 700.0f);
    plan(false);
    lastKnownIs(250.0f, 650.0f);

    // Surfaced it is targetable: seen without recon.
    place(300.0f, 0.5f, 700.0f);
    plan(true);
    EXPECT_TRUE(core.targetSeen);
    lastKnownIs(300.0f, 700.0f);

    // One of our own party is always seen, unlisted and submerged as it is.
    place(400.0f, -30.0f, 800.0f);
    plan(true);
    ASSERT_FALSE(core.targetSeen);
    target.party = Party::kAllied;
    plan(true);
    EXPECT_TRUE(core.targetSeen);
    lastKnownIs(400.0f, 800.0f);

    recon->allList = saved;
    unit.internalCommand.target.Clear();
    unit.commandMode = 0;
}

// Each of the nine commands is registered under its name, in the table's order, as the command
// of its kind: the name a bot reports is the one of the command it runs.
TEST_F(NavigatorCoreTest, TheCommandTableRegistersEachCommandUnderItsName) {
    const NavigatorCore& core = *ship->navigator->Core();
    struct Case {
        NavigatorCommandId id;
        const char* name;
        bool (*isKind)(const NavigatorCommand*);
    };
    const auto kind = [](auto* tag) {
        using Kind = std::remove_pointer_t<decltype(tag)>;
        return +[](const NavigatorCommand* c) { return dynamic_cast<const Kind*>(c) != nullptr; };
    };
    const Case cases[] = {
        {NavigatorCommandId::kCruise, "cruise", kind(static_cast<CruiseCommand*>(nullptr))},
        {NavigatorCommandId::kStop, "stop", kind(static_cast<StopCommand*>(nullptr))},
        {NavigatorCommandId::kFollow, "follow", kind(static_cast<FollowCommand*>(nullptr))},
        {NavigatorCommandId::kLand, "land", kind(static_cast<LandCommand*>(nullptr))},
        {NavigatorCommandId::kMoveToPos, "movetopos", kind(static_cast<MoveToPosCommand*>(nullptr))},
        {NavigatorCommandId::kMoveOnPath, "moveonpath", kind(static_cast<MoveOnPathCommand*>(nullptr))},
        {NavigatorCommandId::kAttackMove, "attackmove", kind(static_cast<AttackMoveCommand*>(nullptr))},
        {NavigatorCommandId::kSubAttack, "sub_attack", kind(static_cast<SubAttackCommand*>(nullptr))},
        {NavigatorCommandId::kKamikazeAttack, "kamikaze_attack", kind(static_cast<KamikazeAttackCommand*>(nullptr))},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<size_t>(c.id), i);
        const NavigatorCommand* command = core.Command(c.id);
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(c.isKind(command));
        EXPECT_STREQ(core.CommandName(command), c.name);
    }
    EXPECT_STREQ(core.CommandName(nullptr), "");
}

} // namespace

namespace {

TEST_F(NavigatorCoreTest, TheTargetHolderFollowsItsEntityAndKeepsWhereItWasLast) {
    // The other ship lies at (0, -0.5, 300) heading north: a point 10 m ahead of it.
    TargetHolder holder;
    holder.Set(other.get(), {0.0f, 0.0f, 10.0f});
    cVector3 p = holder.CurrentPoint();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 310.0f, 1e-3f);
    // Deleted (the observers hear of it first, as the world deletes), it is remembered where it was.
    GetLinkRegistry()->NotifyDeleted(other.get());
    other.reset();
    EXPECT_EQ(holder.Entity(), nullptr);
    p = holder.CurrentPoint();
    EXPECT_NEAR(p.z, 300.0f, 1e-3f);
    // A world point is held as it is.
    holder.Set(nullptr, {5.0f, 0.0f, 7.0f});
    p = holder.CurrentPoint();
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
}

} // namespace
