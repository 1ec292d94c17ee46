#include "bindings/BindingGame.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/Vehicle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A unit that keeps the headings of the launch requests it receives.
class LaunchRecorder : public MVehicle {
public:
    bool HandleMessage(const MNetEntMsg& message) override {
        if (const auto* launch = dynamic_cast<const MVehicleUnitLaunchMsg*>(&message)) {
            headings.push_back(launch->value);
            return true;
        }
        return MVehicle::HandleMessage(message);
    }
    std::vector<float> headings;
};

// Only a second argument that is a number, in a call of exactly two, gives the heading.
TEST(LaunchBindingsTest, ShipUseCatapultAsksTheShipForALaunchTowardTheHeading) {
    cBindingGame script;
    auto* ship = script.Adopt(new LaunchRecorder(), "ship", EntityType::kVehicle, {});
    ASSERT_TRUE(script.Run("ShipUseCatapult(ship, 1.5)\n"
                           "ShipUseCatapult(ship)\n"
                           "ShipUseCatapult(ship, 1.5, 2)\n"
                           "ShipUseCatapult(ship, 'west')\n"
                           "ShipUseCatapult(ship, -0.25)"));
    EXPECT_EQ(ship->headings, (std::vector<float>{1.5f, 0.0f, 0.0f, 0.0f, -0.25f}));
    // A value that names no unit is refused.
    EXPECT_FALSE(script.Run("ShipUseCatapult(42, 1)"));
    EXPECT_EQ(ship->headings.size(), 5u);
}

} // namespace
