// The demo mission's binoculars: the escort's bridge and its orbit view both step the camera
// control every frame, and a press of the view key held over several frames puts the binoculars up
// once; the next press puts them down, and they stay down.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoBinocularsTest, EachPressOfTheViewKeyTogglesTheBinocularsOnce) {
    const sRunResult run = RunDemoWithInput("binoculars.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t escort = log.find("GVInGame::interface 37 escort\n");
    ASSERT_NE(escort, std::string::npos) << log;
    const size_t up = log.find("event gui GUI_binoculars true\n", escort);
    ASSERT_NE(up, std::string::npos) << log;
    const size_t down = log.find("event gui GUI_binoculars false\n", up);
    ASSERT_NE(down, std::string::npos) << log;
    EXPECT_EQ(log.find("event gui GUI_binoculars true\n", down), std::string::npos)
        << "the second press put them down and up again";
    EXPECT_GT(log.find("event gui GUI_binoculars true\n", up + 1), down) << "the first press toggled twice";
}
