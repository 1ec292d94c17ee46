// Script text on the demo mission's units: a ship's ordered speed, a submarine's depth level and a
// squadron's travel altitude hold for a minute of game time in the running application. The
// fighters leave their loop (whose points give its height) for a point at sea level 6 km off,
// which they fly to at their travel altitude.
#include "app/Game.h"
#include "support/DemoGameFixture.h"
#include "support/ScriptText.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/Ship.h"
#include "units/naval/Submarine.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class DemoUnitScriptsTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
    static std::string Text(const char* expression) { return ScriptExpressionText(g_Game->Context(), expression); }
};

} // namespace

TEST_F(DemoUnitScriptsTest, SpeedDepthAndTravelAltitudeGivenByScriptHoldForAMinute) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    ASSERT_NO_FATAL_FAILURE(SailEscortOnItsLoop());
    ASSERT_TRUE(RunScriptText(g_Game->Context(), "SetShipSpeed(FindEntity('escort'), 4)\n"
                                                 "SetSubmarineDepthLevel(FindEntity('shadow'), 2)\n"
                                                 "local fighters = FindEntity('fighters')\n"
                                                 "local p = GetPosition(fighters)\n"
                                                 "PilotMoveTo(fighters, DoVector3(p.x + 6000, 0, p.z))\n"
                                                 "SquadronSetTravelAlt(fighters, 600)\n"));
    for (int32_t frame = 0; frame < 60 * 20; ++frame)
        Frame();

    auto* shadow = dynamic_cast<MSubmarine*>(MShip::FromEntity(FindEntity("shadow")));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(Text("GetSubmarineDepthLevel(FindEntity('shadow'))"), "2");
    // Below periscope depth: the level's height lies under the periscope level's.
    EXPECT_LT(shadow->GetWorldPosition().y, shadow->depthHeights[1] - 1.0f);

    MPlaneSquadron* fighters = MPlaneSquadron::FromEntity(FindEntity("fighters"));
    ASSERT_NE(fighters, nullptr);
    ASSERT_NE(fighters->PlaneAt(0), nullptr);
    EXPECT_NEAR(fighters->PlaneAt(0)->GetWorldPosition().y, 600.0f, 20.0f);

    const float speed = std::stof(Text("GetShipSpeed(FindEntity('escort'))"));
    EXPECT_NEAR(speed, 4.0f, 0.2f);
}
