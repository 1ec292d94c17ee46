// Soldier figures advance their animation by the ground they cover, or by the clock.
#include "units/debris/Soldier.h"
#include "files/FileSystemX86.h"
#include "scene/3dNode.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "support/DemoDataMount.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/SoldierGlobals.h"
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
    // Forced, the same animation starts over.
    soldier->PlayGroup("Run", 2, 3.0f, false, true);
    EXPECT_FLOAT_EQ(soldier->AnimTime(), 0.0f);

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

TEST_F(SoldierTest, TheShippedFigurePlaysItsGroupsAndCutsItsShadowAtTheTuningDistance) {
    std::unique_ptr<cFileSystemX86> files(MountDemoData({}));
    // As the application's start-up does.
    GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
    ASSERT_TRUE(script.Run("SoldierClass.Sailor = {Mesh = 'soldiers/sailor.mmod', LoopLengths = {run = 3.2}}"));
    GetSoldierGlobals()->shadowClipDistance = 42.0f;
    auto sailor = Make("Sailor");
    c3dNode* root = sailor->GetSceneNode();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->GetFirstChild(), nullptr);
    // The meshes below the root carry the distance; the root keeps its own.
    EXPECT_FLOAT_EQ(root->GetFirstChild()->GetShadowDistance(), 42.0f);
    EXPECT_NE(root->GetShadowDistance(), 42.0f);
    EXPECT_TRUE(sailor->ClassRecord()->HasFirePoint());

    // Each of the four groups plays; "run" advances by the ground: 1.6 m of 3.2 is half its loop.
    std::vector<int32_t> seen;
    for (const char* group : {"idle", "fire", "die", "run"}) {
        sailor->PlayAnim(group, false, true);
        EXPECT_GE(sailor->CurrentAnim(), 0) << group;
        for (int32_t other : seen)
            EXPECT_NE(sailor->CurrentAnim(), other) << group;
        seen.push_back(sailor->CurrentAnim());
    }
    EXPECT_FLOAT_EQ(sailor->AnimTime(), 0.0f);
    MoveBy(*sailor, 1.6f);
    sailor->AdvanceAnimation(0.1f);
    EXPECT_FLOAT_EQ(sailor->AnimTime(), 0.5f);
    // The "die" group lasts a second: far beyond it the fall stops 0.001 short of its end.
    sailor->PlayAnim("die", false, true);
    sailor->AdvanceAnimation(5.0f);
    EXPECT_FLOAT_EQ(sailor->AnimTime(), 1.0f - 0.001f);
    // A group the model lacks, even forced, changes nothing.
    const int32_t die = sailor->CurrentAnim();
    sailor->PlayAnim("swim", true, true);
    EXPECT_EQ(sailor->CurrentAnim(), die);
    EXPECT_FALSE(sailor->Looping());
    sailor.reset();
    DestroySoldierGlobals();
}
