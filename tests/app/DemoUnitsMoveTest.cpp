// The demo mission's escort destroyer sails its path and its three fighters fly theirs: the application runs demo01 in
// this process without display ("fixfps": one 50 ms world step a frame), the mission's script gives the ship the
// harbour loop, and the test samples its position once a second of game time.
#include "ai/ship/ShipTargetSelector.h"
#include "app/Game.h"
#include "core/random/RandomThreads.h"

#include "scene/3dNode.h"
#include "support/DemoGameFixture.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/MoveOnPathCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"
#include "units/paths/PathCursor.h"
#include "world/ObjectIds.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class DemoUnitsMoveTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
    static MShip* FindShip(const char* name) { return MShip::FromEntity(FindEntity(name)); }
};

} // namespace

TEST_F(DemoUnitsMoveTest, TheEscortSailsThePathPointsInOrderWithinItsMaxSpeed) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    ASSERT_NO_FATAL_FAILURE(SailEscortOnItsLoop());

    MShip* escort = FindShip("escort");
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(escort->gameUnit, nullptr);
    const float maxSpeed = escort->GetMaxSpeed();
    ASSERT_GT(maxSpeed, 0.0f);
    const uint16_t escortId = escort->Id();
    // The raider's artillery stays silent: the test watches the escort's hull settle under way,
    // which the raider's shell holes would flood. It lies still instead of attack-moving on the
    // escort, whose loop it would cross; nor does it choose the escort as its target by itself.
    MShip* raider = FindShip("raider");
    ASSERT_NE(raider, nullptr);
    ASSERT_NE(raider->gameUnit, nullptr);
    raider->gameUnit->artilleryEnabled = false;
    raider->gameUnit->ClearCommands();
    auto* selector = dynamic_cast<ShipTargetSelector*>(raider->gameUnit->aiHelper.get());
    ASSERT_NE(selector, nullptr);
    selector->autoTargeting = false;
    // The escort is drawn: its model's node tree stands in the game's scene.
    c3dNode* model = escort->GetSceneNode();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetScene(), g_World->scene.Get());

    // The script's order reaches the queue when its message is handled, in the session's walk of a
    // frame; the unit starts it (and places its path cursor) in the step after that.
    bool onPath = false;
    for (int i = 0; i < 40 && !onPath; ++i) {
        Frame();
        onPath = escort->gameUnit->GetCurrentOrder() == &g_orderKinds.moveonpath && escort->gameUnit->primaryStarted;
    }
    ASSERT_TRUE(onPath);

    // The submarine that starts beside it dives to periscope depth and sails round the island to the
    // cape: it stays under water until its air runs low (its class has 300 s of air; at the tuning's
    // need limit it surfaces), rising only where the sea floor off the island's west shore lifts it.
    auto* shadow = dynamic_cast<MSubmarine*>(FindShip("shadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetDepthLevel(), 1);
    const float periscopeHeight = shadow->depthHeights[1];
    EXPECT_LT(periscopeHeight, -2.0f);

    std::vector<int32_t> visited;
    visited.push_back(escort->gameUnit->GetPathCursor(0).Index());
    cVector3 last = escort->GetWorldPosition();
    // The height the hull settles at under way, taken once it has settled.
    float waterline = 0.0f;
    // 600 s: the escort starts heading away from its first point, and at that point (reached from
    // the north) turns through 150 degrees onto the loop's next leg, a full turning circle beyond it.
    for (int32_t second = 1; second <= 600; ++second) {
        for (int frame = 0; frame < 20; ++frame)
            Frame();
        ASSERT_EQ(GetObjectById(escortId), escort) << "the escort went at " << second << " s";
        const cVector3 p = escort->GetWorldPosition();
        std::printf("escort %3d s: %8.1f %6.2f %8.1f\n", second, p.x, p.y, p.z);
        // Where the ship sails, its model goes.
        const cVector3 drawn = model->GetWorldMatrix().Translation();
        EXPECT_LT((drawn - p).Length(), 0.5f) << "at " << second << " s";
        const float dx = p.x - last.x;
        const float dz = p.z - last.z;
        EXPECT_LE(std::sqrt(dx * dx + dz * dz), maxSpeed * 1.05f) << "at " << second << " s";
        if (second == 30) waterline = p.y;
        // Within 1.25 m of it: the sharp turns, where the navigator's turn boost drives the hull
        // round harder, press it down by about a metre.
        if (second >= 30) { EXPECT_NEAR(p.y, waterline, 1.25f) << "at " << second << " s"; }
        last = p;
        const cVector3 q = shadow->GetWorldPosition();
        std::printf("shadow %3d s: %8.1f %6.2f %8.1f\n", second, q.x, q.y, q.z);
        if (second == 30) {
            EXPECT_NEAR(q.y, periscopeHeight, 1.0f);
        }
        if (second >= 30 && second <= 250) {
            EXPECT_LT(q.y, -2.5f) << "at " << second << " s";
        }
        const int32_t index = escort->gameUnit->GetPathCursor(0).Index();
        if (index != visited.back()) visited.push_back(index);
    }
    // The loop's points follow each other (5, 0, 1, ... in the loop's order), each once.
    ASSERT_GE(visited.size(), 3u);
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], (visited[i - 1] + 1) % 6) << i;
    EXPECT_EQ(escort->gameUnit->GetCurrentOrder(), &g_orderKinds.moveonpath);
}

TEST_F(DemoUnitsMoveTest, TheFightersFlyTheAirPathInFormationBehindTheirLeader) {
    // One thread and fixed random streams: the pilots' draws then come in one order, so the
    // followers swing out of their slots by the same amounts in every run.
    InitRandomThreads();
    cRandomThreadScope mainThread;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, std::string(kDrawOncePerSecond) + "singlethread "));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    // The switch is the process's; the next test runs on the workers again.
    struct sWorkersAgain {
        ~sWorkersAgain() { GetWorldClock().multiThreaded = true; }
    } workersAgain;
    // The ships hold their fire: the raider's flak reaches the path's southern leg, and a pilot
    // evading it leaves its slot. This test watches the formation alone.
    for (const char* name : {"escort", "raider"}) {
        MShip* ship = FindShip(name);
        ASSERT_NE(ship, nullptr) << name;
        ship->weaponHoldMask = MVehicle::kHoldAirDefence | MVehicle::kHoldArtillery | MVehicle::kHoldTorpedoes |
                               MVehicle::kHoldDepthCharges;
    }

    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(FindEntity("fighters"));
    ASSERT_NE(squadron, nullptr);
    ASSERT_EQ(squadron->Count(), 3);
    ASSERT_NE(squadron->GameUnit(), nullptr);
    const MPlaneClass* cls = squadron->PlaneClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(squadron->PlaneAt(1)->GetName(), "fighters|.-2");

    bool onPath = false;
    for (int i = 0; i < 40 && !onPath; ++i) {
        Frame();
        onPath =
            squadron->GameUnit()->GetCurrentOrder() == &g_orderKinds.moveonpath && squadron->GameUnit()->primaryStarted;
    }
    ASSERT_TRUE(onPath);
    // The pilots fly the path's 400 m points plus the leader's random height part, drawn once in
    // [0, "MaxAltOffset" 100] because the squadron was given no height of its own.
    float height = 0.0f;

    std::vector<int32_t> visited{squadron->GameUnit()->GetPathCursor(0).Index()};
    for (int32_t second = 1; second <= 120; ++second) {
        for (int frame = 0; frame < 20; ++frame)
            Frame();
        ASSERT_EQ(squadron->Count(), 3) << "at " << second << " s";
        if (second == 1) {
            const auto* leaderPath = dynamic_cast<const MoveOnPathCmd*>(squadron->PlaneAt(0)->PilotBot()->TopCommand());
            ASSERT_NE(leaderPath, nullptr);
            height = leaderPath->TargetPoint().y;
            EXPECT_GE(height, 400.0f);
            EXPECT_LE(height, 500.0f);
        }
        for (int32_t i = 0; i < 3; ++i) {
            MPlane* plane = squadron->PlaneAt(i);
            const cVector3 p = plane->GetWorldPosition();
            std::printf("fighter %d %3d s: %8.1f %6.1f %8.1f %6.1f m/s\n", i, second, p.x, p.y, p.z, plane->GetSpeed());
            EXPECT_GT(plane->GetSpeed(), cls->GetStallSpeed()) << i << " at " << second << " s";
            EXPECT_LT(plane->GetSpeed(), cls->maxSpd) << i << " at " << second << " s";
            // They start at the points' 400 m and climb to the height within 10 s; in the turns the
            // followers ride up and down with their slots beside the banked leader.
            if (second >= 10) { EXPECT_NEAR(p.y, height, 35.0f) << i << " at " << second << " s"; }
            SquadronSlot slot;
            if (i > 0 && second >= 20 && squadron->GetSlotPosition(plane->formationIndex, slot)) {
                const cVector3 d = slot.position - p;
                const float off = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                // Settled on the first leg, and kept through the turns at the points (a follower
                // thrown out of its slot by the leader's roll into a turn rejoins; in the first turn
                // the pilots' random draws swing it out by some 30 m and, now and then, past 50 m).
                EXPECT_LT(off, 60.0f) << i << " at " << second << " s";
            }
        }
        const int32_t index = squadron->GameUnit()->GetPathCursor(0).Index();
        if (index != visited.back()) visited.push_back(index);
    }
    // The leader takes the loop's points in order.
    ASSERT_GE(visited.size(), 3u);
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], (visited[i - 1] + 1) % 6) << i;
}
