// The demo's submarine "shadow" is ordered by its scene command to "nav_cape" on the far side of the
// island, across which the straight line runs: its navigator routes it round the land of its depth
// and it arrives, never standing inside a zone of its depth on the way. The application runs demo01
// in this process without display (one 50 ms world step a frame); the test looks once a second.
#include "ai/NavigatorBot.h"
#include "ai/map/ZoneGroup.h"
#include "ai/ship/NavigatorCore.h"
#include "core/DebugLog.h"
#include "support/DemoGameFixture.h"
#include "units/naval/Ship.h"
#include "units/naval/Submarine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

std::mutex logMutex;
std::string logText;

void Capture(const char* line) {
    std::lock_guard<std::mutex> guard(logMutex);
    logText += line;
}

class DemoSubmarineRouteTest : public cDemoGameFixture {
protected:
    void TearDown() override {
        SetDebugLogSink(nullptr);
        cDemoGameFixture::TearDown();
    }
    void Frame() { cDemoGameFixture::Frame(50000); }
};

TEST_F(DemoSubmarineRouteTest, TheSubmarineSailsRoundTheIslandToTheCape) {
    logText.clear();
    SetDebugLogSink(&Capture);
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    auto* shadow = dynamic_cast<MSubmarine*>(MShip::FromEntity(FindEntity("shadow")));
    ASSERT_NE(shadow, nullptr);
    SEntity* cape = FindEntity("nav_cape");
    ASSERT_NE(cape, nullptr);
    const cVector3 c = cape->GetWorldPosition();
    const cVector3 s = shadow->GetWorldPosition();
    const ZoneGroup* zones = shadow->GetAiMapLayer();
    ASSERT_NE(zones, nullptr);
    // The straight way is blocked by the island.
    EXPECT_FALSE(zones->IsSegmentClear({s.x, s.z}, {c.x, c.z}));

    bool arrived = false;
    for (int32_t second = 1; second <= 900 && !arrived; ++second) {
        for (int frame = 0; frame < 20; ++frame)
            Frame();
        const cVector3 p = shadow->GetWorldPosition();
        if (second % 10 == 0) std::printf("shadow %3d s: %8.1f %6.2f %8.1f\n", second, p.x, p.y, p.z);
        const ZoneGroup* layer = shadow->GetAiMapLayer();
        if (layer) {
            EXPECT_EQ(layer->FindZoneContaining({p.x, p.z}), nullptr) << "inside land at " << second << " s";
        }
        const NavigatorCore* core = shadow->navigator ? shadow->navigator->Core() : nullptr;
        arrived = core && core->steering.goal.nearGoal;
    }
    ASSERT_TRUE(arrived);
    const cVector3 p = shadow->GetWorldPosition();
    EXPECT_LT(std::hypot(p.x - c.x, p.z - c.z), 150.0f);
    // The next decision finds the cape reached and reports the order done.
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    const size_t done = logText.find("MNavigatorBot shadow: order moveto done\n");
    EXPECT_NE(done, std::string::npos) << logText;
    EXPECT_LT(logText.find("MNavigatorBot shadow: command movetopos\n"), done);
}

} // namespace
