#include "units/SoldierGlobals.h"

#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSoldierGlobalsPath = "Scripts/datatables/SoldierGlobals.lua";

class SoldierGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { DestroySoldierGlobals(); }
    void TearDown() override { DestroySoldierGlobals(); }

    cScriptFolder folder;
};

} // namespace

TEST_F(SoldierGlobalsTest, TheTableIsReadOnceWithTheGradientInRadians) {
    folder.Write(kSoldierGlobalsPath,
                 "SoldierGlobals = {ShadowClipDistance = 80, FireEfxClipDistance = 400, ClipDistance = 600,\n"
                 "  MaxParatrooperGradient = 30, ParachuteOpenAltitudeMin = 150, ParachuteOpenAltitudeMax = 250}\n");
    MSoldierGlobals* globals = GetSoldierGlobals();
    EXPECT_EQ(globals->shadowClipDistance, 80.0f);
    EXPECT_EQ(globals->fireEfxClipDistance, 400.0f);
    EXPECT_EQ(globals->clipDistance, 600.0f);
    EXPECT_FLOAT_EQ(globals->maxParatrooperGradient, 30.0f * 3.1415927f / 180.0f);
    EXPECT_EQ(globals->parachuteOpenAltitudeMin, 150.0f);
    EXPECT_EQ(globals->parachuteOpenAltitudeMax, 250.0f);
    // A changed file is not read again by the same object.
    folder.Write(kSoldierGlobalsPath, "SoldierGlobals = {ClipDistance = 5}\n");
    globals->Load();
    EXPECT_EQ(GetSoldierGlobals()->clipDistance, 600.0f);
    // A new object reads it; the missing keys are 0.
    DestroySoldierGlobals();
    EXPECT_EQ(GetSoldierGlobals()->clipDistance, 5.0f);
    EXPECT_EQ(GetSoldierGlobals()->parachuteOpenAltitudeMax, 0.0f);
}

TEST_F(SoldierGlobalsTest, AMissingFileLeavesZeros) {
    MSoldierGlobals* globals = GetSoldierGlobals();
    EXPECT_TRUE(globals->loaded);
    EXPECT_EQ(globals->clipDistance, 0.0f);
    EXPECT_EQ(globals->maxParatrooperGradient, 0.0f);
}
