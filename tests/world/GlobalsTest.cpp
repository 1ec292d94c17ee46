// The gameplay globals read from a real Lua table: derived values, defaults, the difficulty tables'
// bounds and the single report of a missing required part.
#include "world/Globals.h"

#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Reads "Globals" as defined by the chunk into a fresh object.
void ReadChunk(MGlobals& globals, const std::string& chunk) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString(chunk.c_str()), 0);
    {
        const cScriptValue table = context.Globals().Field("Globals");
        globals.Read(table);
    }
    context.Close();
}

} // namespace

TEST(GlobalsTest, DerivedValuesAndDefaults) {
    MGlobals globals;
    ReadChunk(globals, R"(Globals = {
        Difficulty = { HPMultipliers = { 2, 1, 0.5 }, ScoreMultipliers = { 1, 1.5 },
                       LockRadiusMultipliers = { 1, 1, 1 }, PlayerCheatMultipliers = { 4, 2, 1 } },
        TargetMarkers = { MarkTargetsRadius = 300 },
        FOVs = { Ship = 60 },
        CameraShake = { Decay = 0.76, StrengthMax = 2 },
        LineOfSight = { TargetHeightMul = 0.5 },
        MapUnitColors = { us = { 255, 128, 0 }, dead = { 256 + 51, 0, 0, 255 } },
        ObjectiveSounds = { "a", "b", "c", "d" },
    })");
    EXPECT_EQ(globals.hpDivisors, (std::vector<float>{0.5f, 1.0f, 2.0f}));
    EXPECT_EQ(globals.scoreMultipliers, (std::vector<float>{1.0f, 1.5f, 0.0f}));
    EXPECT_EQ(globals.playerDamageDivisors, (std::vector<float>{0.25f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(globals.lockRadiusZoomModifier, 0.8f);
    EXPECT_FLOAT_EQ(globals.markTargetsRadiusSquared, 90000.0f);
    EXPECT_FLOAT_EQ(globals.fovRatios[0], 1.0f);
    EXPECT_FLOAT_EQ(globals.fovRatios[1], 1.0f);
    EXPECT_FLOAT_EQ(globals.fovRatios[2], 0.0f);
    EXPECT_FLOAT_EQ(globals.cameraShakeDecay, 0.76f);
    EXPECT_FLOAT_EQ(globals.targetHeightAdd, 5.0f);
    EXPECT_FLOAT_EQ(globals.targetHeightMul, 0.5f);
    EXPECT_FLOAT_EQ(globals.spawnAttemptDelay, 0.8f);
    EXPECT_FLOAT_EQ(globals.spawnPlaneDelayRange, 300.0f);
    // Colours: 0..255 to 0..1, low 8 bits kept, a missing alpha is 0.
    EXPECT_FLOAT_EQ(globals.mapUnitColours[0].g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(globals.mapUnitColours[0].a, 0.0f);
    EXPECT_FLOAT_EQ(globals.mapUnitColours[9].r, 51.0f / 255.0f);
    // Only three objective sounds have slots.
    int filled = 0;
    for (const cString& name : globals.objectiveSounds)
        filled += name.Length() == 1;
    EXPECT_EQ(filled, 3);
}

TEST(GlobalsTest, ADifficultyOutsideTheTableReadsOne) {
    const std::vector<float> table{0.5f, 1.0f, 2.0f};
    for (const auto& [level, expected] : {std::pair{0, 0.5f}, {2, 2.0f}, {3, 1.0f}, {-1, 1.0f}, {100, 1.0f}})
        EXPECT_EQ(MGlobals::ForDifficulty(table, level), expected) << level;
    EXPECT_EQ(MGlobals::ForDifficulty({}, 0), 1.0f);
}

TEST(GlobalsTest, MissingRequiredPartsReadAsZerosWithOneReport) {
    cDebugLogCapture log;
    MGlobals globals;
    ReadChunk(globals, "Globals = { LimboMinTime = 4 }");
    EXPECT_FLOAT_EQ(globals.limboMinTime, 4.0f);
    EXPECT_FLOAT_EQ(globals.damageRed, 0.0f);
    EXPECT_FLOAT_EQ(globals.chatColours[10].r, 0.0f);
    EXPECT_TRUE(globals.hpDivisors.empty());
    int reports = 0;
    for (const std::string& line : cDebugLogCapture::Lines())
        reports += line.rfind("MGlobals::Load", 0) == 0;
    EXPECT_EQ(reports, 1);
}
