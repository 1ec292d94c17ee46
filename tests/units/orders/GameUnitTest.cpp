#include "units/GameUnit.h"

#include "ai/AiGroup.h"
#include "app/Game.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/link/LinkRegistry.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "support/InGameFlow.h"
#include "units/Formation.h"
#include "units/ReconData.h"
#include "units/ReconLevels.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "units/orders/OrderExecutor.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/entity/GameEntity.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A unit whose command component handles the messages it posts; every posted message also goes
// over the wire (written, read back through the factory) to a second component, the mirror.
class cOrderUnit : public MVehicle {
public:
    cOrderUnit() { active = true; }
    // A networked unit, as every unit kind is.
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || MVehicle::IsType(code); }
    cCommandObject* GetCommandObject() override { return &command; }
    bool HandleMessage(const MNetEntMsg& message) override {
        ++handled;
        if (mirror) {
            std::vector<uint8_t> bytes(512, 0);
            cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
            const_cast<MNetEntMsg&>(message).Write(writer);
            cBitReader reader(bytes.data(), writer.GetPosition() / 8 + 1);
            std::unique_ptr<MMultiMsg> copy = CreateMultiMsg(reader);
            if (copy) mirror->HandleMessage(static_cast<const MNetEntMsg&>(*copy));
        }
        return MVehicle::HandleMessage(message);
    }

    MGameUnit command{this};
    MGameUnit* mirror = nullptr;
    int32_t handled = 0;
};

// A plain game entity of a type code (6 a ship, 15 a plane, 28 a command building).
class cTarget : public SGameEntity {
public:
    explicit cTarget(int32_t code) : SGameEntity(true, 0) { SetTypeCode(code); }
};

// A game entity that carries recon data, as every networked unit does.
class cDetectable : public cTarget, public MNetEntity {
public:
    explicit cDetectable(int32_t unitParty) : cTarget(6) { party = unitParty; }
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || cTarget::IsType(code); }
    MNetEntity* GetNetEntity() override { return this; }
};

class GameUnitTest : public ::testing::Test {
protected:
    void SetUp() override { self.mirror = &mirrorUnit.command; }

    // Both components hold the same orders, targets and mode.
    void ExpectMirrored() {
        MGameUnit& a = self.command;
        MGameUnit& b = mirrorUnit.command;
        EXPECT_EQ(a.commandMode, b.commandMode);
        EXPECT_EQ(a.internalCommand.type, b.internalCommand.type);
        for (int32_t i = 0; i < MGameUnit::kQueueSize; ++i) {
            SCOPED_TRACE(i);
            OrderEntry& x = a.orders[static_cast<size_t>(i)];
            OrderEntry& y = b.orders[static_cast<size_t>(i)];
            EXPECT_EQ(x.type, y.type);
            EXPECT_EQ(x.target.GetEntity(), y.target.GetEntity());
            EXPECT_NEAR(x.target.GetPoint().x, y.target.GetPoint().x, 0.01f);
            EXPECT_NEAR(x.target.GetPoint().z, y.target.GetPoint().z, 0.01f);
        }
    }

    // The units' order messages take effect.
    cInGameFlow inGame;
    UnitOrderKinds& k = g_orderKinds;
    cOrderUnit self;
    cOrderUnit mirrorUnit;
    cTarget ship{6};
    cTarget plane{15};
};

TEST_F(GameUnitTest, TheQueueRefusesRepeatsInvalidTargetsAndOverflowAlikeOnBothMachines) {
    MGameUnit& unit = self.command;
    struct cCase {
        const char* what;
        UnitOrderType* type;
        OrderTarget target;
        bool accepted;
    };
    const cCase cases[] = {
        {"first moveto", &k.moveto, OrderTarget(cVector3{100, 0, 0}), true},
        {"same within 1.0", &k.moveto, OrderTarget(cVector3{100.9f, 0, 0}), false},
        {"same 1.5 away", &k.moveto, OrderTarget(cVector3{101.5f, 0, 0}), true},
        {"other type, same place", &k.cruise, OrderTarget(cVector3{101.5f, 0, 0}), true},
        {"torpedo at a plane", &k.torpedo, OrderTarget(&plane), false},
        {"attack without entity", &k.artillery, OrderTarget(cVector3{5, 0, 5}), false},
        {"moveonpath at a ship", &k.moveonpath, OrderTarget(&ship), false},
        {"torpedo at a ship", &k.torpedo, OrderTarget(&ship), true},
    };
    int32_t expected = 0;
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.what);
        unit.SetCommand(c.type, c.target);
        if (c.accepted) ++expected;
        EXPECT_EQ(unit.GetOrderCount(), expected);
    }
    EXPECT_EQ(unit.commandMode, 1);
    ExpectMirrored();

    // Ten positions at most.
    for (int32_t i = 0; i < 12; ++i)
        unit.SetCommand(&k.moveto, OrderTarget(cVector3{static_cast<float>(1000 + 10 * i), 0, 0}));
    EXPECT_EQ(unit.GetOrderCount(), MGameUnit::kQueueSize);
    EXPECT_EQ(unit.GetQueueLoad(), MGameUnit::kQueueSize);
    ExpectMirrored();
}

// The script property "unitcommand" (any case) names the command the unit runs: the queue's head
// in mode 1, the internal command in mode 2, "nocommand" without one. Entities without a command
// object, and other names, answer nothing.
TEST_F(GameUnitTest, TheUnitCommandPropertyNamesTheRunningCommand) {
    const auto property = [](SGameEntity& entity, const char* key) {
        cString text;
        entity.GetPropertyText(text, cString(key));
        return std::string(text.CStr());
    };
    EXPECT_EQ(property(self, "unitcommand"), "nocommand");
    self.command.SetCommand(&k.moveto, OrderTarget(cVector3{100, 0, 0}));
    self.command.SetCommand(&k.torpedo, OrderTarget(&ship));
    EXPECT_EQ(property(self, "UnitCommand"), "moveto");
    EXPECT_EQ(property(self, "unitcommands"), "");
    self.command.ClearCommands();
    self.command.PostInternalCommand(&k.cruise, OrderTarget(cVector3{1, 0, 1}));
    ASSERT_EQ(self.command.commandMode, 2);
    EXPECT_EQ(property(self, "unitcommand"), "cruise");
    EXPECT_EQ(property(ship, "unitcommand"), "");
}

TEST_F(GameUnitTest, AnAttackOrderReplacesATrailingAttackOrderAndEndsTheInternalCommand) {
    MGameUnit& unit = self.command;
    cTarget other{6};
    unit.SetCommand(&k.moveto, OrderTarget(cVector3{10, 0, 10}));
    unit.SetCommand(&k.artillery, OrderTarget(&ship));
    unit.SetCommand(&k.torpedo, OrderTarget(&other));
    ASSERT_EQ(unit.GetOrderCount(), 2);
    EXPECT_EQ(unit.orders[1].type, &k.torpedo);
    EXPECT_EQ(unit.orders[1].target.GetEntity(), &other);

    // An internal command is refused under an attack head other than attackmove.
    unit.ClearCommands();
    unit.SetCommand(&k.artillery, OrderTarget(&ship));
    unit.PostInternalCommand(&k.moveto, OrderTarget(cVector3{1, 0, 1}));
    EXPECT_EQ(unit.internalCommand.type, nullptr);
    // Under attackmove only against the same entity.
    unit.ClearCommands();
    unit.SetCommand(&k.attackmove, OrderTarget(&ship));
    unit.PostInternalCommand(&k.settarget, OrderTarget(&other));
    EXPECT_EQ(unit.internalCommand.type, nullptr);
    unit.PostInternalCommand(&k.settarget, OrderTarget(&ship));
    EXPECT_EQ(unit.internalCommand.type, &k.settarget);
    EXPECT_EQ(unit.commandMode, 2);
    ExpectMirrored();

    // A new attack order ends the internal command through its clear message.
    unit.ClearCommands();
    unit.PostInternalCommand(&k.moveto, OrderTarget(cVector3{3, 0, 3}));
    ASSERT_EQ(unit.commandMode, 2);
    unit.SetCommand(&k.artillery, OrderTarget(&ship));
    EXPECT_EQ(unit.internalCommand.type, nullptr);
    EXPECT_EQ(unit.commandMode, 1);
    ExpectMirrored();
}

TEST_F(GameUnitTest, RemovingEntriesShiftsOrdersAndExecutorsAndReleasesLinks) {
    MGameUnit& unit = self.command;
    for (int32_t i = 0; i < 5; ++i)
        unit.SetCommand(&k.moveto, OrderTarget(cVector3{static_cast<float>(100 * i), 0, 0}));
    MOrderExecutor* fourth = unit.GetExecutor(4);
    unit.PostClearOrder(3);
    ASSERT_EQ(unit.GetOrderCount(), 4);
    EXPECT_EQ(unit.GetExecutor(3), fourth);
    EXPECT_EQ(unit.orders[3].target.GetPoint().x, 400.0f);
    EXPECT_NE(unit.GetExecutor(9), nullptr);
    ExpectMirrored();

    // The only order with an entity target: removing it leaves mode 0, the last primary order with
    // its entity and no link to that entity.
    unit.ClearCommands();
    EXPECT_EQ(unit.GetOrderCount(), 0);
    unit.SetCommand(&k.follow, OrderTarget(&ship));
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(&ship, &unit));
    unit.PostClearOrder(0);
    EXPECT_EQ(unit.commandMode, 0);
    EXPECT_EQ(unit.lastPrimary.type, &k.follow);
    EXPECT_EQ(unit.lastPrimary.target.GetEntity(), &ship);
    EXPECT_FALSE(GetLinkRegistry()->IsLinked(&ship, &unit));
    ExpectMirrored();
}

TEST_F(GameUnitTest, AttributesTravelInTheirBitsAndApplyOnBothMachines) {
    MGameUnit& unit = self.command;
    unit.PostPlayerCommandMask(300);
    EXPECT_EQ(unit.playerCommandMask, 300);
    EXPECT_EQ(mirrorUnit.command.playerCommandMask, 300);
    unit.SetFireStance(2);
    EXPECT_TRUE(mirrorUnit.command.freeFire);
    EXPECT_TRUE(mirrorUnit.command.freeAttack);
    unit.PostTorpedoEnabled(false);
    EXPECT_FALSE(unit.torpedoEnabled);
    EXPECT_FALSE(mirrorUnit.command.torpedoEnabled);
    EXPECT_TRUE(IsPlayerCommandEnabled(256, &ship)); // no command component

    // Attribute 3 carries one bit, attribute 2 nine.
    for (uint32_t attribute : {2u, 3u}) {
        MGameUnitAttrMsg message;
        message.attribute = attribute;
        message.value = attribute == 2 ? 300 : 1;
        std::vector<uint8_t> bytes(16, 0);
        cBitWriter writer(bytes.data(), 16);
        message.Write(writer);
        MGameUnitAttrMsg header;
        header.attribute = 0;
        std::vector<uint8_t> empty(16, 0);
        cBitWriter headerWriter(empty.data(), 16);
        header.Write(headerWriter);
        EXPECT_EQ(writer.GetPosition() - headerWriter.GetPosition(), attribute == 2 ? 8 : 0);
    }
}

TEST_F(GameUnitTest, SetCommandCarriesItsValueAndQuantisedPoint) {
    MGameUnit& unit = self.command;
    struct cCase {
        float value;
        float arrives;
        cVector3 point;
        cVector3 arrivesAt;
    };
    const cCase cases[] = {
        {0.5f, 0.0f, {30000, 0, -11000}, {22000, 0, -11000}},
        {2.5f, 2.5f, {-30000, 5, 100}, {-22000, 5, 100}},
    };
    for (const cCase& c : cases) {
        unit.ClearCommands();
        OrderTarget target(c.point);
        target.SetValue(c.value);
        unit.SetCommand(&k.moveto, target);
        ASSERT_EQ(mirrorUnit.command.GetOrderCount(), 1);
        OrderTarget& got = mirrorUnit.command.orders[0].target;
        EXPECT_EQ(got.Value(), c.arrives);
        EXPECT_NEAR(got.point.x, c.arrivesAt.x, 22000.0f / 8388607.0f * 2);
        EXPECT_NEAR(got.point.y, c.arrivesAt.y, 22000.0f / 8388607.0f * 2);
        EXPECT_NEAR(got.point.z, c.arrivesAt.z, 22000.0f / 8388607.0f * 2);
    }
}

TEST_F(GameUnitTest, HostileMessagesChangeNothing) {
    MGameUnit& unit = self.command;
    for (int32_t i = 0; i < 3; ++i)
        unit.SetCommand(&k.moveto, OrderTarget(cVector3{static_cast<float>(100 * i), 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();

    MGameUnitClearCmdMsg clear;
    clear.flag = true;
    for (int32_t index : {10, 15}) {
        clear.value = index;
        EXPECT_TRUE(unit.HandleMessage(clear));
    }
    MGameUnitSetCmdMsg unknown;
    unknown.flag = true;
    unknown.orderId = 200;
    unit.HandleMessage(unknown);
    unknown.orderId = UnitOrderType::kNoOrderId;
    unit.HandleMessage(unknown);
    MGameUnitSetCmdMsg notANumber;
    notANumber.flag = true;
    notANumber.orderId = static_cast<uint32_t>(k.cruise.Id());
    notANumber.value = nan;
    unit.HandleMessage(notANumber);
    notANumber.value = 0.0f;
    notANumber.target.SetPoint({nan, 0, 0});
    unit.HandleMessage(notANumber);
    EXPECT_EQ(unit.GetOrderCount(), 3);

    MGameUnitAddUserPathPointMsg point;
    point.hasPoint = true;
    point.point = {nan, 0, nan};
    unit.HandleMessage(point);
    EXPECT_EQ(unit.GetOrderCount(), 3);
    EXPECT_TRUE(unit.GetExecutor(2)->userPath.empty());

    // Not an order message.
    MGameUnitSetFireTargetMsg fire;
    EXPECT_FALSE(unit.HandleMessage(fire));

    // A frozen unit takes nothing.
    self.frozen = true;
    clear.value = -1;
    unit.HandleMessage(clear);
    EXPECT_EQ(unit.GetOrderCount(), 3);
}

// A clear message without the queue flag ends the internal command alone; with it, index 1 takes
// out the second queue entry (the third moves up) and a negative index empties the queue.
TEST_F(GameUnitTest, ClearMessagesEndTheInternalCommandOneEntryOrTheWholeQueue) {
    MGameUnit& unit = self.command;
    for (int32_t i = 0; i < 3; ++i)
        unit.SetCommand(&k.moveto, OrderTarget(cVector3{static_cast<float>(100 * i), 0, 0}));
    unit.SetInternalCommand(&k.cruise, OrderTarget(cVector3{7, 0, 7}));
    ASSERT_EQ(unit.internalCommand.type, &k.cruise);

    MGameUnitClearCmdMsg clear;
    clear.flag = false;
    clear.value = -1;
    EXPECT_TRUE(unit.HandleMessage(clear));
    EXPECT_EQ(unit.internalCommand.type, nullptr);
    EXPECT_EQ(unit.GetOrderCount(), 3);

    clear.flag = true;
    clear.value = 1;
    unit.HandleMessage(clear);
    ASSERT_EQ(unit.GetOrderCount(), 2);
    EXPECT_EQ(unit.orders[0].target.GetPoint().x, 0.0f);
    EXPECT_EQ(unit.orders[1].target.GetPoint().x, 200.0f);

    clear.value = -1;
    unit.HandleMessage(clear);
    EXPECT_EQ(unit.GetOrderCount(), 0);
}

TEST_F(GameUnitTest, AHeadThatFailsWhenStartedIsEndedAtOnce) {
    MGameUnit& unit = self.command;
    unit.SetCommand(&k.torpedo, OrderTarget(&ship));
    unit.SetCommand(&k.moveto, OrderTarget(cVector3{50, 0, 50}));
    ship.deadMeat = true;
    unit.Update(0.05f);
    ASSERT_EQ(unit.GetOrderCount(), 1);
    EXPECT_EQ(unit.orders[0].type, &k.moveto);
    unit.Update(0.05f);
    EXPECT_TRUE(unit.primaryStarted);
    ExpectMirrored();
}

TEST_F(GameUnitTest, AnAttackOnAnOwnCommandBuildingStartsAsAMove) {
    cTarget building{28};
    building.party = self.party;
    self.command.SetCommand(&k.artillery, OrderTarget(&building));
    self.command.Update(0.05f);
    EXPECT_EQ(self.command.orders[0].type, &k.moveto);
    EXPECT_TRUE(self.command.primaryStarted);
}

TEST_F(GameUnitTest, TheKnownTargetIsTheCurrentOneOnceTheUnitsPartyHasDetectedIt) {
    MGameUnit& unit = self.command;
    self.party = 0;
    cDetectable enemy(1);
    // No command yet: nothing is known, whatever the queue holds.
    unit.AddOrder(&k.artillery, OrderTarget(&enemy));
    unit.commandMode = 0;
    ASSERT_NE(GetReconData(&enemy), nullptr);
    GetReconData(&enemy)->GetReconState(0).AddValue(0.3f, false, nullptr);
    EXPECT_EQ(unit.GetKnownTargetEntity(), nullptr);
    unit.commandMode = 1;
    EXPECT_EQ(unit.GetKnownTargetEntity(), &enemy);
    EXPECT_EQ(unit.GetAttackTargetEntity(), &enemy);
    // Detected by the other party only: unknown to this unit's.
    cDetectable hidden(1);
    GetReconData(&hidden)->GetReconState(1).AddValue(0.3f, false, nullptr);
    unit.ClearAllOrders();
    unit.AddOrder(&k.artillery, OrderTarget(&hidden));
    EXPECT_EQ(unit.GetAttackTargetEntity(), &hidden);
    EXPECT_EQ(unit.GetKnownTargetEntity(), nullptr);
    // A target without recon data is always known.
    unit.ClearAllOrders();
    unit.AddOrder(&k.follow, OrderTarget(&ship));
    EXPECT_EQ(unit.GetKnownTargetEntity(), &ship);
}

TEST_F(GameUnitTest, AUnitIsIdleWithoutAHoldAndWithoutAnAttackOrder) {
    MGameUnit& unit = self.command;
    const struct {
        float holdTime;
        bool idle;
    } holds[] = {{-1.0f, true}, {0.0f, true}, {0.5f, false}, {3.0f, false}};
    for (const auto& row : holds) {
        unit.holdTime = row.holdTime;
        EXPECT_EQ(unit.IsIdle(), row.idle) << row.holdTime;
    }
    unit.holdTime = -1.0f;
    unit.AddOrder(&k.moveto, OrderTarget(cVector3{10, 0, 10}));
    EXPECT_TRUE(unit.IsIdle()) << "a move is no attack";
    unit.AddOrder(&k.artillery, OrderTarget(&ship));
    EXPECT_FALSE(unit.IsIdle()) << "an attack anywhere in the queue";
}

// In a session the clear comes back later through the queue: until then a second report of the
// same state must not post a second clear, which would remove the next order too.
TEST_F(GameUnitTest, ADoneStateIsPostedOnceWhileItsClearIsOnTheWay) {
    MGameUnit detached(nullptr);
    detached.AddOrder(&k.moveto, OrderTarget(cVector3{10, 0, 10}));
    detached.SetInternalCommand(&k.moveto, OrderTarget(cVector3{20, 0, 20}));
    const int32_t before = MNetEntity::postedMessages.Count();
    detached.RaiseCommandState2(MGameUnit::kStateDone);
    detached.RaiseCommandState2(MGameUnit::kStateDone);
    detached.RaiseCommandState2(MGameUnit::kStatePartlyDone);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 1);
    detached.RaiseCommandState(MGameUnit::kStatePartlyDone);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 1) << "partly done posts nothing";
    detached.RaiseCommandState(MGameUnit::kStateDone);
    detached.RaiseCommandState(MGameUnit::kStateDone);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 2);
    EXPECT_EQ(detached.primaryState, MGameUnit::kStateDone);
    EXPECT_EQ(detached.internalState, MGameUnit::kStateDone);
}

// A bot's report goes to the primary command for a move of any mode and for anything in mode 1;
// to the internal command for an attack or no kind in mode 2; in mode 0 it wakes the queue.
TEST_F(GameUnitTest, ABotsReportRaisesTheStateOfTheCommandItConcerns) {
    const struct {
        const char* what;
        int32_t mode;
        UnitOrderType* type;
        bool done;
        int32_t primary;
        int32_t internal;
        int32_t modeAfter;
    } rows[] = {
        {"move, internal drives", 2, &k.moveto, true, 2, 0, 2},
        {"attack, internal drives", 2, &k.artillery, true, 0, 2, 2},
        {"no kind, internal drives", 2, nullptr, false, 0, 1, 2},
        {"attack, queue drives", 1, &k.artillery, false, 1, 0, 1},
        {"nothing drives", 0, &k.artillery, true, 0, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MGameUnit detached(nullptr);
        detached.AddOrder(&k.moveto, OrderTarget(cVector3{10, 0, 10}));
        detached.SetInternalCommand(&k.moveto, OrderTarget(cVector3{20, 0, 20}));
        detached.commandMode = row.mode;
        detached.ReportCommandDone(row.type, row.done);
        EXPECT_EQ(detached.primaryState, row.primary);
        EXPECT_EQ(detached.internalState, row.internal);
        EXPECT_EQ(detached.commandMode, row.modeAfter);
    }
}

TEST_F(GameUnitTest, ALostTargetEndsAttacksAndTurnsMovesIntoPoints) {
    MGameUnit& unit = self.command;
    cTarget other{6};
    other.SetLocalPosition({70, 0, 80});
    unit.SetCommand(&k.moveto, OrderTarget(cVector3{1, 0, 1}));
    unit.SetCommand(&k.follow, OrderTarget(&other));
    unit.SetCommand(&k.moveto, OrderTarget(cVector3{2, 0, 2}));
    unit.SetCommand(&k.artillery, OrderTarget(&other));
    ASSERT_EQ(unit.GetOrderCount(), 4);
    unit.OnLinkedEntityEvent(&other);
    ASSERT_EQ(unit.GetOrderCount(), 3);
    EXPECT_EQ(unit.orders[1].type, &k.follow);
    EXPECT_FALSE(unit.orders[1].target.hasEntity);
    EXPECT_EQ(unit.orders[1].target.GetPoint().x, 70.0f);
    EXPECT_FALSE(GetLinkRegistry()->IsLinked(&other, &unit));

    // Lost at the head: ended through its state.
    unit.ClearCommands();
    unit.SetCommand(&k.follow, OrderTarget(&other));
    unit.OnLinkedEntityEvent(&other);
    EXPECT_EQ(unit.GetOrderCount(), 0);
}

TEST_F(GameUnitTest, AMoveOnPathOrderWalksTheGamePathPointByPoint) {
    GamePath path;
    for (cVector3 p : {cVector3{0, 0, 0}, cVector3{100, 0, 0}, cVector3{200, 0, 0}})
        path.path.AddPoint(p);
    path.path.EnsureSegments();
    MGameUnitMoveOnPathMsg move(path.Id(), PathCursor::kOneWay, PathCursor::kStartFirst);
    self.command.HandleMessage(move);
    mirrorUnit.command.HandleMessage(move);
    ASSERT_EQ(self.command.orders[0].type, &k.moveonpath);
    EXPECT_EQ(self.command.GetQueueLoad(), 1) << "a scene path's order weighs one, having no drawn points";
    self.command.Update(0.05f);
    mirrorUnit.active = true;
    mirrorUnit.command.Update(0.05f);
    PathCursor& cursor = self.command.GetPathCursor(0);
    EXPECT_EQ(cursor.Index(), 0);
    // Reaching point 0 moves the cursor by a message, on both machines.
    EXPECT_FALSE(cursor.AdvanceWhenReached(1, 0, 20, false, 0, 0, false));
    EXPECT_EQ(cursor.Index(), 1);
    EXPECT_EQ(mirrorUnit.command.GetPathCursor(0).Index(), 1);
    cVector3 destination;
    ASSERT_TRUE(self.command.GetDestination(destination));
    EXPECT_EQ(destination.x, 200.0f);
}

TEST_F(GameUnitTest, DrawnPointsMakeAPathOrderAndAreThinned) {
    MGameUnit& unit = self.command;
    unit.PostAddUserPathPoint({0, 0, 0});
    ASSERT_EQ(unit.GetOrderCount(), 1);
    EXPECT_EQ(unit.orders[0].type, &k.moveonpath);
    unit.PostAddUserPathPoint({10, 0, 0}); // within 32 of its neighbour
    unit.PostAddUserPathPoint({100, 0, 0});
    unit.PostAddUserPathPoint({200, 0, 0});
    MOrderExecutor& executor = *unit.GetExecutor(0);
    EXPECT_EQ(executor.userPath.size(), 3u);
    EXPECT_EQ(executor.GetUserPathPosition(), 0);
    EXPECT_EQ(unit.GetQueueLoad(), 3);
    EXPECT_EQ(mirrorUnit.command.GetExecutor(0)->userPath, executor.userPath);
    unit.PostRemoveUserPathPoint();
    unit.PostRemoveUserPathPoint();
    unit.PostRemoveUserPathPoint();
    EXPECT_EQ(executor.userPath.size(), 1u);

    // A copy follows its own points.
    unit.Update(0.05f);
    ASSERT_TRUE(executor.FollowsUserPath());
    MOrderExecutor copy(&unit);
    copy.Assign(executor);
    EXPECT_TRUE(copy.FollowsUserPath());
    copy.userPath.push_back({500, 0, 0});
    EXPECT_EQ(executor.userPath.size(), 1u);
}

// A 2000 by 2000 playfield about the origin: the first drawn points leave it.
TEST_F(GameUnitTest, DrawnPointsOffThePlayfieldAreClippedOntoItsEdgeWhileThePathIsShort) {
    GameWorld game;
    game.playfield.Setup(-1, {}, 2000.0f, 2000.0f);
    MGameUnit& unit = self.command;
    unit.AddUserPathPoint({0, 0, -500});
    unit.AddUserPathPoint({500, 0, 500});
    // Across the east edge from the last point: the crossing one unit inside the edge, then the way
    // on, 3000 along the shorter axis.
    unit.AddUserPathPoint({1500, 0, 1000});
    const PointList& path = unit.GetExecutor(0)->userPath;
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NEAR(path[2].x, 999.0f, 1e-3f);
    EXPECT_NEAR(path[2].z, 750.0f, 1e-3f);
    EXPECT_NEAR(path[3].z, 750.0f + 3000.0f, 0.05f);
    EXPECT_NEAR(path[3].x, 999.0f + 3000.0f * 499.0f / 250.0f, 0.5f);
    // The formation's offset moves every point the cursor reads.
    unit.Update(0.05f);
    MOrderPathCursor& cursor = unit.GetExecutor(0)->pathCursor;
    cursor.offsetEnabled = true;
    cursor.offset = {5, 0, -3};
    cVector3 read;
    cursor.GetPoint(read, 1);
    EXPECT_EQ(read.x, 505.0f);
    EXPECT_EQ(read.z, 497.0f);

    // Seven points: an outside point goes in as it is, and the next point's clean-up takes it out.
    cOrderUnit other;
    MGameUnit& long_ = other.command;
    for (int32_t i = 0; i < 7; ++i)
        long_.AddUserPathPoint({0, 0, 100.0f * static_cast<float>(i)});
    const PointList& points = long_.GetExecutor(0)->userPath;
    ASSERT_EQ(points.size(), 7u);
    long_.AddUserPathPoint({1500, 0, 600});
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points.back().x, 1500.0f);
    long_.AddUserPathPoint({700, 0, 600});
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points.back().x, 700.0f);
    // Eight points beyond the cursor's at most.
    long_.AddUserPathPoint({800, 0, 600});
    EXPECT_EQ(points.size(), 9u);
    long_.AddUserPathPoint({900, 0, 600});
    EXPECT_EQ(points.size(), 9u);
    EXPECT_EQ(long_.GetOrderCount(), 1);
}

TEST(UnitOrderTypeTest, KindsAreNumberedInOrderAndFoundByNumber) {
    struct cCase {
        int32_t id;
        UnitOrderType* expected;
    };
    const cCase cases[] = {{0, nullptr},
                           {1, &g_orderKinds.settarget},
                           {18, &g_orderKinds.moveonpath},
                           {26, &g_orderKinds.tutorial},
                           {27, nullptr},
                           {255, nullptr}};
    for (const cCase& c : cases)
        EXPECT_EQ(UnitOrderType::FindById(c.id), c.expected) << c.id;
    EXPECT_STREQ(g_orderKinds.leave.GetName(), "Leave");
    EXPECT_TRUE(g_orderKinds.attackmove.IsAttack());
    EXPECT_FALSE(g_orderKinds.follow.IsAttack());
}

TEST(UnitOrderTypeTest, AcceptedKindsComeInListOrderWithTheSortKeyFirst) {
    cDetectable unit(0);
    std::vector<UnitOrderType*> out;
    auto accepts = [](std::vector<const char*> names) {
        return [names](const char* name) {
            for (const char* n : names)
                if (std::string(n) == name) return true;
            return false;
        };
    };
    UnitOrderType::ListAccepted(&unit, 3, out, accepts({"follow", "moveto", "stop", "closetoship"}));
    const std::vector<UnitOrderType*> sorted = {&g_orderKinds.closetoship, &g_orderKinds.moveto, &g_orderKinds.stop,
                                                &g_orderKinds.follow};
    EXPECT_EQ(out, sorted);
    UnitOrderType::ListAccepted(&unit, 3, out, accepts({"stop", "follow", "moveto"}));
    const std::vector<UnitOrderType*> plain = {&g_orderKinds.follow, &g_orderKinds.moveto, &g_orderKinds.stop};
    EXPECT_EQ(out, plain);
    UnitOrderType::ListAccepted(&unit, 4, out, accepts({"stop"}));
    EXPECT_TRUE(out.empty());
    // Only networked units are offered orders: a scene's plain game entity is not.
    SGameEntity plainEntity(true, 0);
    UnitOrderType::ListAccepted(&plainEntity, 3, out, accepts({"stop"}));
    EXPECT_TRUE(out.empty());
}

} // namespace

TEST_F(GameUnitTest, StartedOrdersAreReportedToTheWarningManager) {
    WarningManager* warnings = GetWarningManager();
    MGameUnit& unit = self.command;
    unit.SetCommand(&k.follow, OrderTarget(&ship));
    unit.PostInternalCommand(&k.moveto, OrderTarget(cVector3{5, 0, 5}));
    unit.Update(0.05f);
    // The internal command starts first; the head then reports its target too.
    EXPECT_EQ(warnings->CommandEventCount(), 2);
    const CommandEventRecord& last = warnings->LastCommandEvent();
    EXPECT_EQ(last.unit, &self);
    EXPECT_EQ(last.targetId, ship.Id());
    EXPECT_STREQ(last.order.CStr(), k.follow.GetName());
    EXPECT_STREQ(last.status.CStr(), "start");
    EXPECT_EQ(warnings->TargetEventCount(), 1);
    EXPECT_EQ(warnings->LastTargetEventTarget(), &ship);
    // A started order is not reported again, and one that fails to start not at all.
    unit.Update(0.05f);
    ship.deadMeat = true;
    unit.ClearCommands();
    unit.SetCommand(&k.follow, OrderTarget(&ship));
    unit.Update(0.05f);
    EXPECT_EQ(warnings->CommandEventCount(), 2);
}

TEST_F(GameUnitTest, TheGroupAiHearsOfOrdersExceptAFollowersOwn) {
    AiGroup group;
    self.aiGroup = &group;
    self.command.SetCommand(&k.moveto, OrderTarget(cVector3{40, 0, 40}));
    EXPECT_EQ(group.memberOrders, 1);
    EXPECT_EQ(group.lastOrder, &k.moveto);
    EXPECT_EQ(group.lastTarget.GetPoint().x, 40.0f);

    // A formation follower takes its orders from its leader: the group AI is not told.
    cOrderUnit leader;
    MFormation* formation = MFormation::Create(&leader);
    ASSERT_NE(formation, nullptr);
    ASSERT_TRUE(formation->AddUnit(&self));
    self.command.SetCommand(&k.moveto, OrderTarget(cVector3{50, 0, 50}));
    EXPECT_EQ(group.memberOrders, 1);
    formation->RemoveUnit(&self);
    self.aiGroup = nullptr;
}

// In play the points and the claim take the session's queue, as received messages do, and are
// applied in its walk of the frame; before play the claim is not made at all.
TEST_F(GameUnitTest, DrawnPointsClaimTheUnitForTheLocalPlayerWhileInGame) {
    GGame game{cString()};
    game.SetLocalPlayerSlot(3);
    // A unit in play has been through its initialisation; the queue keeps messages for one that has not.
    self.initialised = true;
    struct cCase {
        int32_t state;
        bool announced;
    };
    for (const cCase& c : {cCase{GGame::kStateSceneLoaded, false}, cCase{GGame::kStateInGame, true}}) {
        SCOPED_TRACE(c.state);
        game.state = c.state;
        self.roleOwnerFlag = false;
        self.command.PostAddUserPathPoint({0, 0, 100.0f * static_cast<float>(c.state)});
        g_World->session.DrainQueue();
        // The claim comes before the hand-back to the unit's AI, which is posted last.
        EXPECT_EQ(MNetEntity::lastPostedType, MT_RESUME_AI_CONTROL);
        EXPECT_EQ(self.roleOwnerFlag, c.announced);
    }
}
