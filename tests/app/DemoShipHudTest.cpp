// The demo's escort commanded from its bridge: the ship display and the captain screen come with
// the captain interface, and the repair key held through the first-use hint opens the repair
// cross, where the pad's stick pushed east chooses fire and the key's release sends it to the ship;
// the orders cross takes the ship display's place while it is up.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoShipHudTest, TheEscortsRepairCrossSendsTheFieldTheStickPointsAt) {
    const sRunResult run = RunDemoWithInput("repair_east.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t escort = log.find("GVInGame::interface 37 escort\n");
    ASSERT_NE(escort, std::string::npos) << log;
    EXPECT_NE(log.find("GInterface::Show 69\n", escort), std::string::npos) << log;
    EXPECT_NE(log.find("GInterface::Show 70\n", escort), std::string::npos) << log;
    // The first press only explains the cross.
    const size_t hint = log.find("hint hints.repair1stuse_title", escort);
    ASSERT_NE(hint, std::string::npos) << log;
    const size_t sent = log.find("escort repair priority 3\n", hint);
    EXPECT_NE(sent, std::string::npos) << log;
    // Sent once on release (the sender's copy applies it at once) and written again when the
    // cross has faded; no other priority.
    for (const char* other : {"escort repair priority 0\n", "escort repair priority 1\n", "escort repair priority 2\n",
                              "escort repair priority 4\n"})
        EXPECT_EQ(log.find(other), std::string::npos) << other;
}

TEST(DemoShipHudTest, TheOrdersCrossOpensAfterItsHintAndTheShipDisplayComesBackWhenItCloses) {
    const sRunResult run = RunDemoWithInput("orders_north.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t escort = log.find("GVInGame::interface 37 escort\n");
    ASSERT_NE(escort, std::string::npos) << log;
    // The first press only explains the cross; the second opens it in place of the ship display.
    const size_t hint = log.find("hint hints.order1stuse_title", escort);
    ASSERT_NE(hint, std::string::npos) << log;
    const size_t hidden = log.find("GInterface::Hide 69\n", hint);
    const size_t opened = log.find("GInterface::Show 59\n", hint);
    ASSERT_NE(opened, std::string::npos) << log;
    EXPECT_LT(hidden, opened) << log;
    // Let go, the cross fades and leaves layer 3: the unit's screens come back.
    const size_t closed = log.find("GInterface::Hide 59\n", opened);
    ASSERT_NE(closed, std::string::npos) << log;
    EXPECT_NE(log.find("GInterface::Show 69\n", closed), std::string::npos) << log;
}
