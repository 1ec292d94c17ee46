#include "ai/ship/SubmarineDepthHelper.h"

#include <gtest/gtest.h>

namespace {

TEST(SubmarineDepthHelperTest, AttackModeFollowsPeriscopeDepthAndWhoRunsTheBoat) {
    struct Case {
        const char* what;
        int32_t current;
        bool atPeriscope;
        bool ai;
        bool keepsSubmerged;
        bool slotFree;
        int32_t expected;
    };
    const Case cases[] = {
        {"a command's 2 stays", 2, false, true, true, true, 2},
        {"away from periscope depth", 1, false, true, true, true, 0},
        {"kept submerged", 0, true, true, true, true, 1},
        {"not kept down, free slot", 1, true, true, false, true, 0},
        {"not kept down, slot taken", 1, true, true, false, false, 1},
        {"a player's boat", 1, true, false, false, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubmarineDepthHelper::NextAttackMode(c.current, c.atPeriscope, c.ai, c.keepsSubmerged, c.slotFree),
                  c.expected)
            << c.what;
}

} // namespace
