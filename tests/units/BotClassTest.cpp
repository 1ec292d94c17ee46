// The bot classes from the Robots table: the shipped file, the level tables' order, the defaults of
// missing keys, the refusal of records out of range and the registry's life.
#include "units/BotClass.h"

#include "ai/ship/NavigatorBotParams.h"

#include "support/TestPaths.h"
#include "script/ScriptContext.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

std::string DataFile(const std::string& name) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BotClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseBotClasses();
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    }
    void TearDown() override { ReleaseBotClasses(); }

    // The classes built from the text that defines Robots.
    void LoadText(const std::string& text) {
        ReleaseBotClasses();
        ASSERT_EQ(context.DoString(text.c_str()), 0) << text;
        LoadRobotsFrom(context.Globals().Field("Robots"));
    }

    cScriptContext context;
};

} // namespace

TEST_F(BotClassTest, TheShippedFileGivesEveryKindSixSoundLevels) {
    cScriptFolder folder;
    folder.Write("Scripts/global/luaQK_init.lua", DataFile("global/luaqk_init.lua"));
    folder.Write("Scripts/datatables/Robots.lua", DataFile("datatables/robots.lua"));
    ASSERT_TRUE(LoadRobots());
    for (const char* kind : {"AAFlakBot", "TailGunnerBot", "AAGunnerBot", "PilotBot", "ArtillerySubDirectorBot",
                             "ArtilleryGunnerBot", "TorpedoBot", "DepthChargeBot"}) {
        const MBotClass* found = FindBotClass(kind);
        ASSERT_NE(found, nullptr) << kind;
        EXPECT_STREQ(found->GetName(), kind);
        EXPECT_TRUE(found->Validate()) << kind;
    }
    const BotClassKinds& kinds = GetBotClassKinds();
    ASSERT_NE(kinds.artilleryGunner, nullptr);
    EXPECT_EQ(kinds.pilot, FindBotClass("PilotBot"));
    EXPECT_EQ(kinds.depthCharge, FindBotClass("DepthChargeBot"));
    EXPECT_FLOAT_EQ(kinds.artilleryGunner->noTargetTimeUntilRest, 30.0f);
    // The levels scale the error values: elite 0.45, stunned 3 times those of single-play normal.
    EXPECT_FLOAT_EQ(kinds.aaGunner->Params(5).constAngleError, 1.2f * 0.45f);
    EXPECT_FLOAT_EQ(kinds.pilot->Params(0).aimBulletThrowMul, 3.0f);
    // Lists of error values scale element by element; the shared table is left as it was.
    EXPECT_FLOAT_EQ(kinds.pilot->Params(5).aimDistortAngle[0], 0.012f * 0.45f);
    EXPECT_FLOAT_EQ(kinds.pilot->Params(1).aimDistortAngle[1], 0.004f);
    EXPECT_GT(kinds.pilot->Params(1).aimShootDistance, 0.0f);
    EXPECT_FLOAT_EQ(kinds.depthCharge->Params(2).fireDelayMax, 0.5f);

    // The navigator's torpedo tuning: speed errors scale with the level, the rest is shared.
    const NavigatorBotParams* navigator = GetNavigatorBotParams();
    ASSERT_NE(navigator, nullptr);
    EXPECT_STREQ(navigator->GetName(), "NavigatorBot");
    EXPECT_FLOAT_EQ(navigator->Params(1).predictTimeMax, 8.0f);
    EXPECT_FLOAT_EQ(navigator->Params(5).speedErrorMax, 0.15f * 0.45f);

    ReleaseBotClasses();
    EXPECT_EQ(GetNavigatorBotParams(), nullptr);
    EXPECT_EQ(FindBotClass("PilotBot"), nullptr);
    EXPECT_EQ(GetBotClassKinds().pilot, nullptr);
    EXPECT_EQ(GetBotClassKinds().artilleryGunner, nullptr);
}

TEST_F(BotClassTest, LevelTablesFillTheirOwnRecordsAndMissingKeysTakeTheirDefaults) {
    LoadText("Robots = {AAGunnerBot = {Stun = {ConstAngleError = 10}, SPNormal = {ConstAngleError = 11},\n"
             "  SPVeteran = {ConstAngleError = 12}, MPNormal = {ConstAngleError = 13},\n"
             "  MPVeteran = {ConstAngleError = 14}, Elite = {ConstAngleError = 15}},\n"
             " TailGunnerBot = {SPNormal = {}, Elite = {AngleError = 'wide', ShootRange = 500}},\n"
             " DepthChargeBot = {NoTargetTimeUntilRest = 4, SPNormal = {AttackDist = 30},\n"
             "  Elite = {AttackDist = 30, FireDelay = {0.25, 2}, ContinuousFireTime = 1}}}");
    const BotClassKinds& kinds = GetBotClassKinds();
    for (int32_t level = 0; level < 6; ++level)
        EXPECT_FLOAT_EQ(kinds.aaGunner->Params(level).constAngleError, 10.0f + level) << level;
    // Levels outside 0..5 read the nearest record.
    EXPECT_FLOAT_EQ(kinds.aaGunner->Params(-3).constAngleError, 10.0f);
    EXPECT_FLOAT_EQ(kinds.aaGunner->Params(9).constAngleError, 15.0f);
    // A key without a default reads 0; BulletThrowMul has none for the anti-aircraft gunner.
    EXPECT_FLOAT_EQ(kinds.aaGunner->Params(1).bulletThrowMul, 0.0f);

    const TailGunnerBotParams& tail = kinds.tailGunner->Params(1);
    EXPECT_FLOAT_EQ(tail.angleError, 1.5f);
    EXPECT_FLOAT_EQ(tail.aimPeriodMin, 0.2f);
    EXPECT_FLOAT_EQ(tail.aimPeriodMax, 0.5f);
    EXPECT_FLOAT_EQ(tail.shootRange, 800.0f);
    EXPECT_FLOAT_EQ(tail.bulletThrowMul, 1.0f);
    EXPECT_FLOAT_EQ(tail.sectionTargetChance, 0.0f);
    EXPECT_FLOAT_EQ(kinds.tailGunner->Params(5).angleError, 1.5f);
    EXPECT_FLOAT_EQ(kinds.tailGunner->Params(5).shootRange, 500.0f);

    const DepthChargeBotParams& plain = kinds.depthCharge->Params(1);
    EXPECT_FLOAT_EQ(plain.continuousFireTime, 0.5f);
    EXPECT_FLOAT_EQ(plain.fireDelayMin, 0.0f);
    EXPECT_FLOAT_EQ(plain.fireDelayMax, 0.5f);
    const DepthChargeBotParams& elite = kinds.depthCharge->Params(5);
    EXPECT_FLOAT_EQ(elite.fireDelayMin, 0.25f);
    EXPECT_FLOAT_EQ(elite.fireDelayMax, 2.0f);
    EXPECT_FLOAT_EQ(elite.continuousFireTime, 1.0f);

    // Without NoTargetTimeUntilRest a kind's guns never rest.
    EXPECT_FLOAT_EQ(kinds.depthCharge->noTargetTimeUntilRest, 4.0f);
    EXPECT_EQ(kinds.torpedo->noTargetTimeUntilRest, MBotClass::kNeverRest);
    EXPECT_EQ(FindBotClass("SailorBot"), nullptr);
    EXPECT_EQ(FindBotClass(nullptr), nullptr);
    EXPECT_STREQ(MBotClass(nullptr).GetName(), "unnamed MBotClass");
}

TEST_F(BotClassTest, ALevelOutOfRangeIsRefusedAndReadsAsAnEmptyTable) {
    struct cCase {
        const char* kind;
        const char* level;
        // The value of the checked field when the level is kept; a refused level reads as empty.
        float kept;
        bool accepted;
        std::function<float(const BotClassKinds&)> field;
    };
    auto flak = [](const BotClassKinds& k) { return k.aaFlak->Params(1).goodRatio; };
    auto flakAngle = [](const BotClassKinds& k) { return k.aaFlak->Params(1).angleErrMax; };
    auto flakDist = [](const BotClassKinds& k) { return k.aaFlak->Params(1).distErrMin; };
    auto tail = [](const BotClassKinds& k) { return k.tailGunner->Params(1).shootRange; };
    auto tailAim = [](const BotClassKinds& k) { return k.tailGunner->Params(1).aimPeriodMax; };
    auto aa = [](const BotClassKinds& k) { return k.aaGunner->Params(1).dist2AngleErrRatio; };
    auto aaThrow = [](const BotClassKinds& k) { return k.aaGunner->Params(1).constAngleError; };
    auto sub = [](const BotClassKinds& k) { return k.artillerySubDirector->Params(1).approachMulMax; };
    auto subTurn = [](const BotClassKinds& k) { return k.artillerySubDirector->Params(1).angleChange; };
    auto subDev = [](const BotClassKinds& k) { return k.artillerySubDirector->Params(1).deviationMul; };
    auto subMul = [](const BotClassKinds& k) { return k.artillerySubDirector->Params(1).errorRangeMul; };
    auto gunner = [](const BotClassKinds& k) { return k.artilleryGunner->Params(1).power; };
    auto gunnerChance = [](const BotClassKinds& k) { return k.artilleryGunner->Params(1).sectionTargetChance; };
    auto torpedo = [](const BotClassKinds& k) { return k.torpedo->Params(1).angleErrMin; };
    auto torpedoAccuracy = [](const BotClassKinds& k) { return k.torpedo->Params(1).anyTargetAccuracy; };
    auto charge = [](const BotClassKinds& k) { return k.depthCharge->Params(1).attackDist; };
    auto chargeDelay = [](const BotClassKinds& k) { return k.depthCharge->Params(1).fireDelayMax; };
    auto pilot = [](const BotClassKinds& k) { return k.pilot->Params(1).aimBulletThrowMul; };
    const cCase cases[] = {
        {"AAFlakBot", "{GoodRatio = 1}", 1.0f, true, flak},
        {"AAFlakBot", "{GoodRatio = 1.01}", 1.01f, false, flak},
        {"AAFlakBot", "{GoodRatio = -0.01}", -0.01f, false, flak},
        {"AAFlakBot", "{AngleErrMin = 1, AngleErrMax = 2, AngleErrBad = 2}", 2.0f, true, flakAngle},
        {"AAFlakBot", "{AngleErrMin = 1, AngleErrMax = 2, AngleErrBad = 1.5}", 2.0f, false, flakAngle},
        {"AAFlakBot", "{AngleErrMin = 3, AngleErrMax = 2, AngleErrBad = 4}", 2.0f, false, flakAngle},
        {"AAFlakBot", "{AngleErrMin = -1, AngleErrMax = 2, AngleErrBad = 4}", 2.0f, false, flakAngle},
        {"AAFlakBot", "{DistErrMin = 1, DistErrMax = 1, DistErrBad = 1}", 1.0f, true, flakDist},
        {"AAFlakBot", "{DistErrMin = -0.5}", -0.5f, false, flakDist},
        {"AAFlakBot", "{DistErrMin = 2, DistErrMax = 1, DistErrBad = 3}", 2.0f, false, flakDist},
        {"AAFlakBot", "{DistErrMin = 1, DistErrMax = 2, DistErrBad = 1.5}", 1.0f, false, flakDist},
        {"TailGunnerBot", "{ShootRange = 400}", 400.0f, true, tail},
        {"TailGunnerBot", "{ShootRange = 399}", 399.0f, false, tail},
        {"TailGunnerBot", "{AngleError = -1, ShootRange = 450}", 450.0f, false, tail},
        {"TailGunnerBot", "{AimPeriodMin = 0.6, AimPeriodMax = 0.55}", 0.55f, false, tailAim},
        {"TailGunnerBot", "{AimPeriodMin = -0.1, AimPeriodMax = 0.55}", 0.55f, false, tailAim},
        {"AAGunnerBot", "{Dist2AngleErrRatio = 0.5}", 0.5f, true, aa},
        {"AAGunnerBot", "{Dist2AngleErrRatio = -0.5}", -0.5f, false, aa},
        {"AAGunnerBot", "{Dist2AngleErrRatio = 0.5, AngleDiffErrorRatio = -1}", 0.5f, false, aa},
        {"AAGunnerBot", "{ConstAngleError = -2}", -2.0f, false, aaThrow},
        {"AAGunnerBot", "{ConstAngleError = 1, BulletThrowMul = 0/0}", 1.0f, false, aaThrow},
        {"ArtillerySubDirectorBot", "{ApproachMulMax = 0.99}", 0.99f, true, sub},
        {"ArtillerySubDirectorBot", "{ApproachMulMax = 1}", 1.0f, false, sub},
        {"ArtillerySubDirectorBot", "{ApproachMulMax = 0.5, ApproachMulMin = 1}", 0.5f, false, sub},
        {"ArtillerySubDirectorBot", "{ApproachMulMax = 0.5, MaxErrorRadius = -1}", 0.5f, false, sub},
        {"ArtillerySubDirectorBot", "{ApproachMulMax = 0.5, MinErrorMul = 1.5}", 0.5f, false, sub},
        {"ArtillerySubDirectorBot", "{ApproachMulMax = 0.5, ErrorDistIncStartTime = -1}", 0.5f, false, sub},
        {"ArtillerySubDirectorBot", "{ApproachMulMax = 0.5, ErrorDistIncFullTime = -1}", 0.5f, false, sub},
        {"ArtillerySubDirectorBot", "{AngleChange = 6.2831855}", 6.2831855f, true, subTurn},
        {"ArtillerySubDirectorBot", "{AngleChange = 6.3}", 6.3f, false, subTurn},
        {"ArtillerySubDirectorBot", "{AngleChange = -0.1}", -0.1f, false, subTurn},
        {"ArtillerySubDirectorBot", "{DeviationMul = 99.5}", 99.5f, true, subDev},
        {"ArtillerySubDirectorBot", "{DeviationMul = 100}", 100.0f, false, subDev},
        {"ArtillerySubDirectorBot", "{DeviationMul = -1}", -1.0f, false, subDev},
        {"ArtillerySubDirectorBot", "{ErrorRangeMul = 1}", 1.0f, true, subMul},
        {"ArtillerySubDirectorBot", "{ErrorRangeMul = 1.1}", 1.1f, false, subMul},
        {"ArtillerySubDirectorBot", "{ErrorRangeMul = -0.1}", -0.1f, false, subMul},
        {"ArtilleryGunnerBot", "{Power = 1}", 1.0f, true, gunner},
        {"ArtilleryGunnerBot", "{Power = 0.9}", 0.9f, false, gunner},
        {"ArtilleryGunnerBot", "{Power = 2, MaxAngleError = -1}", 2.0f, false, gunner},
        {"ArtilleryGunnerBot", "{Power = 2, TargetPointRefreshTime = -1}", 2.0f, false, gunner},
        {"ArtilleryGunnerBot", "{Power = 2, EngineRoomWeight = -1}", 2.0f, false, gunner},
        {"ArtilleryGunnerBot", "{Power = 2, MagazineWeight = -1}", 2.0f, false, gunner},
        {"ArtilleryGunnerBot", "{Power = 2, FueltankWeight = -1}", 2.0f, false, gunner},
        {"ArtilleryGunnerBot", "{Power = 2, SectionTargetChance = 1}", 1.0f, true, gunnerChance},
        {"ArtilleryGunnerBot", "{Power = 2, SectionTargetChance = 1.5}", 1.5f, false, gunnerChance},
        {"ArtilleryGunnerBot", "{Power = 2, SectionTargetChance = -0.5}", -0.5f, false, gunnerChance},
        {"TorpedoBot", "{AngleErrMin = 2, AngleErrMax = 2}", 2.0f, true, torpedo},
        {"TorpedoBot", "{AngleErrMin = 2, AngleErrMax = 1}", 2.0f, false, torpedo},
        {"TorpedoBot", "{AngleErrMin = -1, AngleErrMax = 1}", -1.0f, false, torpedo},
        {"TorpedoBot", "{AngleErrMin = 1, AngleErrMax = 2, FireTargetAccuracy = -1}", 1.0f, false, torpedo},
        {"TorpedoBot", "{AnyTargetAccuracy = -0.5}", -0.5f, false, torpedoAccuracy},
        {"DepthChargeBot", "{AttackDist = 0.5}", 0.5f, true, charge},
        {"DepthChargeBot", "{AttackDist = 0}", 0.0f, false, charge},
        // An attack distance of 0 refuses the whole level, its fire delays too.
        {"DepthChargeBot", "{AttackDist = 0, FireDelay = {1, 1}}", 1.0f, false, chargeDelay},
        {"DepthChargeBot", "{AttackDist = 1/0}", 0.0f, false, charge},
        {"DepthChargeBot", "{AttackDist = 5, ContinuousFireTime = -1}", 5.0f, false, charge},
        {"DepthChargeBot", "{AttackDist = 5, FireDelay = {1, 1}}", 1.0f, true, chargeDelay},
        {"DepthChargeBot", "{AttackDist = 5, FireDelay = {1, 0.9}}", 0.9f, false, chargeDelay},
        {"DepthChargeBot", "{AttackDist = 5, FireDelay = {-1, 0.9}}", 0.9f, false, chargeDelay},
        {"PilotBot", "{AimBulletThrowMul = 2}", 2.0f, true, pilot},
        {"PilotBot", "{AimBulletThrowMul = -1/0}", 1.0f, false, pilot},
    };
    for (const cCase& c : cases) {
        LoadText("Robots = {}");
        const float empty = c.field(GetBotClassKinds());
        LoadText(std::string("Robots = {") + c.kind + " = {SPNormal = " + c.level + "}}");
        EXPECT_FLOAT_EQ(c.field(GetBotClassKinds()), c.accepted ? c.kept : empty) << c.kind << " " << c.level;
    }
}

TEST_F(BotClassTest, HostileTablesGiveDefaultsAndASecondLoadKeepsTheFirstClasses) {
    LoadText("Robots = 5");
    ASSERT_NE(GetBotClassKinds().tailGunner, nullptr);
    EXPECT_FLOAT_EQ(GetBotClassKinds().tailGunner->Params(3).shootRange, 800.0f);

    // Rest times that are no time never rest; a level table that is no table reads as empty.
    for (const char* rest : {"-1", "0/0", "1/0"}) {
        LoadText(std::string("Robots = {AAGunnerBot = {NoTargetTimeUntilRest = ") + rest +
                 ", SPNormal = 'loud', Elite = {ConstAngleError = 2}}}");
        EXPECT_EQ(GetBotClassKinds().aaGunner->noTargetTimeUntilRest, MBotClass::kNeverRest) << rest;
        EXPECT_FLOAT_EQ(GetBotClassKinds().aaGunner->Params(1).constAngleError, 0.0f);
        EXPECT_FLOAT_EQ(GetBotClassKinds().aaGunner->Params(5).constAngleError, 2.0f);
    }
    LoadText("Robots = {AAGunnerBot = {NoTargetTimeUntilRest = 0}}");
    EXPECT_FLOAT_EQ(GetBotClassKinds().aaGunner->noTargetTimeUntilRest, 0.0f);

    const MBotClass* first = FindBotClass("AAGunnerBot");
    ASSERT_EQ(context.DoString("Robots = {AAGunnerBot = {NoTargetTimeUntilRest = 7}}"), 0);
    LoadRobotsFrom(context.Globals().Field("Robots"));
    EXPECT_EQ(FindBotClass("AAGunnerBot"), first);
    EXPECT_FLOAT_EQ(first->noTargetTimeUntilRest, 0.0f);
    EXPECT_EQ(GetBotClassKinds().aaGunner, first);
}

TEST_F(BotClassTest, NavigatorLevelsReadTheirRangesAndDefaults) {
    LoadText("Robots = {NavigatorBot = {Stun = {TorpedoPredict = {2, 5}, TorpedoObservation = {0.5, 3},\n"
             " TorpedoObservationSubAddon = 7, TorpedoSpdErr = {0.1, 0.2}, TorpedoPredictReferenceLength = 80,\n"
             " SubAttackDistMultiplier = 1.5}, SPNormal = {TorpedoPredict = {3}}}}");
    const NavigatorBotParams* navigator = GetNavigatorBotParams();
    ASSERT_NE(navigator, nullptr);
    const NavigatorBotLevel& stun = navigator->Params(0);
    EXPECT_FLOAT_EQ(stun.subAttackDistMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(stun.predictTimeMin, 2.0f);
    EXPECT_FLOAT_EQ(stun.predictTimeMax, 5.0f);
    EXPECT_FLOAT_EQ(stun.predictReferenceLength, 80.0f);
    EXPECT_FLOAT_EQ(stun.observationTimeMin, 0.5f);
    EXPECT_FLOAT_EQ(stun.observationTimeMax, 3.0f);
    EXPECT_FLOAT_EQ(stun.observationSubAddon, 7.0f);
    EXPECT_FLOAT_EQ(stun.speedErrorMin, 0.1f);
    EXPECT_FLOAT_EQ(stun.speedErrorMax, 0.2f);
    // Missing keys: 0 for the prediction range, else the observation 1 to 4, add-on 2, length 100.
    const NavigatorBotLevel& normal = navigator->Params(1);
    EXPECT_FLOAT_EQ(normal.predictTimeMin, 3.0f);
    EXPECT_FLOAT_EQ(normal.predictTimeMax, 0.0f);
    EXPECT_FLOAT_EQ(normal.predictReferenceLength, 100.0f);
    EXPECT_FLOAT_EQ(normal.observationTimeMin, 1.0f);
    EXPECT_FLOAT_EQ(normal.observationTimeMax, 4.0f);
    EXPECT_FLOAT_EQ(normal.observationSubAddon, 2.0f);
    EXPECT_FLOAT_EQ(navigator->Params(4).observationTimeMax, 4.0f);
}
