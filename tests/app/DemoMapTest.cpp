// The demo mission's tactical map: the escort's captain interface brings the minimap, the map key
// opens the map on its own (the map interface, the map screen) and the map writes how many units it
// marks when it opens: at least the escort, the submarine and the fighters, and its landscapes.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace program_run;

TEST(DemoMapTest, TheMapKeyOpensTheMapWithAMarkerForEveryKnownUnit) {
    const sRunResult run = RunDemoWithInput("open_map.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t escort = log.find("GVInGame::interface 37 escort\n");
    ASSERT_NE(escort, std::string::npos) << log;
    const size_t minimap = log.find("GInterface::Show 53\n", escort);
    EXPECT_NE(minimap, std::string::npos) << log;
    const size_t interface = log.find("GVInGame::interface 33 ", escort);
    ASSERT_NE(interface, std::string::npos) << log;
    EXPECT_GT(interface, minimap);
    // The map hides the unit view's screens, the minimap among them.
    EXPECT_NE(log.find("GInterface::Hide 53\n", interface), std::string::npos) << log;
    const size_t shown = log.find("GInterface::Show 76\n", interface);
    ASSERT_NE(shown, std::string::npos) << log;
    const size_t markers = log.find("GIMap markers ", shown);
    ASSERT_NE(markers, std::string::npos) << log;
    EXPECT_GE(std::atoi(log.c_str() + markers + 14), 3) << log.substr(markers, 20);
    // demo01's one landscape, the island, drawn from the model it was made of.
    const size_t islands = log.find("GIMap islands ", shown);
    ASSERT_NE(islands, std::string::npos) << log;
    EXPECT_EQ(std::atoi(log.c_str() + islands + 14), 1) << log.substr(islands, 20);
}
