// The demo's second squadron, "patrol", ordered by its scene command to fly to the cape beyond the
// island: in this process its pilots fly it there above the ground and the leader circles; run
// headless with the log on, the pilots of the three planes name each state they enter.
#include "app/Game.h"
#include "support/DemoGameFixture.h"
#include "support/ProgramRun.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/MoveToCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace program_run;

TEST(DemoPatrolFlightTest, ThePatrolFliesToTheCapeInFormationAndCirclesThere) {
    const std::string data = VARDECK_SOURCE_PATH("/data");
    // 1,600 fixed steps: 80 s of game time, enough for the 3.3 km to the cape.
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
                                       {"VARDECK_CMDLINE", "fixfps drawevery:20 demo01.scn frames 1600 term frames 10 quit"}},
                                      data);
    EXPECT_EQ(run.status, 0) << run.errors;
    // Each plane names a state once as it enters it: the leader flies to the point, the wingmen
    // follow it, and once there the leader circles. The planes of a squadron of three are named
    // after it with "|.-" and their number, the leader's 1. The mission's own squadron is made when
    // the opening cut-scene ends (the cut-scene's copy flew its first seconds): it counts from there.
    const size_t finish = run.errors.find("EngineMovie::Finish\n");
    ASSERT_NE(finish, std::string::npos) << run.errors;
    const std::string log = run.errors.substr(finish);
    const auto count = [&log](const std::string& line) {
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    for (const char* line : {"MPilotBot patrol|.-1: moveto (moveto)\n", "MPilotBot patrol|.-2: follow (moveto)\n",
                             "MPilotBot patrol|.-3: follow (moveto)\n", "MPilotBot patrol|.-1: circle (moveto)\n"})
        EXPECT_EQ(count(line), 1) << line << log;
    EXPECT_LT(log.find("MPilotBot patrol|.-1: moveto (moveto)\n"), log.find("MPilotBot patrol|.-1: circle (moveto)\n"));
    EXPECT_FALSE(std::filesystem::exists(data + "/crash.log"));
}

namespace {

class DemoPatrolTest : public cDemoGameFixture {};

} // namespace

TEST_F(DemoPatrolTest, ThePatrolTakesItsSceneOrderAndItsPilotsFlyItAboveTheGround) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    MPlaneSquadron* patrol = MPlaneSquadron::FromEntity(FindEntity("patrol"));
    ASSERT_NE(patrol, nullptr);
    ASSERT_EQ(patrol->Count(), 3);
    ASSERT_NE(patrol->GameUnit(), nullptr);
    bool ordered = false;
    for (int i = 0; i < 40 && !ordered; ++i) {
        Frame(50000);
        ordered = patrol->GameUnit()->GetCurrentOrder() == &g_orderKinds.moveto;
    }
    ASSERT_TRUE(ordered);
    const cVector3 cape = FindEntity("nav_cape")->GetWorldPosition();
    bool circled = false;
    for (int32_t second = 1; second <= 80 && !circled; ++second) {
        for (int frame = 0; frame < 20; ++frame)
            Frame(50000);
        for (int32_t i = 0; i < 3; ++i) {
            MPlane* plane = patrol->PlaneAt(i);
            const cVector3 p = plane->GetWorldPosition();
            std::printf("patrol %d %3d s: %8.1f %6.1f %8.1f\n", i, second, p.x, p.y, p.z);
            EXPECT_GT(p.y, 150.0f) << i << " at " << second << " s";
        }
        auto* lead = dynamic_cast<MoveToCmd*>(patrol->PlaneAt(0)->PilotBot()->TopCommand());
        ASSERT_NE(lead, nullptr) << second;
        circled = lead->StateIndex() == MoveToCmd::kStateCircle;
    }
    EXPECT_TRUE(circled);
    // The leader arrives within the closing distance (scaled by its class's top speed) and a turn
    // circle of the cape, 3.6 km from where it started.
    const MPlaneClass* cls = patrol->PlaneClass();
    const sPilotTuning::sMoveTo& moveTo = GetPlaneGlobals()->pilot.moveTo;
    const float scale = moveTo.referenceSpeed > 0.0f ? std::max(1.0f, cls->maxSpd / moveTo.referenceSpeed) : 1.0f;
    const cVector3 at = patrol->PlaneAt(0)->GetWorldPosition();
    EXPECT_LT(std::hypot(at.x - cape.x, at.z - cape.z), moveTo.closingDist * scale + cls->turnCircleRadius);
}
