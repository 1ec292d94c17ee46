// The strafing attack flown by a fighter under its pilot: the order builds it, the plane lines up,
// fires its guns along the attack line inside the shoot distance, breaks off before it overflies
// the target and comes round again; a target that is gone ends the attack run. The distances and
// the attack angle come from the pilot's skill level, and the squadron's other planes push the
// approach and the line-up aside.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptContext.h"
#include "units/BotClass.h"
#include "units/air/bot/StrafeCmd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class NetShip : public SEntity {
public:
    explicit NetShip(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle || code == EntityType::kShip;
    }
};

class StrafeCmdTest : public PilotBotTest {};

} // namespace

TEST_F(StrafeCmdTest, AFighterLinesUpFiresAlongTheAttackLineAndBreaksOffBeforeTheTarget) {
    NetShip ship({0.0f, 0.0f, 3000.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    squadron->attackMode = 2;
    squadron->GameUnit()->SetCommand(&g_orderKinds.strafe, OrderTarget(&ship, {}));
    std::set<std::string> states;
    bool fired = false;
    float closestWhileFiring = 1e9f;
    StrafeCmd* strafe = nullptr;
    for (int32_t i = 0; i < 1600; ++i) {
        plane->Step(kStep);
        plane->LateStep(kStep);
        auto* command = dynamic_cast<StrafeCmd*>(plane->PilotBot()->CommandAt(plane->PilotBot()->CommandCount() - 1));
        if (!command) continue;
        strafe = command;
        states.insert(command->CurrentStateName());
        if (plane->gunFire) {
            fired = true;
            closestWhileFiring =
                std::min(closestWhileFiring, (ship.GetWorldPosition() - plane->GetWorldPosition()).Length());
        }
    }
    ASSERT_NE(strafe, nullptr);
    EXPECT_EQ(strafe->MatchesOrder(), 1);
    for (const char* state : {StrafeCmd::kGoTowards, StrafeCmd::kAim, StrafeCmd::kGoAway})
        EXPECT_EQ(states.count(state), 1u) << state;
    EXPECT_TRUE(fired);
    // Guns fire only inside the shoot distance, and never once the plane is about to overfly.
    EXPECT_LT(closestWhileFiring, strafe->ShootDist() + 1.0f);
    EXPECT_GT(closestWhileFiring, 0.85f * strafe->TooCloseDist() * 0.75f);
    // The attack line starts at the angle's height over the attack distance.
    EXPECT_GT(strafe->AttackDist(), strafe->TooCloseDist());
    EXPECT_GT(strafe->AimAlt(), 0.0f);
}

TEST_F(StrafeCmdTest, TheOrderNeedsATargetAndADeadTargetEndsTheAttack) {
    NetShip ship({0.0f, 0.0f, 1500.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    MPilotBot& bot = *plane->PilotBot();
    squadron->GameUnit()->SetCommand(&g_orderKinds.strafe, OrderTarget(cVector3{0.0f, 0.0f, 1500.0f}));
    bot.CreateCommandFromOrder();
    EXPECT_EQ(bot.CommandCount(), 0);
    squadron->GameUnit()->ClearCommands();
    squadron->GameUnit()->SetCommand(&g_orderKinds.strafe, OrderTarget(&ship, {}));
    bot.CreateCommandFromOrder();
    ASSERT_EQ(bot.CommandCount(), 1);
    auto* strafe = dynamic_cast<StrafeCmd*>(bot.TopCommand());
    ASSERT_NE(strafe, nullptr);
    EXPECT_STREQ(strafe->GetName(), "strafe");
    EXPECT_EQ(strafe->GetKind(), StrafeCmd::kKind);
    strafe->Update(1.0f);
    EXPECT_TRUE(strafe->InRange());
    EXPECT_TRUE(std::string(strafe->CurrentStateName()) != StrafeCmd::kMoveTo);
    ship.deadMeat = true;
    strafe->Update(1.0f);
    EXPECT_FALSE(strafe->InRange());
    EXPECT_STREQ(strafe->CurrentStateName(), StrafeCmd::kMoveTo);
    EXPECT_FALSE(strafe->controls.gunFire);
}

TEST_F(StrafeCmdTest, TheDistancesAndTheAttackAngleComeFromThePilotsSkillLevel) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    // Loaded before the plane, whose pilot takes the class as it is made.
    ReleaseBotClasses();
    ASSERT_EQ(context.DoString("Robots = {PilotBot = {SPNormal = {StrafeGoAwayDistance = 900, AimShootDistance = 450,"
                               " StrafeTooCloseDistance = 320, StrafeAttackAngle = 0.2}}}"),
              0);
    LoadRobotsFrom(context.Globals().Field("Robots"));
    NetShip ship({0.0f, 0.0f, 3000.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    MPilotBot& bot = *plane->PilotBot();
    ASSERT_EQ(bot.level, 1);
    const StrafeParams skill = StrafeParams::OfPilot(&bot);
    EXPECT_FLOAT_EQ(skill.goAwayDistance, 900.0f);
    EXPECT_FLOAT_EQ(skill.shootDistance, 450.0f);
    EXPECT_FLOAT_EQ(skill.tooCloseDistance, 320.0f);
    EXPECT_FLOAT_EQ(skill.attackAngle, 0.2f);
    // The command draws its distances round them, scaled for a plane faster than the reference.
    const sPilotTuning& tuning = GetPlaneGlobals()->pilot;
    const float factor = std::max(cls->maxSpd / tuning.strafe.referenceSpeed, 1.0f);
    StrafeCmd strafe(&bot, &ship);
    EXPECT_GE(strafe.ShootDist(), 0.9f * 450.0f * factor - 0.01f);
    EXPECT_LE(strafe.ShootDist(), 1.1f * 450.0f * factor + 0.01f);
    EXPECT_GE(strafe.TooCloseDist(), 0.9f * 320.0f * factor - 0.01f);
    EXPECT_LE(strafe.TooCloseDist(), 1.1f * 320.0f * factor + 0.01f);
    EXPECT_LE(strafe.AttackDist(), factor * std::min(1.05f * 900.0f, 0.8f * tuning.strafe.attackDist) + 0.01f);
    // A level the table leaves out keeps the built-in values.
    bot.level = 2;
    const StrafeParams bare = StrafeParams::OfPilot(&bot);
    EXPECT_FLOAT_EQ(bare.goAwayDistance, StrafeParams{}.goAwayDistance);
    EXPECT_FLOAT_EQ(bare.shootDistance, StrafeParams{}.shootDistance);
    EXPECT_FLOAT_EQ(bare.tooCloseDistance, StrafeParams{}.tooCloseDistance);
    EXPECT_FLOAT_EQ(bare.attackAngle, StrafeParams{}.attackAngle);
}

TEST_F(StrafeCmdTest, APlaneBesideItTurnsTheApproachAndTheLineUpAway) {
    // The wingman 40 m out along the leader's own x axis, level with it.
    MPlane* lead = AddFighter({0.0f, 400.0f, 0.0f});
    MPlane* wing = AddFighter(lead->GetWorldPosition() + lead->GetWorldMatrix().Axis(0) * 40.0f);
    MakeSquadron({lead, wing}, nullptr);
    squadron->attackMode = 2;
    const struct {
        float targetAhead;
        const char* state;
        float heading;
    } cases[] = {
        // Far out: the approach, box (100, 60, 120): balance.x = 1 - 40/100, peak.y = peak.z = 1,
        // so -0.6 x 30 degrees.
        {40000.0f, StrafeCmd::kAttackRun, -0.6f * 0.5235988f},
        // In range: the line-up, box (150, 150, 500): -(1 - 40/150) x 50 degrees.
        {1000.0f, StrafeCmd::kGoTowards, -(1.0f - 40.0f / 150.0f) * 0.87266463f},
    };
    for (const auto& c : cases) {
        NetShip ship({0.0f, 0.0f, c.targetAhead});
        StrafeCmd strafe(lead->PilotBot(), &ship);
        strafe.Update(kStep);
        ASSERT_STREQ(strafe.CurrentStateName(), c.state);
        EXPECT_NEAR(AngleDiff(strafe.controls.desiredHeading, 0.0f), c.heading, 1e-4f) << c.state;
        // With the wingman far behind, the plane flies straight at the target.
        const cVector3 beside = wing->GetWorldPosition();
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 400.0f, -3000.0f}));
        StrafeCmd alone(lead->PilotBot(), &ship);
        alone.Update(kStep);
        ASSERT_STREQ(alone.CurrentStateName(), c.state);
        EXPECT_NEAR(AngleDiff(alone.controls.desiredHeading, 0.0f), 0.0f, 1e-4f) << c.state;
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, beside));
    }
}
