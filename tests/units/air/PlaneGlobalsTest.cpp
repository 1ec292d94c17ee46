// The plane tuning record read from real Lua files: the game's own data file, the derived and
// transformed values, the defaults and the value kinds.
#include "units/air/PlaneGlobals.h"

#include "support/TestPaths.h"
#include "core/SingletonRegistry.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPath = "Scripts/datatables/planeglobals.lua";

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlaneGlobalsTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyPlaneGlobals(); }
    // Loads a record from the text as the data file.
    MPlaneGlobals* LoadText(const std::string& text) {
        folder.Write(kPath, text);
        DestroyPlaneGlobals();
        return GetPlaneGlobals();
    }

    cScriptFolder folder;
    cScriptErrorCapture errors;
};

} // namespace

TEST_F(PlaneGlobalsTest, ReadsTheGameDataFileWithEverySection) {
    cDebugLogCapture log;
    folder.Write("Scripts/global/luaqk_init.lua", ReadSource("data/scripts/global/luaqk_init.lua"));
    const MPlaneGlobals* g = LoadText(ReadSource("data/scripts/datatables/planeglobals.lua"));
    EXPECT_EQ(errors.Count(), 0);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("PlaneGlobals:"), std::string::npos) << line;
    EXPECT_FLOAT_EQ(g->dynamics.ceiling, 3000.0f);
    EXPECT_EQ(g->dynamics.rotationLimit, 3);
    EXPECT_FLOAT_EQ(g->dynamics.spd.levelFlight, 1.5f);
    EXPECT_GT(g->dynamics.spd.safeSpeedMul, 0.0f);
    EXPECT_FLOAT_EQ(g->dynamics.water.decelSpeed, 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(g->rotor.blurredOnlySpeed, 0.6f);
    EXPECT_FLOAT_EQ(g->sound.idleSafetyTime, 1.0f);
    EXPECT_FLOAT_EQ(g->pilot.general.minTurnCircle, 150.0f);
    EXPECT_FLOAT_EQ(g->pilot.follow.bomberDisplacement.z, -35.0f);
    EXPECT_FLOAT_EQ(g->pilot.follow.turboMultiplier, 1.3f);
    EXPECT_FLOAT_EQ(g->pilot.torpedo.moveOnCruisingAlt, 1.0f);
    EXPECT_FLOAT_EQ(g->pilot.depthCharge.moveOnCruisingAlt, 0.0f);
    EXPECT_FLOAT_EQ(g->pilot.landing.maxWireRope, 12.0f);
    // Both elements of a pair: WheelFrictionSpeed = { 0.1, 0.8 }.
    EXPECT_FLOAT_EQ(g->dynamics.wheelFrictionSpeed[0], 0.1f);
    EXPECT_FLOAT_EQ(g->dynamics.wheelFrictionSpeed[1], 0.8f);
    // The flight code's mirror holds the same dynamics values.
    EXPECT_FLOAT_EQ(PlaneDynamicsMirror().ceiling, 3000.0f);
    EXPECT_FLOAT_EQ(PlaneDynamicsMirror().spd.safeSpeedMul, g->dynamics.spd.safeSpeedMul);
}

TEST_F(PlaneGlobalsTest, SafeSpeedMultiplier) {
    struct Case {
        float controlMin, controlMax, stallMax, levelFlight, expected;
    };
    const Case cases[] = {
        {1.2f, 1.6f, 1.1f, 1.5f, 1.5f},  // 1.54 capped by LevelFlight
        {1.2f, 1.6f, 1.1f, 2.0f, 1.8f},  // LevelFlight x 0.9 wins
        {1.2f, 2.0f, 1.1f, 1.5f, 1.5f},  // 1.88 capped
        {1.2f, 2.0f, 1.1f, 2.0f, 1.88f}, // the control range wins
        {0.0f, 0.0f, 1.6f, 3.0f, 2.7f},  // 1.25 x StallRangeMax = 2.0 loses to 2.7
        {0.0f, 0.0f, 1.5f, 2.0f, 1.875f}, // 1.25 x StallRangeMax wins over 1.8
    };
    for (const Case& c : cases) {
        const std::string text =
            "PlaneGlobals = { Dynamics = { SpdMultipliers = { ControlRangeMin = " + std::to_string(c.controlMin) +
            ", ControlRangeMax = " + std::to_string(c.controlMax) + ", StallRangeMax = " + std::to_string(c.stallMax) +
            ", LevelFlight = " + std::to_string(c.levelFlight) + " } } }";
        EXPECT_NEAR(LoadText(text)->dynamics.spd.safeSpeedMul, c.expected, 1e-5f) << text;
    }
}

TEST_F(PlaneGlobalsTest, StoredTransformsDefaultsAndValueKinds) {
    const MPlaneGlobals* g = LoadText(R"(PlaneGlobals = {
        Dynamics = { RunwayYawTurnSpdLimit = { 30, 60 }, RotationLimit = -2.7, Water = { MaxCtrlAngle = 0, MinCtrlAngle = 3.1415927 },
                     DeadMeat = { RotationMin = 0.4 } },
        PlaneCamera = { CockpitSmooth = "soft", LookAroundSmoothRate = 4 },
        Pilot = { Follow = { MaxFollowSpdTargetDir = 1.5, MinFollowSpdTargetDir = -2,
                             SymmetricalPosition = 0, SymmetricalAltitude = false },
                  General = { SoftRollCtrl = 0.8, SoftRollMul = 0.25, HdgDiffCalcLimit = 7 },
                  Avoidance = { Vehicle = { BomberVSSmallPlane = "yes" } },
                  Kamikaze = { RocketLike = { AttackRange = 900, TurboAngle = "x" } } },
    })");
    EXPECT_FLOAT_EQ(g->dynamics.runwayYawTurnSpdLimit[0], 30.0f);
    EXPECT_FLOAT_EQ(g->dynamics.runwayYawTurnSpdLimit[1], 30.0f);
    EXPECT_EQ(g->dynamics.rotationLimit, -2);
    EXPECT_FLOAT_EQ(g->dynamics.water.maxCtrlAngle, 1.0f);
    EXPECT_NEAR(g->dynamics.water.minCtrlAngle, -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(g->dynamics.deadMeat.rotation[0], 0.4f);
    EXPECT_FLOAT_EQ(g->dynamics.deadMeat.rotation[1], 0.4f);
    EXPECT_FLOAT_EQ(g->pilot.follow.maxFollowSpdTargetDir, 0.0f);
    EXPECT_FLOAT_EQ(g->pilot.follow.minFollowSpdTargetDir, 3.1415927f);
    EXPECT_TRUE(g->pilot.follow.symmetricalPosition); // the number 0 is true
    EXPECT_FALSE(g->pilot.follow.symmetricalAltitude);
    EXPECT_TRUE(g->pilot.vehicleAvoidance.bomberVSSmallPlane);
    EXPECT_FLOAT_EQ(g->pilot.general.softRollRest, 0.6f);
    EXPECT_FLOAT_EQ(g->pilot.general.hdgDiffCalcLimit[0], 0.0f); // a pair key that holds a number
    // Keys with defaults: a value of another type gives the default, a number is taken.
    EXPECT_FLOAT_EQ(g->planeCamera.cockpitSmooth, 0.5f);
    EXPECT_FLOAT_EQ(g->planeCamera.lookAroundSmoothRate, 4.0f);
    EXPECT_FLOAT_EQ(g->planeCamera.cockpitFOVMul, 0.65f);
    EXPECT_FLOAT_EQ(g->pilot.rocketLike.attackRange, 900.0f);
    EXPECT_FLOAT_EQ(g->pilot.rocketLike.turboAngle, 0.2f);
    EXPECT_FLOAT_EQ(g->pilot.fighterLike.referenceSpeed, 100.0f);
    EXPECT_FLOAT_EQ(g->pilot.dogfight.fighterAimMulVersusAI, 1.8f);
    EXPECT_FLOAT_EQ(g->syncUploadLimitKBitPerSec, 1024.0f);
    // Plain keys read 0 when missing.
    EXPECT_FLOAT_EQ(g->dynamics.ceilingForce, 0.0f);
    // MaxFollowSpdTargetDir 0 is a right angle.
    EXPECT_NEAR(LoadText("PlaneGlobals = { Pilot = { Follow = { MaxFollowSpdTargetDir = 0 } } }")
                    ->pilot.follow.maxFollowSpdTargetDir,
                1.5707964f, 1e-6f);
}

TEST_F(PlaneGlobalsTest, MissingFileOrTablesAreLoggedAndReadAsMissing) {
    cDebugLogCapture log;
    const MPlaneGlobals* g = LoadText("Other = 1");
    EXPECT_TRUE(log.Has("PlaneGlobals: the table PlaneGlobals is missing; every value reads as missing"));
    EXPECT_FLOAT_EQ(g->dynamics.ceiling, 0.0f);
    EXPECT_FLOAT_EQ(g->planeCamera.cockpitSmooth, 0.5f);
    EXPECT_FLOAT_EQ(g->pilot.depthCharge.targetLostTime, 20.0f);

    log.Clear();
    g = LoadText("PlaneGlobals = { Dynamics = 5, Pilot = { Avoidance = {} } }");
    EXPECT_TRUE(log.Has("PlaneGlobals: the table PlaneGlobals.Dynamics is missing; its values read as missing"));
    EXPECT_TRUE(
        log.Has("PlaneGlobals: the table PlaneGlobals.Pilot.Avoidance.Gunfire is missing; its values read as missing"));
    EXPECT_FLOAT_EQ(g->dynamics.water.maxCtrlAngle, 1.0f);
    // A failing file is reported by the script host and leaves the values missing.
    g = LoadText("error('broken') PlaneGlobals = { Dynamics = { Ceiling = 10 } }");
    EXPECT_GE(errors.Count(), 1);
    EXPECT_FLOAT_EQ(g->dynamics.ceiling, 0.0f);
}

// The record is read once: asking again gives the same object with the values of the first read,
// even when the file has changed since; once destroyed, the next request reads the file anew.
TEST_F(PlaneGlobalsTest, ASecondRequestReturnsTheSameRecordWithoutReadingAgain) {
    const MPlaneGlobals* first = LoadText("PlaneGlobals = { Dynamics = { Ceiling = 1000 } }");
    folder.Write(kPath, "PlaneGlobals = { Dynamics = { Ceiling = 2000 } }");
    EXPECT_EQ(GetPlaneGlobals(), first);
    EXPECT_FLOAT_EQ(GetPlaneGlobals()->dynamics.ceiling, 1000.0f);
    DestroyPlaneGlobals();
    EXPECT_EQ(MPlaneGlobals::Instance(), nullptr);
    EXPECT_FLOAT_EQ(GetPlaneGlobals()->dynamics.ceiling, 2000.0f);
    EXPECT_FLOAT_EQ(PlaneDynamicsMirror().ceiling, 2000.0f);
}
