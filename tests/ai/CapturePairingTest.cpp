// The Capture coordinator's choice of groups for points, the bonus a group gives the point it
// already works on and the reinforcement delay, on plain numbers and the parameter blocks that
// real Lua tables make. The score weight is the default 0.8: a pair scores 0.8 x the point's
// gain + 0.2 x the group's value against it.
#include "ai/coordinators/CapturePairing.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Point = CapturePairing::Point;
using Group = CapturePairing::Group;

class CapturePairingTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyHighLvlAIGlobalsStore(); }
    // The regular island-capture block read from a file whose constants are the given Lua fields.
    const AiParamBlock& Block(const std::string& constants) {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                     "HighLvlAIGlobals = { IslandCaptureParams_Regular = { Constants = {" + constants + "} } }");
        DestroyHighLvlAIGlobalsStore();
        return GetHighLvlAIGlobalsStore()->Block(1);
    }
    cScriptFolder folder;
};

} // namespace

TEST_F(CapturePairingTest, GroupsGoToTheBestScoringPointUntilItsNeedIsCoveredBelowZero) {
    const struct {
        const char* what;
        std::vector<Point> points;
        std::vector<Group> groups;
        std::vector<std::pair<size_t, size_t>> pairs;
        std::vector<float> left;
    } cases[] = {
        // 0.8 + 0.2 beats 0 + 0.6: the gain counts four times the value.
        {"the gain outweighs a better value", {{1, 500}, {0, 500}}, {{100, {1, 3}}}, {{0, 0}}, {400, 500}},
        // 150 - 150 leaves 0, not below: the second group (0.8 + 0.2) still joins.
        {"a need met exactly stays open", {{1, 150}}, {{150, {2}}, {100, {1}}}, {{0, 0}, {0, 1}}, {-100}},
        {"a need covered below zero takes no more", {{1, 100}}, {{150, {2}}, {100, {1}}}, {{0, 0}}, {-50}},
        // 1.2 for P0-G0 first; P0 is then covered, so G1 takes P1 (1.0) and G2 joins it (0.5).
        {"the others turn to the next point",
         {{1, 100}, {0.5f, 300}},
         {{150, {2, 1}}, {100, {0.5f, 3}}, {50, {0, 0.5f}}},
         {{0, 0}, {1, 1}, {1, 2}},
         {-50, 150}},
        {"equal scores go to the first point", {{0.5f, 500}, {0.5f, 500}}, {{100, {2, 2}}}, {{0, 0}}, {400, 500}},
        {"a value of 0 or less, or none, is never sent", {{1, 500}}, {{100, {0}}, {100, {-1}}, {100, {}}}, {}, {500}},
    };
    for (const auto& c : cases) {
        std::vector<Point> points = c.points;
        const std::vector<CapturePairing::Pair> pairs = CapturePairing::Assign(points, c.groups, 0.8f);
        ASSERT_EQ(pairs.size(), c.pairs.size()) << c.what;
        for (size_t i = 0; i < pairs.size(); ++i) {
            EXPECT_EQ(pairs[i].point, c.pairs[i].first) << c.what << " #" << i;
            EXPECT_EQ(pairs[i].group, c.pairs[i].second) << c.what << " #" << i;
        }
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_FLOAT_EQ(points[i].requirement, c.left[i]) << c.what << " point " << i;
    }
}

// The pair {M1, M2} holds M1 up to D1 and M2 from D2 on: by default 100 within 3000 m and 1.5 from
// 4500 m, 50.75 half way. The pair {4, 120} over {2500, 5000} rises instead: 62 at 3750 m. One
// number holds everywhere.
TEST_F(CapturePairingTest, TheKeptPointsBonusRunsFromTheFirstMultiplierNearToTheSecondFar) {
    const struct {
        const char* constants;
        float distance;
        float multiplier;
    } cases[] = {
        {"Capture_ActAttackTargetWeightMul = {}", 2000, 100},
        {"Capture_ActAttackTargetWeightMul = {}", 3750, 50.75f},
        {"Capture_ActAttackTargetWeightMul = {}", 4500, 1.5f},
        {"Capture_ActAttackTargetWeightMul = {}", 9000, 1.5f},
        {"Capture_ActAttackTargetWeightMul = {4, 120}, Capture_ActAttackTargetWeightMulDist = {2500, 5000}", 0, 4},
        {"Capture_ActAttackTargetWeightMul = {4, 120}, Capture_ActAttackTargetWeightMulDist = {2500, 5000}", 3750, 62},
        {"Capture_ActAttackTargetWeightMul = 3", 1500, 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CapturePairing::KeepMultiplier(Block(c.constants), c.distance), c.multiplier, 1e-3f)
            << c.constants << " at " << c.distance;
}

// {30, 5} over 120 s: 30 at the start, 17.5 after a minute, 5 from two minutes on.
TEST_F(CapturePairingTest, TheReinforcementDelayShrinksOverTheFirstMinutes) {
    const AiParamBlock& p = Block("");
    const struct {
        float elapsed;
        float delay;
    } cases[] = {{0, 30}, {60, 17.5f}, {120, 5}, {600, 5}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CapturePairing::SpawnDelay(p, c.elapsed), c.delay) << c.elapsed;
    const AiParamBlock& slow = Block("Capture_SpawnDelay = {40, 10}, Capture_SpawnDelayTime = 60");
    EXPECT_FLOAT_EQ(CapturePairing::SpawnDelay(slow, 30), 25.0f);
}
