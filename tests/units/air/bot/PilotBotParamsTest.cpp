// The pilot's skill record from its level table: list elements in their places, the three keys
// with defaults, the rocket blocks' target slots, the truncated rocket count and the refusal of a
// record that is not finite.
#include "units/BotClass.h"

#include "script/ScriptContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PilotBotParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseBotClasses();
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    }
    void TearDown() override { ReleaseBotClasses(); }

    // The SPNormal record read from the level table's text.
    const PilotBotParams& Level(const std::string& table) {
        ReleaseBotClasses();
        const std::string text = "Robots = {PilotBot = {SPNormal = " + table + "}}";
        EXPECT_EQ(context.DoString(text.c_str()), 0) << text;
        LoadRobotsFrom(context.Globals().Field("Robots"));
        return GetBotClassKinds().pilot->Params(1);
    }

    cScriptContext context;
};

} // namespace

TEST_F(PilotBotParamsTest, AnEmptyTableGivesZerosAndTheThreeDefaults) {
    const PilotBotParams& p = Level("{}");
    EXPECT_FLOAT_EQ(p.aimBulletThrowMul, 1.0f);
    EXPECT_FLOAT_EQ(p.torpReleaseDropCloserMul, 0.6f);
    EXPECT_FLOAT_EQ(p.diveBombNewReleaseMul, 0.6f);
    EXPECT_FLOAT_EQ(p.aimShootDistance, 0.0f);
    EXPECT_FLOAT_EQ(p.torpThrowMul, 0.0f);
    EXPECT_FLOAT_EQ(p.aimShootTime[1], 0.0f);
    EXPECT_EQ(p.rocketUse[2].numRockets, 0);
    // A default key holding something that is no number takes its default; one without a default
    // reads 0.
    const PilotBotParams& q = Level("{AimBulletThrowMul = 'x', DiveBombNewReleaseMul = 0.25, TorpThrowMul = 'x'}");
    EXPECT_FLOAT_EQ(q.aimBulletThrowMul, 1.0f);
    EXPECT_FLOAT_EQ(q.diveBombNewReleaseMul, 0.25f);
    EXPECT_FLOAT_EQ(q.torpThrowMul, 0.0f);
}

TEST_F(PilotBotParamsTest, ListsAndRocketBlocksFillTheirOwnSlots) {
    const PilotBotParams& p =
        Level("{AimShootTime = {0.5, 1.5}, AimShootDelayTime = {2, 3}, AimDistortAngle = {0.02, 0.005},"
              " StrikeFireDist = {100, 200, 300}, TorpFlikFlakTime = {4, 6}, DiveBombReleaseAlt = {350, 500},"
              " KamikazeManeuverPrecisionMul = {0.7, 0.9}, RocketCheckTime = {1, 4},"
              " Rocket_SmallPlane = {RocketChance = 0.1, AttackDist = 11, NumRockets = 2.9},"
              " Rocket_LargePlane = {AttackDist = 22, AttackTime = 5},"
              " Rocket_Ship = {AttackDist = {33, 44, 55}, RocketDelay = 0.25, NumRockets = -1.5},"
              " Rocket_Landfort = {AttackDist = 66, AttackAngle = 0.3, HomingAngle = 0.4},"
              " AimShootDistance = 450, AimDontShootArea = 3, AimDistortChangeSpeed = 0.7, AimBulletThrowMul = 2}");
    EXPECT_FLOAT_EQ(p.aimShootTime[0], 0.5f);
    EXPECT_FLOAT_EQ(p.aimShootTime[1], 1.5f);
    EXPECT_FLOAT_EQ(p.aimShootDelayTime[0], 2.0f);
    EXPECT_FLOAT_EQ(p.aimShootDelayTime[1], 3.0f);
    EXPECT_FLOAT_EQ(p.aimDistortAngle[0], 0.02f);
    EXPECT_FLOAT_EQ(p.aimDistortAngle[1], 0.005f);
    EXPECT_FLOAT_EQ(p.strikeFireDist[0], 100.0f);
    EXPECT_FLOAT_EQ(p.strikeFireDist[2], 300.0f);
    EXPECT_FLOAT_EQ(p.torpFlikFlakTime[1], 6.0f);
    EXPECT_FLOAT_EQ(p.diveBombReleaseAlt[0], 350.0f);
    EXPECT_FLOAT_EQ(p.kamikazeManeuverPrecisionMul[1], 0.9f);
    EXPECT_FLOAT_EQ(p.rocketCheckTime[1], 4.0f);
    EXPECT_FLOAT_EQ(p.aimShootDistance, 450.0f);
    EXPECT_FLOAT_EQ(p.aimDontShootArea, 3.0f);
    EXPECT_FLOAT_EQ(p.aimDistortChangeSpeed, 0.7f);
    EXPECT_FLOAT_EQ(p.aimBulletThrowMul, 2.0f);

    // Each block fills only its own target class's slots: small plane 1, large plane 2, ships
    // 3 to 5, land fort 6.
    using Slots = std::array<float, PilotRocketUse::kTargetClasses>;
    EXPECT_EQ(p.rocketUse[0].attackDist, (Slots{11, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.rocketUse[1].attackDist, (Slots{0, 22, 0, 0, 0, 0}));
    EXPECT_EQ(p.rocketUse[2].attackDist, (Slots{0, 0, 33, 44, 55, 0}));
    EXPECT_EQ(p.rocketUse[3].attackDist, (Slots{0, 0, 0, 0, 0, 66}));
    EXPECT_FLOAT_EQ(p.rocketUse[0].rocketChance, 0.1f);
    EXPECT_FLOAT_EQ(p.rocketUse[1].attackTime, 5.0f);
    EXPECT_FLOAT_EQ(p.rocketUse[2].rocketDelay, 0.25f);
    EXPECT_FLOAT_EQ(p.rocketUse[3].attackAngle, 0.3f);
    EXPECT_FLOAT_EQ(p.rocketUse[3].homingAngle, 0.4f);
    // The counts are truncated.
    EXPECT_EQ(p.rocketUse[0].numRockets, 2);
    EXPECT_EQ(p.rocketUse[2].numRockets, -1);
}

TEST_F(PilotBotParamsTest, ARecordThatIsNotFiniteIsRefusedWhole) {
    // Anywhere in the record: a plain key, a list element, a rocket block.
    for (const char* table :
         {"{AimShootDistance = 500, TorpReleaseAlt = 0/0}", "{AimShootDistance = 500, AimShootDelayTime = {1, 1/0}}",
          "{AimShootDistance = 500, Rocket_Landfort = {HomingAngle = -1/0}}",
          "{AimShootDistance = 500, AimBulletThrowMul = 1/0}"}) {
        const PilotBotParams& p = Level(table);
        EXPECT_FLOAT_EQ(p.aimShootDistance, 0.0f) << table;
        EXPECT_FLOAT_EQ(p.aimBulletThrowMul, 1.0f) << table;
    }
    // A rocket count that is no number reads as none, and the record stands.
    const PilotBotParams& p = Level("{AimShootDistance = 500, Rocket_Ship = {NumRockets = 0/0}}");
    EXPECT_FLOAT_EQ(p.aimShootDistance, 500.0f);
    EXPECT_EQ(p.rocketUse[2].numRockets, 0);
}
