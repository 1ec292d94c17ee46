// Writes the seed corpus of the fuzz target FuzzPlaneMessages. Run by hand with
// --gtest_also_run_disabled_tests.
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/PlaneMsgs.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct cPlaneSeedFile {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1124, 0);
    cBitWriter writer{bytes.data(), 1124};

    void Add(MMultiMsg& message) { message.Write(writer); }
    void Save(const char* name) {
        const std::filesystem::path folder =
            std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzPlaneMessages";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), writer.GetBytesUsed());
    }
};

} // namespace

TEST(PlaneFuzzSeeds, DISABLED_WriteFuzzSeeds) {
    {
        cPlaneSeedFile life;
        MPlaneControlFactorMsg factors;
        factors.factors = {0.5f, 0.25f, 0.75f};
        life.Add(factors);
        MPlaneDeadMeatRotMsg rotation;
        rotation.rotation = {0.5f, -1.0f, 2.0f};
        life.Add(rotation);
        MEngineFireFailureMsg fire;
        fire.level = 99.0f;
        fire.engine = 3;
        life.Add(fire);
        MSpinningFailureMsg spin;
        spin.level = 63.0f;
        spin.flag = true;
        life.Add(spin);
        MExplosionFailureMsg explosion;
        explosion.level = 3.0f;
        life.Add(explosion);
        MExplosionFailureMsg now;
        life.Add(now);
        MSplashFailureMsg splash;
        life.Add(splash);
        MEnginesLostFailureMsg lost;
        lost.level = 63.0f;
        life.Add(lost);
        life.Save("failures");
    }
    {
        cPlaneSeedFile states;
        const uint32_t changes[][2] = {{7, 4}, {4, 7}, {7, 6}, {6, 7}, {7, 1}, {1, 2}, {2, 4}, {4, 5}, {5, 3}};
        for (const auto& change : changes) {
            MPlaneChangeStateMsg message;
            message.oldState = change[0];
            message.newState = change[1];
            states.Add(message);
        }
        MPlaneTouchdownMsg touchdown;
        states.Add(touchdown);
        MPlaneTakeoffMsg takeoff;
        takeoff.flag = true;
        states.Add(takeoff);
        MPlaneBombTriggerMsg trigger;
        states.Add(trigger);
        MVehicleShipyardLaunchMsg launch;
        launch.flag = true;
        states.Add(launch);
        MPlaneHitMsg hit;
        hit.kind = 2;
        hit.point = {1.0f, 2.0f, 3.0f};
        states.Add(hit);
        MPlaneDisappearMsg disappear;
        disappear.otherId = 4095;
        states.Add(disappear);
        MPlanePCmdLastTimeMsg time;
        time.value = -3;
        time.time = 12.5f;
        states.Add(time);
        states.Save("state_changes");
    }
    {
        // The three forms of the plane's state: full, delta, delta without position.
        cPlaneSeedFile sync;
        MPlaneSyncMsg full;
        full.position = {100.0f, 300.0f, -2000.0f};
        full.velocity = {10.0f, -70.0f, 900.0f};
        full.state = 4;
        full.stateValue = 3.0f;
        sync.Add(full);
        MPlaneSyncMsg delta;
        delta.delta = true;
        delta.level = 3;
        delta.changed.fill(true);
        delta.speed = 120.0f;
        sync.Add(delta);
        MPlaneSyncMsg skip;
        skip.delta = true;
        skip.level = 0;
        skip.skipPosition = true;
        sync.Add(skip);
        MPlaneControlFactorMsg factors;
        sync.Add(factors);
        sync.Save("sync_forms");
    }
    {
        // Planes made by their creation message, one flying with a launch running, one on the
        // deck, one with a squadron place beyond the five and a forged velocity, then messages.
        cPlaneSeedFile created;
        MPlaneCreateMsg flying;
        flying.position = {0.0f, 400.0f, 0.0f};
        flying.vector = {0.0f, 0.0f, 90.0f};
        flying.value = 7;
        flying.flag = true;
        flying.lastValue = 12;
        created.Add(flying);
        MPlaneControlFactorMsg factors;
        factors.factors = {1.0f, 0.5f, 0.25f};
        created.Add(factors);
        MPlaneCreateMsg deck;
        deck.value = 4;
        deck.first = 2;
        deck.ownerId = 4095;
        created.Add(deck);
        MPlaneCreateMsg hostile;
        hostile.value = 6;
        hostile.first = -1;
        hostile.second = 7;
        hostile.state = 15;
        hostile.vector = {1e30f, -1e30f, 3.0f};
        created.Add(hostile);
        MPlaneChangeStateMsg change;
        change.oldState = 6;
        change.newState = 7;
        created.Add(change);
        created.Save("created");
    }
}
