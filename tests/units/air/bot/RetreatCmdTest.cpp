// The retreat: the exit point on a border zone's edge and the push off the playfield's sides
// worked by hand, and a fighter that heads into the nearest zone of a 2 x 2 km playfield and out
// through it.
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/bot/RetreatCmd.h"
#include "units/air/bot/RetreatContext.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr float kEps = 1e-4f;

TEST(RetreatRules, TheExitPointKeepsOffTheEndsOfAnEdgeAlongXButNotAlongZ) {
    BorderZone alongZ;
    alongZ.corners[1] = {5000.0f, 0.0f, -2000.0f};
    alongZ.corners[2] = {5000.0f, 0.0f, 2000.0f};
    BorderZone alongX;
    alongX.corners[1] = {3000.0f, 0.0f, 6000.0f};
    alongX.corners[2] = {-3000.0f, 0.0f, 6000.0f};
    struct Case {
        const BorderZone* zone;
        float x, z, exitX, exitZ;
        bool onEdge;
    };
    // Margin 500: along z the whole edge, onEdge widened by 500; along x 1000 off each end, onEdge
    // shrunk by 500.
    const Case cases[] = {
        {&alongZ, 0.0f, 3000.0f, 5000.0f, 2000.0f, false},   {&alongZ, 0.0f, 2400.0f, 5000.0f, 2000.0f, true},
        {&alongZ, 0.0f, 0.0f, 5000.0f, 0.0f, true},          {&alongZ, 0.0f, -2600.0f, 5000.0f, -2000.0f, false},
        {&alongZ, 0.0f, -2400.0f, 5000.0f, -2000.0f, true},  {&alongX, 2800.0f, 0.0f, 2000.0f, 6000.0f, false},
        {&alongX, 2400.0f, 0.0f, 2000.0f, 6000.0f, true},    {&alongX, 0.0f, 0.0f, 0.0f, 6000.0f, true},
        {&alongX, -2600.0f, 0.0f, -2000.0f, 6000.0f, false},
    };
    for (const Case& c : cases) {
        bool onEdge = !c.onEdge;
        const cVector3 exit = RetreatContext::ExitPointOf(*c.zone, 500.0f, {c.x, 300.0f, c.z}, onEdge);
        EXPECT_FLOAT_EQ(exit.x, c.exitX) << c.x << " " << c.z;
        EXPECT_FLOAT_EQ(exit.z, c.exitZ) << c.x << " " << c.z;
        EXPECT_EQ(onEdge, c.onEdge) << c.x << " " << c.z;
    }
}

TEST(RetreatRules, TheSidesPushInwardWithinTheMarginTwoAtACorner) {
    const cVector3 northWest{-5000.0f, 0.0f, 5000.0f};
    const cVector3 southEast{5000.0f, 0.0f, -5000.0f};
    struct Case {
        float x, z, weight, pushX, pushZ;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        // 250 m inside the east side: half its weight, pushed west.
        {4750.0f, 0.0f, 0.5f, -1.0f, 0.0f},
        {-4750.0f, 0.0f, 0.5f, 1.0f, 0.0f},
        {0.0f, -4900.0f, 0.8f, 0.0f, 1.0f},
        // A corner: two halves make the full weight, pushed along the diagonal.
        {4750.0f, 4750.0f, 1.0f, -d, -d},
        // Nearer still the weight stays 1; on the side it is the whole push.
        {4900.0f, 4900.0f, 1.0f, -d, -d},
        {5000.0f, 0.0f, 1.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float px = 9.0f;
        float pz = 9.0f;
        EXPECT_NEAR(RetreatContext::EdgePush(northWest, southEast, {c.x, 300.0f, c.z}, 500.0f, px, pz), c.weight, kEps)
            << c.x << " " << c.z;
        if (c.weight > 0.0f) {
            EXPECT_NEAR(px, c.pushX, kEps) << c.x << " " << c.z;
            EXPECT_NEAR(pz, c.pushZ, kEps) << c.x << " " << c.z;
        }
    }
}

class RetreatCmdTest : public PilotBotTest {
protected:
    void SetUp() override {
        PilotBotTest::SetUp();
        std::array<cVector3, 16> corners{};
        corners[6 * 2] = {-1000.0f, 0.0f, 1000.0f};
        corners[6 * 2 + 1] = {1000.0f, 0.0f, -1000.0f};
        world.playfield.Setup(6, corners, 20000.0f, 20000.0f);
        inGame.Join(world);
    }
    GameWorld world;
};

TEST_F(RetreatCmdTest, TheLeaderEntersTheNearestZoneAndLeavesOutwardsWhileItsWingmanFollows) {
    MPlane* leader = AddFighter({900.0f, 500.0f, 0.0f}, kHalfPi);
    MPlane* wingman = AddFighter({850.0f, 500.0f, -50.0f}, kHalfPi);
    MakeSquadron({leader, wingman}, &g_orderKinds.retreat);
    RetreatCmd lead(leader->PilotBot());
    RetreatCmd wing(wingman->PilotBot());
    EXPECT_STREQ(lead.GetStateName(), "moveto (retreat)");
    EXPECT_STREQ(wing.GetStateName(), "follow (retreat)");
    EXPECT_EQ(lead.MatchesOrder(), 1);
    ASSERT_NE(lead.context.zone, nullptr);
    // The east side's middle zone: its inner edge 50 m out at x = 1050, the way out due east.
    EXPECT_FLOAT_EQ(lead.context.exitPoint.x, 1050.0f);
    EXPECT_FLOAT_EQ(lead.context.exitPoint.z, 0.0f);
    EXPECT_NEAR(lead.context.inwardX, 1.0f, kEps);
    EXPECT_NEAR(lead.context.inwardZ, 0.0f, kEps);
    const float turn = leader->Class()->turnCircleRadius;
    EXPECT_NEAR(lead.context.entryPoint.x, 1050.0f + 3.0f * turn, 0.01f);

    // Abreast of the edge it turns in at the first choice; the wingman follows on.
    lead.Update(0.1f);
    wing.Update(0.1f);
    EXPECT_STREQ(lead.GetStateName(), "enterzone (retreat)");
    EXPECT_STREQ(wing.GetStateName(), "follow (retreat)");

    // At the entry point it leaves eastwards through the zone.
    leader->SetLocalMatrix(PlaneMatrixFromAngles({kHalfPi, 0.0f, 0.0f}, lead.context.entryPoint + cVector3{0, 500, 0}));
    lead.Update(1.0f);
    EXPECT_STREQ(lead.GetStateName(), "leave (retreat)");
    EXPECT_EQ(lead.controls.lateralMode, 2);
    EXPECT_NEAR(AngleDiff(lead.controls.desiredHeading, kHalfPi), 0.0f, kEps);

    // A plane that is in the zone already leaves at once.
    MPlane* outside = AddFighter({1500.0f, 500.0f, 0.0f}, kHalfPi);
    RetreatCmd far(outside->PilotBot());
    EXPECT_TRUE(far.context.inZone);
    far.Update(0.1f);
    EXPECT_STREQ(far.GetStateName(), "leave (retreat)");
}

// Out of the 2 x 2 km playfield (the demo's Retreat tuning: ExitTime 20 s, ExitDist 500 m,
// WarningRepeatTime 10 s) a plane whose squadron may leave runs its exit timer down and leaves
// through the zone it is in once the timer is out; the leader's first step outside warns, and with
// no local player the warning is not repeated. Back inside, or under an order that stays on the
// map, the timer is wound up again. Beyond the exit distance the plane leaves at once.
TEST_F(RetreatCmdTest, OutsideThePlayfieldThePlaneLeavesThroughItsZoneWhenItsExitTimeIsOut) {
    MPlane* leader = AddFighter({0.0f, 500.0f, 0.0f}, kHalfPi);
    MPlane* wingman = AddFighter({-50.0f, 500.0f, 0.0f}, kHalfPi);
    MakeSquadron({leader, wingman}, &g_orderKinds.retreat);
    for (int32_t side = 0; side < cPlayfield::kSides; ++side)
        for (const auto& zone : world.playfield.Zones(side))
            zone->party = 1;
    BorderZone* east = world.GetBorderZoneAt({1200.0f, 0.0f, 0.0f});
    ASSERT_NE(east, nullptr);
    east->party = 0;
    EXPECT_EQ(leader->ExitParty({1200.0f, 500.0f, 0.0f}), 0);
    // On a corner's diagonal no side claims the point: the nearest zone counts.
    EXPECT_EQ(leader->ExitParty({1500.0f, 500.0f, 1500.0f}), 1);

    leader->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(leader->exitTimer, 20.0f);
    EXPECT_EQ(leader->exitState, 1);
    EXPECT_FLOAT_EQ(squadron->exitWarningTimer, 0.0f);

    leader->SetLocalMatrix(PlaneMatrixFromAngles({kHalfPi, 0.0f, 0.0f}, {1200.0f, 500.0f, 0.0f}));
    leader->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(leader->exitTimer, 19.0f);
    EXPECT_EQ(leader->exitState, 2);
    // Warned on the way out: the repeat time is set.
    EXPECT_FLOAT_EQ(squadron->exitWarningTimer, 10.0f);
    leader->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(leader->exitTimer, 18.0f);
    EXPECT_FLOAT_EQ(squadron->exitWarningTimer, 1.0f);

    // Sent back onto the map the squadron may not leave: the timer is wound up.
    squadron->GameUnit()->ClearCommands();
    squadron->GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 500.0f, 0.0f}));
    leader->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(leader->exitTimer, 20.0f);
    EXPECT_EQ(leader->exitState, 1);
    EXPECT_FLOAT_EQ(squadron->exitWarningTimer, 0.0f);

    // Flying in formation the plane's own border step waits.
    squadron->GameUnit()->ClearCommands();
    squadron->GameUnit()->SetCommand(&g_orderKinds.retreat, OrderTarget(cVector3{1200.0f, 500.0f, 0.0f}));
    leader->formationFlight = true;
    leader->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(leader->exitTimer, 20.0f);
    leader->formationFlight = false;

    for (int i = 0; i < 20; ++i)
        leader->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(leader->exitTimer, 0.0f);
    EXPECT_EQ(leader->exitState, 2);
    EXPECT_FALSE(leader->removalPending);
    leader->UpdateBorderZone(1.0f);
    EXPECT_FLOAT_EQ(leader->exitTimer, -1.0f);
    EXPECT_EQ(leader->exitState, 3);
    EXPECT_TRUE(leader->removalPending);
    EXPECT_EQ(leader->killReason, KillReason::kExitZone);

    // 600 m out (beyond the 500 m) the wingman goes at its first step.
    wingman->SetLocalMatrix(PlaneMatrixFromAngles({kHalfPi, 0.0f, 0.0f}, {1600.0f, 500.0f, 0.0f}));
    wingman->UpdateBorderZone(0.05f);
    EXPECT_EQ(wingman->exitState, 3);
    EXPECT_TRUE(wingman->removalPending);
}

} // namespace
