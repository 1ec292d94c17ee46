// The player flies, played as a separate program with scripted input only: from the title through
// the menus into demo01, where the player steps with the next-unit key to the dive bombers before
// they attack, and once the movie camera's shot of the escort is over switches to the bomb, drops
// it and holds the bomb view; then steps back to the fighters of the patrol, flies one with the
// arrows, fires its guns and finds that the weapon switch has nothing but guns for it.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace program_run;

namespace player_flight {

constexpr int kEnter = 28;
constexpr int kNextUnit = 49;     // N
constexpr int kPreviousUnit = 48; // B
constexpr int kWeaponSwitch = 5;  // 4
constexpr int kBombView = 47;     // V
constexpr int kCockpitView = 18;  // E
constexpr int kUp = 200;
constexpr int kRight = 205;

std::string Hold(int from, int to, int key) {
    return std::to_string(from) + " keyboard " + std::to_string(key) + " 1\n" + std::to_string(to) + " keyboard " +
           std::to_string(key) + " 0\n";
}

std::string Tap(int frame, int key) {
    return Hold(frame, frame + 1, key);
}

size_t After(const std::string& log, const std::string& line, size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(line, from);
}

// Runs the game from the title with the scripted keys, until done sees its line in the log.
sRunResult RunWithKeys(cTempFolder& home, const std::string& keys,
                       const std::function<bool(const std::string&)>& done) {
    home.Write("keys.txt", keys);
    const std::string input = home.Path() + "keys.txt";
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps skipLogos frames 1300 quit"}},
                                      VARDECK_SOURCE_PATH("/data"), false, VARDECK_BINARY, done);
    EXPECT_EQ(run.status, 0) << run.errors;
    return run;
}

// The heading the stick line at the position reports.
int HeadingAt(const std::string& log, size_t at) {
    const size_t heading = log.find("heading ", at);
    return heading == std::string::npos ? -1 : std::atoi(log.c_str() + heading + 8);
}

TEST(DemoPlayerFlightTest, ThePlayerDropsADiveBombersBombAndFliesAndFiresAFighter) {
    cTempFolder home;
    // The menus as the front-end test walks them. On the escort's bridge: nine presses of the next
    // unit (the lander, the submarine, both hangars, the carrier, the fighters, the patrol, the
    // torpedo bombers, the dive bombers) before the movie camera's shot; after it the dive bomber
    // takes the bomb, drops it and the bomb view follows it; two presses back reach the patrol.
    std::string keys = Tap(20, kEnter) + Tap(50, kEnter) + "10 pad0 0 0\n70 pad0 0 1\n71 pad0 0 0\n" + Tap(90, kEnter) +
                       Tap(110, kEnter) + Tap(130, kEnter) + Tap(180, kEnter);
    for (int press = 0; press < 9; ++press)
        keys += Tap(460 + press * 12, kNextUnit);
    keys += Tap(860, kWeaponSwitch) + "880 mouse 0 1\n882 mouse 0 0\n" + Hold(900, 960, kBombView);
    keys += Tap(1000, kPreviousUnit) + Tap(1025, kPreviousUnit);
    keys += Hold(1050, 1090, kUp) + Hold(1090, 1130, kRight) + "1140 mouse 0 1\n1200 mouse 0 0\n" +
            Tap(1220, kWeaponSwitch);
    const sRunResult run = RunWithKeys(
        home, keys, [](const std::string& log) { return log.find(" carries guns only\n") != std::string::npos; });
    const std::string& log = run.errors;
    const size_t dive = After(log, "GIPlaneHud: flying dive", 0);
    ASSERT_NE(dive, std::string::npos) << log;
    // The bomb: the switch takes it, the fire key releases it, it leaves the crutch and the view
    // follows it down.
    const size_t ordnance = After(log, "GIPlaneHud: weapon ordnance\n", dive);
    ASSERT_NE(ordnance, std::string::npos) << log;
    const size_t release = After(log, "GIPlaneHud: release dive", ordnance);
    ASSERT_NE(release, std::string::npos) << log;
    const size_t dropped = After(log, "MBombPlatform::Fire: fire msg sent, (Bomb 250kg)", release);
    ASSERT_NE(dropped, std::string::npos) << log;
    const size_t view = After(log, "GIPlaneHud: bomb view Bomb 250kg\n", dropped);
    ASSERT_NE(view, std::string::npos) << log;
    EXPECT_NE(After(log, "GVInGame::interface 38 Bomb 250kg\n", view), std::string::npos) << log;
    // The fighter: the arrows fly it (the heading turns between the first move and the stick let
    // go), the fire key fires its guns, and the switch finds no ordnance.
    const size_t fighter = After(log, "GIPlaneHud: flying patrol", view);
    ASSERT_NE(fighter, std::string::npos) << log;
    const size_t climb = After(log, "GIPlaneHud: stick pitch 1 roll 0,", fighter);
    ASSERT_NE(climb, std::string::npos) << log;
    const size_t bank = After(log, "GIPlaneHud: stick pitch 0 roll 1,", climb);
    ASSERT_NE(bank, std::string::npos) << log;
    const size_t level = After(log, "GIPlaneHud: stick pitch 0 roll 0,", bank);
    ASSERT_NE(level, std::string::npos) << log;
    EXPECT_NE(HeadingAt(log, climb), HeadingAt(log, level)) << log.substr(climb, level - climb + 80);
    const size_t guns = After(log, "GIPlaneHud: fire guns patrol", level);
    ASSERT_NE(guns, std::string::npos) << log;
    const size_t burst = After(log, "GIPlaneHud: burst patrol", guns);
    ASSERT_NE(burst, std::string::npos) << log;
    const size_t rounds = log.find(", ", burst);
    EXPECT_GT(std::atoi(log.c_str() + rounds + 2), 0) << log.substr(burst, 60);
    EXPECT_NE(After(log, "GIPlaneHud: patrol", burst), std::string::npos) << log;
    EXPECT_NE(log.find(" carries guns only\n", burst), std::string::npos) << log;
}

// The cockpit key: on the fighters after the movie camera's shot of the escort, a press seats the
// pilot in the cockpit and the next one puts the chase camera back behind the plane.
TEST(DemoPlayerFlightTest, TheCockpitKeySeatsThePilotAndTheNextPressGoesBackBehindThePlane) {
    cTempFolder home;
    std::string keys = Tap(20, kEnter) + Tap(50, kEnter) + "10 pad0 0 0\n70 pad0 0 1\n71 pad0 0 0\n" + Tap(90, kEnter) +
                       Tap(110, kEnter) + Tap(130, kEnter) + Tap(180, kEnter);
    // Six presses of the next unit reach the fighters; once the shot is over and the fighters are
    // in hand again, the key twice.
    for (int press = 0; press < 6; ++press)
        keys += Tap(460 + press * 12, kNextUnit);
    keys +=
        "wait MovieCamera: mode 0\nwait GIPlaneHud: flying fighters\n" + Tap(30, kCockpitView) + Tap(60, kCockpitView);
    const sRunResult run = RunWithKeys(home, keys, [](const std::string& log) {
        const size_t inside = log.find("GIPlaneHud: cockpit view fighters");
        return inside != std::string::npos && log.find("GIPlaneHud: chase view fighters", inside) != std::string::npos;
    });
    const std::string& log = run.errors;
    const size_t shotOver = After(log, "MovieCamera: mode 0\n", 0);
    ASSERT_NE(shotOver, std::string::npos) << log;
    const size_t fighters = After(log, "GIPlaneHud: flying fighters", shotOver);
    ASSERT_NE(fighters, std::string::npos) << log;
    const size_t inside = After(log, "GIPlaneHud: cockpit view fighters", fighters);
    ASSERT_NE(inside, std::string::npos) << log.substr(fighters);
    // The inner cockpit goes to the renderer's cockpit pass (no line saying it has none).
    EXPECT_EQ(log.find("no cockpit pass", fighters), std::string::npos) << log.substr(fighters);
    EXPECT_EQ(log.find("has no cockpit", fighters), std::string::npos) << log.substr(fighters);
    EXPECT_NE(After(log, "GIPlaneHud: chase view fighters", inside), std::string::npos) << log.substr(inside);
}

} // namespace player_flight
