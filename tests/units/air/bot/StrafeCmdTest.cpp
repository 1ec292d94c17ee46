// The strafing attack flown by a fighter under its pilot: the order builds it, the plane lines up,
// fires its guns along the attack line inside the shoot distance, breaks off before it overflies
// the target and comes round again; a target that is gone ends the attack run.
#include "units/air/bot/PilotBotFixture.h"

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
