// The navigator core's lists and the passing-side message between two ships' navigators.
#include "../../units/naval/ShipFixture.h"

#include "ai/NavigatorBot.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/TargetHolder.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/link/LinkRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectRegistry.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/ShipMsgs.h"
#include "support/QuietEffectDef.h"
#include "units/ShipGlobals.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "world/WarningManager.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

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

TEST_F(NavigatorCoreTest, TheCommandTableNamesTheNineCommandsInOrder) {
    const std::vector<std::string> names(NavigatorCore::kCommandNames.begin(), NavigatorCore::kCommandNames.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cruise", "stop", "follow", "land", "movetopos", "moveonpath",
                                               "attackmove", "sub_attack", "kamikaze_attack"}));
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
