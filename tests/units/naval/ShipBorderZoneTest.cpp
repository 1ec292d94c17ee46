// The ship's border-zone exit on a 2 x 2 km playfield with the shipped Retreat tuning (ExitDist
// 500 m, ExitTime 30 s, WarningRepeatTime 10 s): who may leave, the exit countdown, the warnings
// and the way out through the zone the ship is in.
#include "ShipFixture.h"

#include "core/SingletonRegistry.h"
#include "support/DebugLogCapture.h"
#include "units/UnitOrderType.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"

#include <string>

namespace {

class ShipBorderZoneTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        game.playfield.Setup(kGameModeSingle, {}, 2000.0f, 2000.0f);
        // A local player sits in slot 1; the ships belong to slot 0 unless a case says otherwise.
        game.SetLocalPlayerSlot(1);
        warnings = GetWarningManager();
    }
    void TearDown() override {
        cSingletonRegistry* registry = FindSingletonRegistry();
        if (registry && registry->Contains(warnings)) {
            registry->Remove(warnings);
            delete warnings;
        }
        ShipFixture::TearDown();
    }

    // A ship of slot 0 under the order that came from the map (one step there winds its exit
    // timer up) and now stands at the point.
    MDestroyerShip& LaunchWith(UnitOrderType* order, const cVector3& at) {
        MDestroyerShip& s = Launch();
        s.roleOwner[0] = 0;
        s.gameUnit->orders[0].type = order;
        s.gameUnit->commandMode = order ? 1 : 0;
        s.UpdateBorderZone(kStep);
        MoveTo(at);
        return s;
    }
    void MoveTo(const cVector3& at) {
        cMatrix4 pose;
        pose.SetTranslation(at);
        ship->SetLocalMatrix(pose);
        ship->StoreTransform();
    }
    // The exit-zone events raised so far, "0" for a warning on the way out, "1" for the exit.
    static std::string Events() {
        std::string seen;
        for (const std::string& line : cDebugLogCapture::Lines())
            if (line.rfind("event exitzone", 0) == 0) seen += line.find(" true") != std::string::npos ? '1' : '0';
        return seen;
    }

    cDebugLogCapture log;
    GameWorld game;
    WarningManager* warnings = nullptr;
};

// A retreating AI ship: on the map and exactly on the edge it stays wound up; 200 m out it counts
// down, warns once on the way in, and is held again by an order that keeps it on the map. After
// its 30 s it leaves through the zone it is in.
TEST_F(ShipBorderZoneTest, ARetreatingShipCountsDownInTheZoneAndLeavesThroughIt) {
    LaunchWith(&g_orderKinds.retreat, {0.0f, -0.5f, 0.0f});
    EXPECT_FLOAT_EQ(ship->exitTimer, 30.0f);
    ship->exitTimer = 7.0f;
    ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, 30.0f);
    EXPECT_EQ(ship->exitState, 1);
    MoveTo({1000.0f, -0.5f, 0.0f});
    ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, 30.0f);
    EXPECT_EQ(ship->exitState, 1);

    MoveTo({1200.0f, -0.5f, 0.0f});
    ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, 29.0f);
    EXPECT_EQ(ship->exitState, 2);
    EXPECT_FLOAT_EQ(ship->exitWarningTimer, 10.0f);
    ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, 28.0f);
    // Not the local player's: no repeat is due, ever.
    EXPECT_FLOAT_EQ(ship->exitWarningTimer, 1.0f);
    EXPECT_EQ(Events(), "0");

    // Stopped out there it may not leave: everything is wound up again.
    ship->gameUnit->orders[0].type = &g_orderKinds.stop;
    ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, 30.0f);
    EXPECT_EQ(ship->exitState, 1);
    EXPECT_FLOAT_EQ(ship->exitWarningTimer, 0.0f);

    ship->gameUnit->orders[0].type = &g_orderKinds.retreat;
    for (int i = 0; i < 30; ++i)
        ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, 0.0f);
    EXPECT_EQ(ship->exitState, 2);
    EXPECT_FALSE(ship->removalPending);
    EXPECT_EQ(Events(), "00");
    ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, -1.0f);
    EXPECT_EQ(ship->exitState, 3);
    EXPECT_TRUE(ship->removalPending);
    EXPECT_EQ(ship->killReason, KillReason::kExitZone);
    // Gone once: a further step neither counts nor warns.
    ship->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(ship->exitTimer, -1.0f);
    EXPECT_EQ(Events(), "00");
}

// On a client the ship counts down and is gone in its state, but stays: the host takes it out and
// its removal reaches the client.
TEST_F(ShipBorderZoneTest, OnAClientTheShipIsLeftToTheHost) {
    LaunchWith(&g_orderKinds.retreat, {1200.0f, -0.5f, 0.0f});
    game.session.SetMode(MMultiPlayer::kModeClient);
    for (int i = 0; i < 31; ++i)
        ship->UpdateBorderZone(1.0f);
    EXPECT_EQ(ship->exitState, 3);
    EXPECT_FALSE(ship->removalPending);
    game.session.SetMode(MMultiPlayer::kModeNone);
}

// On the host a client's player commands his ship (its command role is his, on position 4) or
// holds its helm: the host counts it as heading out under any order, as the client does, and takes
// it out of the scene, which the client's copy then follows. A ship of a computer player, or of a
// player no longer in the match, still goes by its order.
TEST_F(ShipBorderZoneTest, TheHostTakesOutTheShipThatAClientsPlayerSailsThroughTheZone) {
    game.session.SetMode(MMultiPlayer::kModeHost);
    struct Case {
        const char* what;
        int32_t role;
        bool used;
        bool computer;
        bool leaves;
    };
    const Case cases[] = {
        {"a client's command role", 0, true, false, true},
        {"a client's helm", 1, true, false, true},
        {"a computer player's command role", 0, true, true, false},
        {"a player who left", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRecord& client = *game.players[4];
        client.used = c.used;
        client.computer = c.computer;
        LaunchWith(&g_orderKinds.stop, {0.0f, -0.5f, -1300.0f});
        ship->roleOwner[0] = 8;
        ship->roleOwner[c.role] = 4;
        ship->UpdateBorderZone(1.0f);
        EXPECT_EQ(ship->exitState, c.leaves ? 2 : 1);
        for (int step = 2; step <= 31; ++step)
            ship->UpdateBorderZone(1.0f);
        EXPECT_EQ(ship->removalPending, c.leaves);
        EXPECT_EQ(ship->killReason, c.leaves ? KillReason::kExitZone : KillReason::kNone);
    }
    game.session.SetMode(MMultiPlayer::kModeNone);
}

// The local player's ship may always leave, whatever its order, and is warned again every 10 s:
// at the first step out (state 1 to 2), then when the repeat timer falls below 0 (steps 12 and
// 23), and its leaving at step 31 is reported as the exit.
TEST_F(ShipBorderZoneTest, ThePlayersShipLeavesUnderAnyOrderAndIsWarnedEveryRepeatTime) {
    game.SetLocalPlayerSlot(0);
    LaunchWith(&g_orderKinds.stop, {0.0f, -0.5f, -1300.0f});
    std::string expected;
    for (int step = 1; step <= 31; ++step) {
        ship->UpdateBorderZone(1.0f);
        if (step == 1 || step == 12 || step == 23) expected += '0';
        if (step == 30) {
            EXPECT_FALSE(ship->removalPending);
        }
    }
    expected += '1';
    EXPECT_EQ(Events(), expected);
    EXPECT_TRUE(ship->removalPending);
    EXPECT_EQ(ship->killReason, KillReason::kExitZone);
    // It leaves once: the step before its removal says nothing more.
    ship->UpdateBorderZone(1.0f);
    EXPECT_EQ(Events(), expected);
}

// Beyond the playfield grown by ExitDist the ship is gone at its first step out there; on that
// line it is only leaving. A dead ship and a scene without a playfield never count down.
TEST_F(ShipBorderZoneTest, BeyondTheExitDistanceTheShipIsGoneAtOnce) {
    struct Case {
        const char* what;
        cVector3 at;
        int32_t state;
        bool gone;
    };
    const Case cases[] = {
        {"on the exit line east", {1500.0f, -0.5f, 0.0f}, 2, false},
        {"past it east", {1501.0f, -0.5f, 0.0f}, 3, true},
        {"past it west", {-1501.0f, -0.5f, 0.0f}, 3, true},
        {"west, inside the line", {-1499.0f, -0.5f, 0.0f}, 2, false},
        {"north, inside the line", {0.0f, -0.5f, 1499.0f}, 2, false},
        {"past it north", {0.0f, -0.5f, 1501.0f}, 3, true},
        {"past it south", {0.0f, -0.5f, -1501.0f}, 3, true},
        {"south, inside the line", {0.0f, -0.5f, -1499.0f}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchWith(&g_orderKinds.cruise, c.at);
        ship->UpdateBorderZone(0.05f);
        EXPECT_EQ(ship->exitState, c.state);
        EXPECT_EQ(ship->removalPending, c.gone);
        EXPECT_FLOAT_EQ(ship->exitTimer, c.gone ? -1.0f : 29.95f);
    }

    LaunchWith(&g_orderKinds.cruise, {1600.0f, -0.5f, 0.0f});
    ship->deadMeat = true;
    ship->UpdateBorderZone(0.05f);
    EXPECT_EQ(ship->exitState, 1);
    EXPECT_FALSE(ship->removalPending);
}

// The world step reaches the countdown through the ship's step, and the zone the ship leaves
// through is the one its position lies in.
TEST_F(ShipBorderZoneTest, TheShipsStepRunsTheCountdownAndTheExitNamesTheZonesParty) {
    for (int32_t side = 0; side < cPlayfield::kSides; ++side)
        for (const auto& zone : game.playfield.Zones(side))
            zone->party = 1;
    BorderZone* east = game.GetBorderZoneAt({1200.0f, 0.0f, 0.0f});
    ASSERT_NE(east, nullptr);
    east->party = 0;
    LaunchWith(&g_orderKinds.retreat, {1200.0f, -0.5f, 0.0f});
    EXPECT_EQ(ship->ExitParty({1200.0f, 0.0f, 0.0f}), 0);
    EXPECT_EQ(ship->ExitParty({0.0f, 0.0f, 1200.0f}), 1);
    // On a corner's diagonal no side claims the point: the nearest zone counts.
    EXPECT_EQ(ship->ExitParty({1300.0f, 0.0f, 1300.0f}), 1);
    ship->Step(kStep);
    EXPECT_FLOAT_EQ(ship->exitTimer, 29.95f);
    EXPECT_EQ(ship->exitState, 2);
}

} // namespace
