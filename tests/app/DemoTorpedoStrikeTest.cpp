// The demo's torpedo bombers "strike", ordered by the scene onto the raider while it is under way:
// the leader flies the run-in, the squadron lines up low over the water, each plane drops its
// torpedo inside the release window, and a torpedo of the squadron strikes the raider. The
// application runs demo01 in this process with "fixfps" and "singlethread", its random streams
// seeded with fixed values, so the run goes the same way each time. A torpedo bomber that comes
// back for a second pass pointing away from the raider turns round before its aim may end; one
// inside the release window lets go over open water only.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "support/SteadyRaider.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneMath.h"
#include "units/air/bot/TorpedoCmd.h"
#include "units/naval/ShipGameUnit.h"
#include "units/weapons/TorpedoEntity.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DemoTorpedoStrikeTest : public cDemoGameFixture {
protected:
    // The torpedo command of the strike's leader once its pilot flies it (within 200 frames), with
    // the squadron switched to attack mode 2; null when it never comes or the plane has no torpedo.
    TorpedoCmd* AwaitTorpedoRun(MPlaneSquadron& strike, MPlane& plane) {
        TorpedoCmd* command = nullptr;
        for (int32_t frames = 0; frames < 200 && !command; ++frames) {
            Frame(50000);
            command = dynamic_cast<TorpedoCmd*>(plane.PilotBot()->TopCommand());
        }
        if (!command || !plane.HasTorpedoes()) return nullptr;
        strike.SetAttackMode(2);
        return command;
    }
};

// Removes the torpedoes the unit owns that are running; their count.
int32_t TakeBackTorpedoesOf(SEntity* unit) {
    if (!unit || !unit->world) return 0;
    std::vector<SEntity*> running;
    for (SEntity* entity : unit->world->TypeList(EntityType::kTorpedo))
        if (MTorpedoEntity* torpedo = MTorpedoEntity::FromEntity(entity); torpedo && torpedo->part.Owner() == unit)
            running.push_back(torpedo);
    for (SEntity* torpedo : running)
        torpedo->Remove(KillReason::kSoft);
    return static_cast<int32_t>(running.size());
}

int32_t CountLines(const std::string& text) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    int32_t count = 0;
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line == text || line == text + "\n") ++count;
    return count;
}

// The captured lines that begin with the text, one per line (what stopped a ship, when it did).
std::string HitsOn(const std::string& text) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    std::string out;
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.rfind(text, 0) == 0) out += line + (line.empty() || line.back() != '\n' ? "\n" : "");
    return out;
}

} // namespace

TEST_F(DemoTorpedoStrikeTest, TheTorpedoBombersDropLowAndHitTheMovingRaider) {
    InitRandomThreads();
    cDebugLogCapture log;
    cRandomThreadScope mainThread;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, std::string(kDrawOncePerSecond) + "singlethread "));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    // The raider sails a steady course south, its beam to the bombers coming in from the west,
    // its own target choice off.
    ASSERT_NO_FATAL_FAILURE(SailRaiderSteadilySouth(raider));
    // The mission's opening torpedo from the submarine would stop the raider dead half a minute
    // in, long before the strike's run: it is taken out of the water, so that only the strike's
    // torpedoes can reach the raider.
    ASSERT_EQ(TakeBackTorpedoesOf(FindEntity("shadow")), 1);
    // Nor may the escort's guns stop it: under the player's hand their first shells after a pause
    // fly without spread (the player's throw factor) and soon cripple the raider's engines. Its
    // crew has it: a crew's shells keep their spread.
    ASSERT_NO_FATAL_FAILURE(SailEscortOnItsLoop());
    const cVector3 start = raider->GetWorldPosition();
    bool struck = false;
    int32_t frames = 0;
    // The raider's speed at the first look after the leader began to line up on it: the torpedoes
    // are aimed at a ship under way. (The island's guns may cripple it later, before a torpedo
    // arrives.)
    float speedBefore = 0.0f;
    bool aimSeen = false;
    cVector3 last = start;
    for (; frames < 3000 && !struck; ++frames) {
        Frame(50000);
        if (frames % 20 != 0) continue;
        struck = cDebugLogCapture::HasPrefix("event hit raider - strike");
        if (MShip* now = MShip::FromEntity(FindEntity("raider")); now && !struck) {
            if (!aimSeen && cDebugLogCapture::HasPrefix("MPilotBot strike|.-1: torpedo/aim")) {
                aimSeen = true;
                speedBefore = now->GetSpeed();
            }
            last = now->GetWorldPosition();
        }
    }
    GetWorldClock().multiThreaded = true;
    for (const char* state : {"torpedo/attackrun", "torpedo/aim", "torpedo/goaway"})
        EXPECT_TRUE(cDebugLogCapture::HasPrefix(std::string("MPilotBot strike|.-1: ") + state)) << state;
    EXPECT_TRUE(struck) << "after " << frames << " frames";
    // No plane swings between lining up and turning away: each turns away a few times at most.
    for (const char* plane : {"strike|.-1", "strike|.-2", "strike|.-3"})
        EXPECT_LE(CountLines(std::string("MPilotBot ") + plane + ": torpedo/goaway"), 3) << plane;
    // The raider was under way when the run began: making way then, and some way off where the
    // scene put it at the last look before the hit (how far depends on how soon the run ends; a
    // torpedo may sink it and a sunk raider is gone).
    EXPECT_TRUE(aimSeen);
    EXPECT_GT(speedBefore, 2.0f) << HitsOn("event hit raider");
    const cVector3 moved = last - start;
    EXPECT_GT(moved.x * moved.x + moved.z * moved.z, 20.0f * 20.0f);
}

TEST_F(DemoTorpedoStrikeTest, APlaneBackForASecondPassTurnsRoundBeforeItsAimCanEnd) {
    InitRandomThreads();
    cRandomThreadScope mainThread;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, std::string(kDrawOncePerSecond) + "singlethread "));
    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    MPlaneSquadron* strike = MPlaneSquadron::FromEntity(FindEntity("strike"));
    ASSERT_NE(raider, nullptr);
    ASSERT_NE(strike, nullptr);
    MPlane* plane = strike->Leader();
    ASSERT_NE(plane, nullptr);
    TorpedoCmd* command = AwaitTorpedoRun(*strike, *plane);
    ASSERT_NE(command, nullptr) << "no armed torpedo run";
    // 1200 m west of the raider at 100 m, flying west: the way a plane leaves its go-away leg.
    const cVector3 target = raider->GetWorldPosition();
    const auto place = [&](float heading) {
        plane->heading = heading;
        plane->SetLocalMatrix(PlaneMatrixFromAngles({heading, 0.0f, 0.0f}, target + cVector3{-1200.0f, 100.0f, 0.0f}));
    };
    place(1.5f * kPi);
    command->SwitchState(TorpedoCmd::kAim);
    for (int32_t i = 0; i < 3; ++i) {
        command->Update(0.1f);
        ASSERT_LT(command->Context().Ratio(), kPi - 0.2f);
        EXPECT_STREQ(command->CurrentStateName(), TorpedoCmd::kAim) << i;
    }
    // Nose on the raider: on the line. Turned away again: the pass is over.
    place(0.5f * kPi);
    command->Update(0.1f);
    EXPECT_STREQ(command->CurrentStateName(), TorpedoCmd::kAim);
    place(1.5f * kPi);
    command->Update(0.1f);
    command->Update(0.1f);
    EXPECT_STREQ(command->CurrentStateName(), TorpedoCmd::kGoAway);
}

// Lined up inside the release window, low and level, nose on the raider, a torpedo bomber lets go
// over open water only: over land (the ground under it 10 m up) it holds its torpedo.
TEST_F(DemoTorpedoStrikeTest, InsideTheReleaseWindowThePlaneLetsGoOverOpenWaterButNotOverLand) {
    InitRandomThreads();
    cRandomThreadScope mainThread;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, std::string(kDrawOncePerSecond) + "singlethread "));
    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    MPlaneSquadron* strike = MPlaneSquadron::FromEntity(FindEntity("strike"));
    ASSERT_NE(raider, nullptr);
    ASSERT_NE(strike, nullptr);
    ASSERT_NO_FATAL_FAILURE(SailRaiderSteadilySouth(raider));
    MPlane* plane = strike->Leader();
    ASSERT_NE(plane, nullptr);
    TorpedoCmd* command = AwaitTorpedoRun(*strike, *plane);
    ASSERT_NE(command, nullptr) << "no armed torpedo run";
    TorpedoContext& c = command->Context();
    for (const float ground : {10.0f, -50.0f}) {
        c.ground = [ground](float, float) { return ground; };
        // West of the raider at 0.8 of the release distance, 20 m up, flying east at it across its
        // southward course.
        const float reach = 0.8f * c.RelevantReleaseDistance();
        plane->heading = 0.5f * kPi;
        plane->pitch = 0.0f;
        plane->roll = 0.0f;
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.5f * kPi, 0.0f, 0.0f},
                                                    raider->GetWorldPosition() + cVector3{-reach, 20.0f, 0.0f}));
        command->SwitchState(TorpedoCmd::kAim);
        const int32_t triggered = plane->numBombsTriggered;
        for (int32_t i = 0; i < 10; ++i)
            command->Update(0.1f);
        EXPECT_EQ(plane->numBombsTriggered > triggered, ground < 0.0f) << ground;
    }
}
