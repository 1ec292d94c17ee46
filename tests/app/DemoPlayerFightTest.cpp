// The player fights, played as a separate program with scripted input only: from the title through
// the menus into demo01, where the player on the escort's bridge turns the camera towards the
// raider, locks it and holds the fire key; the log shows the lock, the player's artillery salvoes
// and hits on the raider credited to the player's unit, and the raider sinking under them. The
// mission keeps the raider afloat against the computer's battle until the island's capture ends,
// which this run does not reach: the first hit of the player's own fire ends that hold. The run
// ends once the raider is gone.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace program_run;

namespace {

constexpr int kEnter = 28;
// The gun sight's target lock (the key 5).
constexpr int kLockKey = 6;

size_t After(const std::string& log, const std::string& line, size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(line, from);
}

// The first line from the position on that logs the raider's hit points dropping below half.
size_t RaiderBelowHalf(const std::string& log, size_t from) {
    const std::string head = "hpEvent raider damage ";
    for (size_t at = log.find(head, from); at != std::string::npos; at = log.find(head, at + 1)) {
        const size_t arrow = log.find(" -> ", at);
        if (arrow == std::string::npos) break;
        if (std::strtod(log.c_str() + arrow + 4, nullptr) < 0.5) return at;
    }
    return std::string::npos;
}

} // namespace

TEST(DemoPlayerFightTest, ThePlayerLocksTheRaiderFiresTheArtilleryAndHitsIt) {
    cTempFolder home;
    // The menus as the front-end test walks them (Campaign, Training, the first mission, its order
    // of battle, the difficulty, the loaded scene's start). Once the bridge view is up after the
    // opening cut-scene: the mouse turns the camera right until the raider is the enemy nearest the
    // crosshair, the lock key takes it, and the left button is held from then on.
    std::string keys = KeyTapLines(20, kEnter) + KeyTapLines(50, kEnter) + "10 pad0 0 0\n70 pad0 0 1\n71 pad0 0 0\n" +
                       KeyTapLines(90, kEnter) + KeyTapLines(110, kEnter) + KeyTapLines(130, kEnter) +
                       KeyTapLines(180, kEnter);
    // Ten frames of 23 counts: 0.05 s x 23 x 0.5 (the look's mouse base) x 0.4 (the demo's camera
    // speed) = 0.23 rad a frame, 2.3 rad in all.
    for (int frame = 450; frame < 460; ++frame)
        keys += std::to_string(frame) + " mouse 8 23\n";
    keys += KeyTapLines(500, kLockKey) + "510 mouse 0 1\n";
    home.Write("keys.txt", keys);
    const std::string input = home.Path() + "keys.txt";
    // Done once the raider is destroyed after the player's lock.
    const auto raiderGone = [](const std::string& log) {
        return After(log, "GIGunControl: destroyed raider\n", After(log, "GIGunControl: lock raider\n", 0)) !=
               std::string::npos;
    };
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps skipLogos frames 3000 quit"}},
                                      VARDECK_SOURCE_PATH("/data"), false, VARDECK_BINARY, raiderGone);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t start = After(log, "GIMissionTree: start demo01", 0);
    ASSERT_NE(start, std::string::npos) << log;
    const size_t bridge = After(log, "GVInGame::interface 37 escort\n", start);
    ASSERT_NE(bridge, std::string::npos) << log;
    const size_t lock = After(log, "GIGunControl: lock raider\n", bridge);
    ASSERT_NE(lock, std::string::npos) << log;
    const size_t fire = After(log, "GIGunControl: fire group 3 escort\n", lock);
    ASSERT_NE(fire, std::string::npos) << log;
    // The group's mounts are the player's, not their crews'.
    ASSERT_NE(After(log, "GIGunControl: holds group 3 escort\n", bridge), std::string::npos) << log;
    const size_t salvo = After(log, "GIGunControl: salvo group 3 escort, ", fire);
    ASSERT_NE(salvo, std::string::npos) << log;
    const size_t hit = After(log, "GIGunControl: hit raider\n", salvo);
    ASSERT_NE(hit, std::string::npos) << log;
    // The hold is over with the player's hit: the raider goes below half its hit points after it,
    // never before, and sinks.
    const size_t belowHalf = RaiderBelowHalf(log, start);
    ASSERT_NE(belowHalf, std::string::npos) << log;
    EXPECT_GT(belowHalf, After(log, "event hit raider - escort ARTILLERY 0 ", fire)) << log;
    // Before the headquarters changed hands, which ends the hold as well.
    EXPECT_LT(belowHalf, After(log, "MCommandBuilding cb_island: owner party", start)) << log;
    const size_t gone = After(log, "GIGunControl: destroyed raider\n", hit);
    ASSERT_NE(gone, std::string::npos) << log;
    EXPECT_NE(After(log, "event kill raider ", hit), std::string::npos) << log;
    // The lock held until the raider's end let it go; it was never released by a key.
    EXPECT_EQ(log.find("GIGunControl: lock released\n", lock), std::string::npos) << "the lock holds";
}
