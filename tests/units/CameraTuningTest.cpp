// The camera values of the ship and plane tuning tables, read from real Lua tables: defaults for
// missing keys and for values that are no numbers, and the near-altitude pairs.
#include "core/SingletonRegistry.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/air/PlaneGlobals.h"
#include "units/naval/ShipGlobals.h"

#include <gtest/gtest.h>

namespace {

class CameraTuningTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.Open(cScriptContext::kMaskBase)); }
    void TearDown() override {
        context.Close();
        DestroySingletons();
    }
    // Runs the chunk in the context.
    void Run(const char* chunk) { ASSERT_EQ(context.DoString(chunk), 0); }

    cScriptContext context;
};

} // namespace

TEST_F(CameraTuningTest, ShipCameraValuesAndDefaults) {
    Run(R"(ShipGlobals = { ShipCamera = { ZoomOffset = 0.4, LengthMult = "long", MaxCameraAngle = 60 } })");
    MShipGlobals* globals = GetShipGlobals();
    {
        const cScriptValue table = context.Globals().Field("ShipGlobals");
        globals->ReadCameraTable(table);
    }
    EXPECT_FLOAT_EQ(globals->shipCamera.zoomOffset, 0.4f);
    EXPECT_FLOAT_EQ(globals->shipCamera.lengthMult, 0.0f);
    EXPECT_FLOAT_EQ(globals->shipCamera.minCameraAngle, -89.0f);
    EXPECT_FLOAT_EQ(globals->shipCamera.maxCameraAngle, 60.0f);
    EXPECT_FLOAT_EQ(globals->shipCamera.followCamDelay, 0.3f);
    // Without the sub-table every value is its default again.
    Run("Empty = {}");
    {
        const cScriptValue table = context.Globals().Field("Empty");
        globals->ReadCameraTable(table);
    }
    EXPECT_FLOAT_EQ(globals->shipCamera.zoomOffset, 0.0f);
    EXPECT_FLOAT_EQ(globals->shipCamera.maxCameraAngle, 89.0f);
}

TEST_F(CameraTuningTest, PlaneAndBombCameraValues) {
    Run(R"(PlaneGlobals = {
        PlaneCamera = { ZRotMul = 2, CockpitSmooth = 0, LookAroundSmoothRate = "fast" },
        BombCamera = { TorpedoNearAlt = { 40, 80 }, TorpedoFollowDistNear = 15, BombNearAlt = 30,
                       RocketFollowDistFar = 130, FinalDist = 55, TorpedoSubAngle2 = -0.2 },
    })");
    MPlaneGlobals* globals = GetPlaneGlobals();
    {
        const cScriptValue table = context.Globals().Field("PlaneGlobals");
        globals->ReadTable(table);
    }
    const sPlaneCameraTuning& plane = globals->planeCamera;
    EXPECT_FLOAT_EQ(plane.zRotMul, 2.0f);
    EXPECT_FLOAT_EQ(plane.cockpitSmooth, 0.0f);
    EXPECT_FLOAT_EQ(plane.lookAroundSmoothRate, 10.0f);
    EXPECT_FLOAT_EQ(plane.cockpitMaxHeadMoveDist, 0.08f);
    EXPECT_FLOAT_EQ(plane.cockpitGunfireEffectSize, 0.008f);
    const sBombCameraTuning& bomb = globals->bombCamera;
    EXPECT_FLOAT_EQ(bomb.torpedo.nearAlt[0], 40.0f);
    EXPECT_FLOAT_EQ(bomb.torpedo.nearAlt[1], 80.0f);
    EXPECT_FLOAT_EQ(bomb.torpedo.followDistNear, 15.0f);
    // A near altitude that is no pair reads 0.
    EXPECT_FLOAT_EQ(bomb.bomb.nearAlt[0], 0.0f);
    EXPECT_FLOAT_EQ(bomb.rocket.followDistFar, 130.0f);
    EXPECT_FLOAT_EQ(bomb.finalDist, 55.0f);
    EXPECT_FLOAT_EQ(bomb.torpedoSubAngle2, -0.2f);
}
