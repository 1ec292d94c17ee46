// The demo's neutral derelict off the island's west shore: the mission's three blasts take it
// below 40% and then 15% of its hit points, each level throwing a burst of debris ("ShipExplosion"
// 0 and 1) whose pieces come down in the sea, and then sink it; broken in two, its sunken halves
// leave floating debris where it lay. The application runs demo01 headless in this process with
// "fixfps" (one 50 ms world step a frame).
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/naval/ShipGlobals.h"
#include "units/debris/ShipDebrisBurst.h"
#include "units/traffic/TrafficManager.h"
#include "world/ObjectIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

class DemoShipDebrisTest : public cDemoGameFixture {
protected:
    // The captured lines that begin with the text.
    static std::vector<std::string> LinesFrom(const std::string& prefix) {
        std::vector<std::string> found;
        std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
        for (const std::string& line : cDebugLogCapture::Lines())
            if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        return found;
    }
    static int32_t BurstsFlying() {
        int32_t bursts = 0;
        for (TrafficItem* item : GetTrafficManager()->GetRootItem()->Children())
            bursts += item->Kind() == TrafficItem::kShipDebris ? 1 : 0;
        return bursts;
    }
};

} // namespace

TEST_F(DemoShipDebrisTest, TheDerelictThrowsTwoBurstsIntoTheSeaAndSinksLeavingFloatingDebris) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    SEntity* hulk = FindEntity("hulk");
    ASSERT_NE(hulk, nullptr);
    const uint16_t hulkId = hulk->Id();
    // Certain to break in two: its halves spill their debris soon after they are under.
    GetShipGlobals()->physics.wreckChance = 1.0f;
    int32_t mostBursts = 0;
    // The blasts come 2, 4 and 6 s in; the halves are 5 m under and the pieces down within a minute.
    for (int32_t frame = 0; frame < 1200 && (LinesFrom("floating debris: ").empty() || BurstsFlying() > 0 ||
                                             LinesFrom("ShipDebrisBurst 1: ").size() < 2);
         ++frame) {
        Frame(50000);
        mostBursts = std::max(mostBursts, BurstsFlying());
    }
    // Both bursts thrown at the derelict (-1300, 300), in turn, and each flew and came down.
    const std::vector<std::string> bursts = LinesFrom("debris burst ");
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0].compare(0, 15, "debris burst 0 "), 0) << bursts[0];
    EXPECT_EQ(bursts[1].compare(0, 15, "debris burst 1 "), 0) << bursts[1];
    EXPECT_NE(bursts[0].find("(-1300.0, "), std::string::npos) << bursts[0];
    EXPECT_NE(bursts[0].find(", 300.0)"), std::string::npos) << bursts[0];
    EXPECT_GE(mostBursts, 1);
    // "ShipExplosion" 0 throws 3 to 5 pieces, 1 throws 6 to 9; all of them come down in the sea.
    const struct {
        int least;
        int most;
    } counts[] = {{3, 5}, {6, 9}};
    for (int index = 0; index < 2; ++index) {
        int pieces = -1;
        for (const std::string& line : LinesFrom("ShipDebrisBurst " + std::to_string(index) + ": "))
            if (line.ends_with(" pieces")) std::sscanf(line.c_str(), "ShipDebrisBurst %*d: %d", &pieces);
        EXPECT_GE(pieces, counts[index].least) << index;
        EXPECT_LE(pieces, counts[index].most) << index;
        const std::string end =
            "ShipDebrisBurst " + std::to_string(index) + ": " + std::to_string(pieces) + " in the sea, 0 on the ground";
        EXPECT_TRUE(log.Has(end)) << end;
    }
    EXPECT_EQ(BurstsFlying(), 0);
    // Sunk: dead, and the floating debris of a half out on the water near where it lay.
    EXPECT_TRUE(GetObjectById(hulkId) != hulk || hulk->deadMeat);
    const std::vector<std::string> floating = LinesFrom("floating debris: ");
    ASSERT_FALSE(floating.empty());
    int pieces = 0, x = 0, z = 0;
    ASSERT_EQ(std::sscanf(floating[0].c_str(), "floating debris: %d pieces at (%d, %d)", &pieces, &x, &z), 3);
    EXPECT_GT(pieces, 0);
    EXPECT_NEAR(x, -1300, 80);
    EXPECT_NEAR(z, 300, 80);
}
