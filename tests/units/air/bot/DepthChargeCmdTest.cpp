// The depth-charge attack: the release lead (fall, release delay and sinking time), the run length
// by the number of charges, the states a plane takes as it nears the submarine with and without
// the squadron keeping formation, and the command through its save table and back.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/bot/DepthChargeCmd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SubmarineAt : public SEntity {
public:
    explicit SubmarineAt(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        // A unit of the network, as every submarine is: the lock holds on to it.
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle ||
               code == EntityType::kShip || code == EntityType::kSubmarine;
    }
};

class DepthChargeCmdTest : public PilotBotTest {
protected:
    MPlane* Fighter(const cVector3& at, float heading) {
        MPlane* plane = AddFighter(at, heading);
        plane->heading = heading;
        return plane;
    }
    SubmarineAt submarine{{0.0f, -20.0f, 0.0f}};
};

} // namespace

TEST(DepthChargeControllerTest, TheReleaseLeadIsTheFallTimeWithTheDelayAndTheSinkingTime) {
    using C = DepthChargeController;
    // (sqrt(2 g h + v^2) + v) / g with v = vertical speed - 3 m/s.
    const struct {
        float height;
        float verticalSpeed;
        float fall;
    } falls[] = {
        {100.0f, 0.0f, 4.2197702f}, {100.0f, 5.0f, 4.7237104f}, {40.0f, -10.0f, 1.8230023f},
        {0.0f, 0.0f, 0.0f},         {-5.0f, 3.0f, 0.0f},
    };
    for (const auto& row : falls)
        EXPECT_NEAR(C::FallTime(row.height, row.verticalSpeed), row.fall, 1e-5f)
            << row.height << " " << row.verticalSpeed;
    // 60 m deep adds 0.15 + 0.02 x 60 = 1.35 s; an aim point above the surface only the delay.
    EXPECT_FLOAT_EQ(C::ReleaseLead(2.0f, -60.0f), 3.35f);
    EXPECT_FLOAT_EQ(C::ReleaseLead(2.0f, 0.0f), 2.15f);
    EXPECT_FLOAT_EQ(C::ReleaseLead(2.0f, 12.0f), 2.15f);
    EXPECT_FLOAT_EQ(C::ReleaseLead(C::FallTime(100.0f, 0.0f), -25.0f), 4.2197702f + 0.65f);
}

TEST(DepthChargeControllerTest, TheRunGrowsWithTheChargesBeyondTheFirst) {
    const struct {
        int32_t charges;
        float run;
    } rows[] = {{0, 20.0f}, {1, 20.0f}, {2, 32.0f}, {3, 48.0f}, {5, 80.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(DepthChargeController::RunLength(row.charges, 80.0f), row.run) << row.charges;
}

TEST_F(DepthChargeCmdTest, APlaneNearTheSubmarineAttacksOrKeepsFormationByTheSquadronsMode) {
    MPlane* leader = Fighter({0.0f, 300.0f, -6000.0f}, 0.0f);
    MPlane* wingman = Fighter({50.0f, 300.0f, -6100.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    DepthChargeCmd lead(leader->PilotBot(), &submarine);
    DepthChargeCmd follower(wingman->PilotBot(), &submarine);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
    EXPECT_STREQ(follower.GetStateName(), "follow (DepthCharge)");
    EXPECT_EQ(lead.GetKind(), 4);
    EXPECT_EQ(lead.GetOrderType(), &g_orderKinds.depthcharge);
    // Far off, in the approach the doors are left alone.
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
    EXPECT_EQ(lead.GetBayDoorRequest(), 1);
    // An ordered attack run engages at any distance; the fighters carry no charges, so they are
    // done at once.
    wing.SetAttackMode(2);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "DepthCharge/done");
    EXPECT_EQ(lead.GetBayDoorRequest(), 0);
    // Keeping formation holds every engaged plane in prepare.
    wing.SetAttackMode(0);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
    leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 300.0f, -50.0f}));
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "DepthCharge/prepare");
    // Without the submarine the plane returns to its approach.
    lead.controller.targetLock.SetTarget(nullptr);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
}

TEST_F(DepthChargeCmdTest, TheCommandComesBackFromItsSaveTableAndABadStateIndexRefusesTheLoad) {
    MPlane* plane = Fighter({0.0f, 300.0f, -1000.0f}, 0.0f);
    MakeSquadron({plane}, nullptr);
    DepthChargeCmd command(plane->PilotBot(), &submarine);
    command.Enter(DepthChargeCmd::kGoAway);
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        command.Save(writer);
    }
    const auto load = [&]() {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        return std::make_unique<DepthChargeCmd>(plane->PilotBot(), reader);
    };
    std::unique_ptr<DepthChargeCmd> loaded = load();
    EXPECT_TRUE(loaded->IsLoadedSound());
    EXPECT_STREQ(loaded->GetStateName(), "DepthCharge/goaway");
    EXPECT_EQ(PilotBotCmdFactory::Find("depthcharge"), &DepthChargeCmd::factory);
    for (const char* hostile : {"Saved.stateIndex = 9", "Saved.stateIndex = -1"}) {
        ASSERT_EQ(context.DoString(hostile), 0);
        EXPECT_FALSE(load()->IsLoadedSound()) << hostile;
        ASSERT_EQ(context.DoString("Saved.stateIndex = 4"), 0);
    }
}
