#include "../../units/naval/ShipFixture.h"
#include "ai/ship/TorpedoThreat.h"
#include "core/link/LinkRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ShipThreatTest : public ShipFixture {};

// A ship tracked as a threat (rudder amidships, so no turn drift) on heading 0.5: ahead it runs
// along (sin 0.5, cos 0.5) = (0.4794, 0.8776) at its speed, at least 0.1; from -0.4 down it counts
// as running astern, turned round to (-0.4794, -0.8776) at the speed's size.
TEST_F(ShipThreatTest, AShipRunsAlongItsHeadingAtLeastAtATenthOrTurnedRoundWhenGoingAstern) {
    MDestroyerShip& tracked = Launch();
    tracked.heading = 0.5f;
    Dyn::Body* body = tracked.hull->GetBody();
    ASSERT_NE(body, nullptr);
    TorpedoThreat threat(10.0f, 50.0f, 100.0f, &tracked, 1.0f, 0.0f, false, 10.0f);
    struct Case {
        float v, speed, dirX, dirZ;
    };
    const Case cases[] = {
        {3.0f, 3.0f, 0.4794255f, 0.8775826f},
        {0.05f, 0.1f, 0.4794255f, 0.8775826f},
        {-0.3f, 0.1f, 0.4794255f, 0.8775826f},
        {-3.0f, 3.0f, -0.4794255f, -0.8775826f},
    };
    for (const Case& c : cases) {
        body->SetLinearVelocity({0.0f, 0.0f, c.v});
        ASSERT_NEAR(tracked.GetForwardSpeed(), c.v, 1e-4f);
        ASSERT_TRUE(threat.Update()) << c.v;
        EXPECT_NEAR(threat.speed, c.speed, 1e-4f) << c.v;
        EXPECT_NEAR(threat.direction.x, c.dirX, 1e-4f) << c.v;
        EXPECT_NEAR(threat.direction.y, c.dirZ, 1e-4f) << c.v;
        EXPECT_NEAR(std::sin(threat.heading), c.dirX, 1e-4f) << c.v;
    }
    // Once the ship is gone (deleted as the world deletes it: its observers hear of it first) the
    // record turns invalid and stays so.
    GetLinkRegistry()->NotifyDeleted(ship.get());
    ship.reset();
    EXPECT_FALSE(threat.Update());
    EXPECT_TRUE(threat.invalid);
    EXPECT_FALSE(threat.Update());
}

} // namespace
