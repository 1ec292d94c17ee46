// Unit and group values and the composition of attack groups, on a table of class values set by
// hand: D (a destroyer class, 10 m/s) and S (a submarine class, 8 m/s) against T1 (a cargo class)
// and T2 (a battleship class); D rates 0.5 against T1 and S 0.2, everything else 0.
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/ComposeAttackGroup.h"
#include "ai/strategy/VehicleVsTable.h"

#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/VehicleClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kParams =
    "local m = { UnitWeights = { Cargo = 1, BattleShip = 1, Destroyer = 1, Submarine = 1 },\n"
    "  AttackerVSTarget = { ValueRandomMul = {1, 1}, ShipDistWeight_WeightMul = {1, 0.2} },\n"
    "  Constants = { ComposeGroup_AttackerDontAttackPenalty = 0.01, ComposeGroup_TargetDontAttackedPenalty = 0.02,\n"
    "    ComposeGroup_RepeatPenalty = 0.04 %s },\n"
    "  SupportValues = { SV01 = {'DESTROYER', 'SUBMARINE', 0.1} } }\n"
    "HighLvlAIGlobals = { IslandCaptureParams_Rookie = m, IslandCaptureParams_Regular = m }";

class GroupValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Load("");
        ASSERT_TRUE(script.Run("d = {HP = 1000, MaxSpeed = 10, Cost = 100} s = {HP = 700, MaxSpeed = 8, Cost = 80}\n"
                               "t1 = {HP = 500} t2 = {HP = 2000} z = {HP = 100, MaxSpeed = 10, Cost = 0}"));
        d = Make(VehicleKind::Destroyer, "d");
        s = Make(VehicleKind::Submarine, "s");
        t1 = Make(VehicleKind::Cargo, "t1");
        t2 = Make(VehicleKind::BattleShip, "t2");
        z = Make(VehicleKind::Destroyer, "z");
        FillTable();
    }
    void TearDown() override {
        ClearVehicleVsTable();
        DestroyHighLvlAIGlobalsStore();
        DestroyShipGlobals();
    }

    void Load(const std::string& extraConstants) {
        char text[2048];
        std::snprintf(text, sizeof text, kParams, extraConstants.c_str());
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", text);
        DestroyHighLvlAIGlobalsStore();
        GetHighLvlAIGlobalsStore();
    }

    // Every pair of the five classes; the unit weights of the target types are 1.
    void FillTable() {
        const MVehicleClass* all[] = {d.Get(), s.Get(), t1.Get(), t2.Get(), z.Get()};
        for (const MVehicleClass* a : all)
            for (const MVehicleClass* t : all)
                SetVehicleVsValue(a, 0, t, 0, 0.0f);
        SetVehicleVsValue(d.Get(), 0, t1.Get(), 0, 0.5f);
        SetVehicleVsValue(s.Get(), 0, t1.Get(), 0, 0.2f);
        SetVehicleVsValue(z.Get(), 0, t1.Get(), 0, 0.5f);
    }

    cRefPtr<MVehicleClass> Make(VehicleKind kind, const char* entry) {
        cRefPtr<MVehicleClass> made;
        made.Attach(CreateVehicleClassOfKind(kind));
        made->LoadClass(script.Context().Globals().Field(entry));
        return made;
    }

    static AiUnitDesc Desc(const MVehicleClass* c, float weight, float random) {
        AiUnitDesc desc;
        SetAiUnitDesc(desc, c, 0, weight, 0, random, false, 0.0f, 0.0f);
        return desc;
    }

    cScriptFolder folder;
    cGameScript script;
    cRefPtr<MVehicleClass> d, s, t1, t2, z;
};

} // namespace

// D1 (random 1.2) and D2 (0.8) rate 1.2 and 0.8 against T1 (weight 2); I (an unarmed 8 m/s
// class) and T2 stay untouched. attackSum 2, maxes 2: base (0.25 x 2 + 2) / 10 = 0.25; speed bonus
// min(8, 0.5 x 0.25) = 0.125; penalties 0.01 (I idle) + 0.02 (T2 untouched) + 0.04 (D twice).
TEST_F(GroupValueTest, TheGroupValueSumsMaximaBonusAndPenalties) {
    ASSERT_TRUE(script.Run("idle = {HP = 700, MaxSpeed = 8}"));
    const cRefPtr<MVehicleClass> unarmed = Make(VehicleKind::Destroyer, "idle");
    SetVehicleVsValue(unarmed.Get(), 0, t1.Get(), 0, 0.0f);
    SetVehicleVsValue(unarmed.Get(), 0, t2.Get(), 0, 0.0f);
    const std::vector<AiUnitDesc> attackers = {Desc(d.Get(), 1, 1.2f), Desc(d.Get(), 1, 0.8f),
                                               Desc(unarmed.Get(), 1, 1)};
    const std::vector<AiUnitDesc> targets = {Desc(t1.Get(), 2, 1), Desc(t2.Get(), 3, 1)};
    std::string text;
    EXPECT_NEAR(GroupTargetValue(attackers, targets, true, 100.0f, &text, false, 1.0f), 0.305f, 1e-5f);
    EXPECT_NE(text.find(" 2.  attackSum = 2.000  (sum"), std::string::npos) << text;
    EXPECT_NE(text.find(" 7.  repeat Penalty = 0.040  (buntetes"), std::string::npos);
    EXPECT_NE(text.find("          1.200  (= fixweight(0.500) * rnd(1.200) * distmul(1.000) * targetweight(2.0) )\n"),
              std::string::npos);
    EXPECT_NEAR(GroupTargetValue(attackers, targets, false, 100.0f, nullptr, false, 1.0f), 0.375f, 1e-5f);
    // Only the last attacker is randomised; the others are scaled by existingMul, at least 0.001:
    // sum = maxes = 0.5 + 0.5 (base 0.125), then 0.001 + 0.001 (base 0.00025).
    EXPECT_NEAR(GroupTargetValue(attackers, targets, false, 100.0f, nullptr, true, 0.5f), 0.1875f, 1e-5f);
    EXPECT_NEAR(GroupTargetValue(attackers, targets, false, 100.0f, nullptr, true, 0.0f), 0.000375f, 1e-6f);
    // Without targets every attacker is idle: 3 x 0.01.
    text.clear();
    EXPECT_EQ(GroupTargetValue(attackers, {}, true, 100.0f, &text, false, 1.0f), 0.0f);
    EXPECT_NE(text.find(" 5.  don't Attack Penalty = 0.030"), std::string::npos) << text;
    // Three of a class count three repeats.
    const std::vector<AiUnitDesc> three = {Desc(d.Get(), 1, 1), Desc(d.Get(), 1, 1), Desc(d.Get(), 1, 1)};
    text.clear();
    GroupTargetValue(three, targets, true, 100.0f, &text, false, 1.0f);
    EXPECT_NE(text.find(" 7.  repeat Penalty = 0.120"), std::string::npos) << text;
}

// Beyond the arrival distance (5000) a ship's value falls with its travel time: 1800 m more at
// 10 m/s is 180 s, halfway from 60 s (x 1) to 300 s (x 0.2). A class that cannot move gets 0.2.
TEST_F(GroupValueTest, DistantTargetsAreWorthLessToSlowShips) {
    AiUnitDesc attacker = Desc(d.Get(), 1, 1);
    const AiUnitDesc target = Desc(t1.Get(), 2, 1);
    const struct {
        float distance;
        float distMul;
    } cases[] = {{5000.0f, 1.0f}, {6800.0f, 0.6f}, {5600.0f, 1.0f}, {9000.0f, 0.2f}};
    for (const auto& c : cases) {
        AiValueDetails details;
        EXPECT_NEAR(UnitVsUnitValueAtDistance(attacker, target, c.distance, &details, true), 1.0f * c.distMul, 1e-5f)
            << c.distance;
        EXPECT_NEAR(details.distMul, c.distMul, 1e-5f) << c.distance;
    }
    // Positions give the distance when none is passed.
    attacker.hasPosition = true;
    AiUnitDesc placed = target;
    placed.hasPosition = true;
    placed.x = 6800.0f;
    EXPECT_NEAR(UnitVsUnitValueAtDistance(attacker, placed, -1.0f, nullptr, true), 0.6f, 1e-5f);
    script.Run("still = {HP = 100}");
    const cRefPtr<MVehicleClass> still = Make(VehicleKind::Destroyer, "still");
    SetVehicleVsValue(still.Get(), 0, t1.Get(), 0, 0.5f);
    EXPECT_NEAR(UnitVsUnitValueAtDistance(Desc(still.Get(), 1, 1), target, 6000.0f, nullptr, true), 0.2f, 1e-5f);
}

// Outside the cost modes: D first (0.8 x 0.1875 beats S's 0.8 x 0.075), then S, whose support of
// 0.1 from D lifts it above a second D (0.8 x 0.3625 = 0.29 against 0.268); a third member cannot
// beat the group's total of 0.3625.
TEST_F(GroupValueTest, CompositionAddsTheBestClassWhileItBeatsTheGroup) {
    std::vector<AiUnitDesc> group;
    const std::vector<AiUnitDesc> targets = {Desc(t1.Get(), 2, 1)};
    ComposeRequest request;
    request.resourcePoints = 1000.0f;
    EXPECT_NEAR(ComposeSkirmishAttackGroup(group, targets, {d.Get(), s.Get()}, request), 0.3625f, 1e-5f);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].vehicleClass, d.Get());
    EXPECT_EQ(group[1].vehicleClass, s.Get());
    EXPECT_EQ(group[1].equipment, 0);
    EXPECT_FALSE(group[1].hasPosition);
    // No mixing: after a ship only ships; no candidate: nothing.
    group.clear();
    EXPECT_EQ(ComposeSkirmishAttackGroup(group, targets, {}, request), 0.0f);
    EXPECT_TRUE(group.empty());
}

// In island capture the real costs count: with a limit of 150 the chosen S (100 + 80) does not
// fit, so only classes that fit are tried, and none does; with 200 it fits.
TEST_F(GroupValueTest, TheResourceLimitHoldsInTheCostModes) {
    GameWorld world;
    world.SetGameMode(0, true);
    const std::vector<AiUnitDesc> targets = {Desc(t1.Get(), 2, 1)};
    const struct {
        float limit;
        size_t members;
        float result;
    } cases[] = {{150.0f, 1u, 0.1875f}, {200.0f, 2u, 0.3625f}};
    for (const auto& c : cases) {
        std::vector<AiUnitDesc> group;
        ComposeRequest request;
        request.resourcePoints = 250.0f;
        request.resourceLimit = c.limit;
        EXPECT_NEAR(ComposeSkirmishAttackGroup(group, targets, {d.Get(), s.Get()}, request), c.result, 1e-5f)
            << c.limit;
        EXPECT_EQ(group.size(), c.members) << c.limit;
    }
}

// A class that costs nothing never spends the points; the passes end after the candidate count
// times the group size limit.
TEST_F(GroupValueTest, FreeClassesCannotComposeForever) {
    Load(", ComposeGroup_AttackerAgainstTargetMul = 1, ComposeGroup_RepeatPenalty = 0");
    FillTable();
    std::vector<AiUnitDesc> group;
    ComposeRequest request;
    request.resourcePoints = 100.0f;
    request.groupSizeLimit = 6;
    ComposeSkirmishAttackGroup(group, {Desc(t1.Get(), 2, 1)}, {z.Get()}, request);
    EXPECT_EQ(group.size(), 6u);
}

TEST_F(GroupValueTest, HintWeightsMultiplyAndOnlyKnownSlotsTakeThem) {
    SEntity unit;
    ClearHintWeights();
    SetCurrentAiPlayerSlot(2);
    EXPECT_FLOAT_EQ(GetHintWeight(&unit), 1.0f);
    SetHintWeight(&unit, 3.0f);
    EXPECT_TRUE(SetPlayerHintWeight(&unit, 2, 0.5f));
    EXPECT_FALSE(SetPlayerHintWeight(&unit, 8, 9.0f));
    EXPECT_FALSE(SetPlayerHintWeight(&unit, -1, 9.0f));
    EXPECT_FLOAT_EQ(GetHintWeight(&unit), 1.5f);
    SetCurrentAiPlayerSlot(3);
    EXPECT_FLOAT_EQ(GetHintWeight(&unit), 3.0f);
    ClearHintWeights();
    EXPECT_FLOAT_EQ(GetHintWeight(&unit), 1.0f);
    SetCurrentAiPlayerSlot(-1);
}

// In island capture the rating of a new member is corrected for what the group already cost: with
// 100 spent, a rating r becomes r x (0.6 + 0.4 x 100 / (cost + 100)). C (cost 10, 0.45 against T1)
// then beats S: 0.8 x 0.35625 x 0.9636 = 0.2746 against 0.8 x 0.3625 x 0.8222 = 0.2384, though
// S rates higher uncorrected. When the best class (S) does not fit under the limit, only classes
// that fit are tried from then on: E (cost 40, 0.25) joins with 0.8 x 0.28125 x 0.8857 = 0.1993.
TEST_F(GroupValueTest, SpentResourcesFavourCheapClassesAndTheLimitKeepsThoseThatFit) {
    GameWorld world;
    world.SetGameMode(0, true);
    ASSERT_TRUE(script.Run("c = {HP = 100, MaxSpeed = 10, Cost = 10} e = {HP = 100, MaxSpeed = 10, Cost = 40}"));
    const cRefPtr<MVehicleClass> cheap = Make(VehicleKind::Destroyer, "c");
    const cRefPtr<MVehicleClass> fits = Make(VehicleKind::Destroyer, "e");
    SetVehicleVsValue(cheap.Get(), 0, t1.Get(), 0, 0.45f);
    SetVehicleVsValue(fits.Get(), 0, t1.Get(), 0, 0.25f);
    const std::vector<AiUnitDesc> targets = {Desc(t1.Get(), 2, 1)};
    const struct {
        const char* what;
        std::vector<const MVehicleClass*> candidates;
        float limit;
        const MVehicleClass* second;
        float result;
    } cases[] = {
        {"the cheap class", {d.Get(), s.Get(), cheap.Get()}, 1000.0f, cheap.Get(), 0.35625f},
        {"the class that fits", {d.Get(), s.Get(), fits.Get()}, 150.0f, fits.Get(), 0.28125f},
    };
    for (const auto& c : cases) {
        std::vector<AiUnitDesc> group;
        ComposeRequest request;
        request.resourcePoints = 250.0f;
        request.resourceLimit = c.limit;
        const float result = ComposeSkirmishAttackGroup(group, targets, c.candidates, request);
        ASSERT_GE(group.size(), 2u) << c.what;
        EXPECT_EQ(group[0].vehicleClass, d.Get()) << c.what;
        EXPECT_EQ(group[1].vehicleClass, c.second) << c.what;
        if (group.size() == 2) {
            EXPECT_NEAR(result, c.result, 1e-5f) << c.what;
        }
    }
}

// The targets' counter-value weighs against a member: T1 now rates 2 against D, a defence of
// (0.25 x 2 + 2) / 10 = 0.25 (a target without speed adds no speed bonus), so D's rating falls to
// 0.8 x 0.1875 - 0.4 x 0.25 = 0.05 and S (0.8 x 0.075 = 0.06, untouched by T1) goes first. When
// T1 rates 10 against both, every rating is negative: in island capture no member beats the
// 0.001 threshold, outside it the least bad (D, -0.35 against S's -0.44) is still taken. Of two
// classes that rate the same the earlier one is taken.
TEST_F(GroupValueTest, TheTargetsCounterValueWeighsAgainstAMemberAndTiesGoToTheEarlierClass) {
    const std::vector<AiUnitDesc> targets = {Desc(t1.Get(), 2, 1)};
    ComposeRequest request;
    request.resourcePoints = 1000.0f;
    SetVehicleVsValue(t1.Get(), 0, d.Get(), 0, 2.0f);
    std::vector<AiUnitDesc> group;
    ComposeSkirmishAttackGroup(group, targets, {d.Get(), s.Get()}, request);
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(group[0].vehicleClass, s.Get());

    SetVehicleVsValue(t1.Get(), 0, d.Get(), 0, 10.0f);
    SetVehicleVsValue(t1.Get(), 0, s.Get(), 0, 10.0f);
    group.clear();
    EXPECT_NEAR(ComposeSkirmishAttackGroup(group, targets, {d.Get(), s.Get()}, request), 0.1875f, 1e-5f);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0].vehicleClass, d.Get());
    {
        GameWorld world;
        world.SetGameMode(0, true);
        group.clear();
        request.resourceLimit = 1000.0f;
        EXPECT_EQ(ComposeSkirmishAttackGroup(group, targets, {d.Get(), s.Get()}, request), 0.0f);
        EXPECT_TRUE(group.empty());
    }

    FillTable();
    const cRefPtr<MVehicleClass> twin = Make(VehicleKind::Destroyer, "d");
    SetVehicleVsValue(twin.Get(), 0, t1.Get(), 0, 0.5f);
    SetVehicleVsValue(twin.Get(), 0, t2.Get(), 0, 0.0f);
    group.clear();
    ComposeSkirmishAttackGroup(group, targets, {d.Get(), twin.Get()}, request);
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(group[0].vehicleClass, d.Get());
}
