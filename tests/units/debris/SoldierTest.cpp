// Soldier figures advance their animation by the ground they cover, or by the clock.
#include "units/debris/Soldier.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/debris/SoldierClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class SoldierTest : public ::testing::Test {
protected:
    void SetUp() override {
        MSoldierClass::ClearAll();
        ASSERT_TRUE(script.Run("SoldierClass = {\n"
                               "  Rifleman = {LoopLengths = {run = 4, RUN = 4, walk = 'far'}},\n"
                               "  Sentry = {Mesh = 'sentry.mmod'},\n"
                               "}\n"));
    }
    void TearDown() override { MSoldierClass::ClearAll(); }

    std::unique_ptr<MSoldier> Make(const char* className) {
        std::unique_ptr<MSoldier> soldier(static_cast<MSoldier*>(MSoldierClass::Get(className)->CreateEntity()));
        soldier->Activate();
        return soldier;
    }
    static void MoveBy(MSoldier& soldier, float dx) { soldier.localMatrix.m[3][0] += dx; }

    cScriptErrorCapture errors;
    cGameScript script;
};

} // namespace

TEST_F(SoldierTest, AFigureAdvancesByDistanceOverItsLoopLength) {
    auto soldier = Make("Rifleman");
    EXPECT_TRUE(soldier->IsType(58) && soldier->IsType(55));
    EXPECT_EQ(soldier->CurrentAnim(), -1);
    // Not looping: the animation starts at 0.
    soldier->PlayGroup("Run", 2, 3.0f, false, false);
    EXPECT_EQ(soldier->CurrentAnim(), 2);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), 0.0f);
    MoveBy(*soldier, 2.0f);
    soldier->AdvanceAnimation(0.1f);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), 0.5f) << "2 units at loop length 4, whatever the clock";
    // Standing still it freezes mid-stride.
    soldier->AdvanceAnimation(0.1f);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), 0.5f);
    // Far beyond the end it stops 0.001 short of it.
    MoveBy(*soldier, 40.0f);
    soldier->AdvanceAnimation(0.1f);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), 3.0f - 0.001f);

    // An animation without a loop length runs with the clock, and a looping one wraps.
    soldier->PlayGroup("idle", 1, 1.0f, true, false);
    const float start = soldier->AnimTime();
    EXPECT_GE(start, 0.0f);
    EXPECT_LT(start, 1.0f);
    soldier->AdvanceAnimation(0.75f);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), std::fmod(start + 0.75f, 1.0f));
    // The same animation again without force keeps its time and only changes the looping.
    const float now = soldier->AnimTime();
    soldier->PlayGroup("idle", 1, 1.0f, false, false);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), now);
    EXPECT_FALSE(soldier->Looping());
}

TEST_F(SoldierTest, ZeroLengthsAndMissingGroupsLeaveTheTimeAlone) {
    auto soldier = Make("Rifleman");
    // A looping animation of length 0 stays at 0 instead of taking a remainder by 0.
    soldier->PlayGroup("walk", 0, 0.0f, true, true);
    soldier->AdvanceAnimation(0.5f);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), 0.0f);
    // Without a model every name is missing: the request is ignored.
    soldier->PlayAnim("run", true, true);
    EXPECT_EQ(soldier->CurrentAnim(), 0);

    // A class without loop lengths plays nothing.
    auto sentry = Make("Sentry");
    sentry->PlayGroup("run", 3, 2.0f, true, true);
    EXPECT_EQ(sentry->CurrentAnim(), -1);
    sentry->AdvanceAnimation(0.5f);
    EXPECT_FLOAT_EQ(sentry->AnimTime(), 0.0f);
}
