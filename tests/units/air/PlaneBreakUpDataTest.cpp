// The demo's break-up rules as the game reads them at start: the autoload script run in a real Lua
// context, then the rules taken from its globals.
#include "PlaneFixture.h"

#include "units/air/PlaneBreakUpRules.h"

TEST_F(PlaneTest, TheDemoBreakUpRulesGiveTheDelaysTheirRanges) {
    ASSERT_EQ(context.DoString(ReadSourceFile("data/scripts/datatables/autoload/planebreakup.lua").c_str()), 0);
    LoadPlaneBreakUpRules(context.Globals());
    const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    EXPECT_FLOAT_EQ(rules.explosionExplosionDelay[0], 2.0f);
    EXPECT_FLOAT_EQ(rules.explosionExplosionDelay[1], 4.0f);
    EXPECT_LT(rules.deadEngineFireDelay[0], rules.deadEngineFireDelay[1]);
    EXPECT_LT(rules.maxExplosionNum[0], rules.maxExplosionNum[1]);
}
