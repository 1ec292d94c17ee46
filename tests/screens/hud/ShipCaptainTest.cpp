// The bridge's helm: the first steering input takes the helm with the ship's own orders, a key
// throttle integrates, an axis throttle counts only once it has moved and then follows the lever,
// the orders go out in quarter and sixth steps, and the open map gives the helm up. The bridge
// aims the ship's guns with the next weapon the ship carries.
#include "screens/hud/ShipCaptain.h"

#include "core/SingletonRegistry.h"
#include "core/link/LinkRegistry.h"
#include "screens/views/InGameView.h"
#include "tests/units/entity/VehicleFixture.h"
#include "units/cameras/ShipCamera.h"
#include "units/devices/Gun.h"
#include "units/naval/Ship.h"

#include <gtest/gtest.h>

namespace {

GIShipCaptain::sHelmInput Input(float throttle, float rudder, float dt = 0.1f) {
    GIShipCaptain::sHelmInput in;
    in.dt = dt;
    in.throttle = throttle;
    in.rudder = rudder;
    return in;
}

} // namespace

TEST(ShipCaptainTest, AKeyThrottleIntegratesToFullAheadInASecondAndToHalfAsternInHalfOfOne) {
    GIShipCaptain captain;
    captain.TakeOver(0.0f, 0.0f, 0.0f);
    // Nothing pressed: the helm stays with the ship's own orders.
    GIShipCaptain::sHelmOutput out = captain.StepHelm(Input(0.0f, 0.05f));
    EXPECT_FALSE(out.claim);
    EXPECT_FALSE(out.send);
    for (int frame = 0; frame < 10; ++frame) {
        out = captain.StepHelm(Input(-1.0f, 0.0f));
        EXPECT_EQ(out.claim, frame == 0) << frame;
    }
    EXPECT_NEAR(captain.engineOrder, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(out.engine, 1.0f);
    // From stop, +1 reaches half astern after half a second and stays there.
    GIShipCaptain astern;
    astern.TakeOver(0.0f, 0.0f, 0.0f);
    for (int frame = 0; frame < 8; ++frame)
        out = astern.StepHelm(Input(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(astern.engineOrder, -0.5f);
    EXPECT_FLOAT_EQ(out.engine, -0.5f);
}

TEST(ShipCaptainTest, TheHelmTakesTheShipsOrdersAndSendsTheRudderInSixths) {
    GIShipCaptain captain;
    captain.TakeOver(0.0f, 0.0f, 0.0f);
    GIShipCaptain::sHelmInput in = Input(0.0f, -0.5f);
    // The ship runs at 0.75 with its rudder at 0.1 when the player takes over.
    in.shipEngine = 0.75f;
    in.shipRudder = 0.1f;
    GIShipCaptain::sHelmOutput out = captain.StepHelm(in);
    EXPECT_TRUE(out.claim);
    ASSERT_TRUE(out.send);
    // 0.1 + 0.5 x 0.1 = 0.15: floor(0.9 + 0.49) / 6.
    EXPECT_FLOAT_EQ(captain.rudderOrder, 0.15f);
    EXPECT_FLOAT_EQ(out.rudder, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(out.engine, 0.75f);
    // Without the command role nothing is taken.
    GIShipCaptain other;
    in.commands = false;
    EXPECT_FALSE(other.StepHelm(in).send);
}

TEST(ShipCaptainTest, AnAxisThrottleCountsOnlyOnceItHasMovedAndThenFollowsTheLever) {
    GIShipCaptain captain;
    captain.TakeOver(0.0f, 0.0f, 0.3f);
    GIShipCaptain::sHelmInput in = Input(0.3f, 0.0f);
    in.throttleAxis = true;
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(captain.StepHelm(in).send) << frame;
    // The lever moves: the change counts from the next frame.
    in.throttle = -0.6f;
    EXPECT_FALSE(captain.StepHelm(in).claim);
    GIShipCaptain::sHelmOutput out = captain.StepHelm(in);
    EXPECT_TRUE(out.claim);
    // -0.6 is 0.6 ahead; +0.6 would be 0.3 astern.
    EXPECT_FLOAT_EQ(captain.engineOrder, 0.6f);
    EXPECT_FLOAT_EQ(out.engine, 0.5f);
    in.throttle = 0.6f;
    captain.StepHelm(in);
    EXPECT_FLOAT_EQ(captain.engineOrder, -0.3f);
    // A lever that is not live at the input map's level leaves the order.
    in.throttleLive = false;
    in.throttle = -1.0f;
    captain.StepHelm(in);
    EXPECT_FLOAT_EQ(captain.engineOrder, -0.3f);

    // A still lever with a rudder input: the helm is taken and follows the lever at once.
    GIShipCaptain still;
    still.TakeOver(0.0f, 0.0f, -1.0f);
    GIShipCaptain::sHelmInput steer = Input(-1.0f, 0.5f);
    steer.throttleAxis = true;
    EXPECT_TRUE(still.StepHelm(steer).claim);
    EXPECT_FLOAT_EQ(still.engineOrder, 1.0f);
}

TEST(ShipCaptainTest, OpeningTheMapGivesTheHelmUpAndTheNextInputTakesItAgain) {
    GIShipCaptain captain;
    captain.TakeOver(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(captain.StepHelm(Input(0.0f, 1.0f)).claim);
    GIShipCaptain::sHelmInput map = Input(0.0f, 0.0f);
    map.mapOpen = true;
    EXPECT_TRUE(captain.StepHelm(map).release);
    EXPECT_FALSE(captain.helmHeld);
    EXPECT_FALSE(captain.StepHelm(Input(0.0f, 0.0f)).send);
    EXPECT_TRUE(captain.StepHelm(Input(0.0f, 1.0f)).claim);
}

TEST(ShipCaptainTest, TheLandingKeyAttackMovesALandingShipOnItsTargetAndTellsAnyOtherShipToLand) {
    using C = GIShipCaptain;
    const struct {
        const char* name;
        bool pressed, canLand, commands, landingShip, hasTarget;
        C::LandingOrder order;
    } cases[] = {
        {"landing ship", true, true, true, true, true, C::kAttackMoveToTarget},
        {"landing ship without a target", true, true, true, true, false, C::kNoLanding},
        {"another ship", true, true, true, false, false, C::kStartLandingMessage},
        {"not pressed", false, true, true, false, false, C::kNoLanding},
        {"cannot land now", true, false, true, true, true, C::kNoLanding},
        {"another player commands it", true, true, false, false, false, C::kNoLanding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(C::ChooseLanding(c.pressed, c.canLand, c.commands, c.landingShip, c.hasTarget), c.order);
    }
}

// Without a weapon the bridge takes the ship's first one (its artillery); when that weapon's guns
// are lost the gun control falls back to none and the next frame takes the next weapon.
namespace {

class ShipCaptainWeaponsTest : public VehicleFixture {};

} // namespace

TEST_F(ShipCaptainWeaponsTest, TheBridgeTakesTheFirstWeaponTheShipCarriesWhenItHasNone) {
    using G = GIGunControl;
    g_InGameView = std::make_unique<GVInGame>();
    auto* ship = new MShip();
    ship->SetVehicleClass(vehicleClass);
    // Torpedo tubes and artillery; no anti-aircraft guns or depth charges.
    MGun* tubes = AddGun(7);
    MGun* artillery = AddGun(3);
    ASSERT_TRUE(tubes && artillery);
    tubes->SetParent(ship);
    artillery->SetParent(ship);
    {
        GIShipCaptain captain;
        captain.SetShip(ship);
        captain.Show();
        G& guns = *g_InGameView->gunControl;
        ASSERT_EQ(guns.Ship(), ship);
        ASSERT_EQ(guns.WeaponRole(), G::kLookRole);
        captain.Update(0.05f);
        EXPECT_EQ(guns.WeaponRole(), G::kArtilleryRole);
        captain.Update(0.05f);
        EXPECT_EQ(guns.WeaponRole(), G::kArtilleryRole) << "a weapon is kept";
        artillery->deadMeat = true;
        captain.Update(0.05f);
        EXPECT_EQ(guns.WeaponRole(), G::kLookRole) << "the artillery is lost";
        captain.Update(0.05f);
        EXPECT_EQ(guns.WeaponRole(), G::kTorpedoRole);
        tubes->deadMeat = true;
        captain.Update(0.05f);
        captain.Update(0.05f);
        EXPECT_EQ(guns.WeaponRole(), G::kLookRole) << "nothing left to aim";
        captain.Hide();
        EXPECT_EQ(guns.WeaponRole(), G::kLookRole);
        // The fixture's world holds the bridge camera the screen made.
        if (SEntity* camera = captain.Camera()) {
            GetLinkRegistry()->NotifyDeleted(camera);
            delete camera;
        }
    }
    GetLinkRegistry()->NotifyDeleted(ship);
    delete ship;
    g_InGameView.reset();
}
