#include "bindings/BindingGame.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "core/RefCounted.h"
#include "units/Vehicle.h"
#include "units/classes/ShipClass.h"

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

// The stock is bounded by the class's catapult capacity (4 here) and never below 0; a class
// without a catapult keeps what the unit has; anything but a unit reads 0.
TEST(LaunchBindingsTest, TheCatapultStockStaysWithinZeroAndTheClassesCapacity) {
    cBindingGame script;
    cRefPtr<MDestroyer> withCatapult;
    withCatapult.Attach(new MDestroyer());
    withCatapult->catapultLaunchStock = 4;
    cRefPtr<MDestroyer> without;
    without.Attach(new MDestroyer());
    auto* cruiser = script.Adopt(new MVehicle(), "cruiser", EntityType::kVehicle, {});
    cruiser->SetVehicleClass(withCatapult.Get());
    auto* tug = script.Adopt(new MVehicle(), "tug", EntityType::kVehicle, {});
    tug->SetVehicleClass(without.Get());
    tug->launchesLeft = 2;
    script.Add("buoy");
    const struct {
        const char* call;
        const char* stock;
    } rows[] = {
        {"SetCatapultStock(cruiser, 3)", "3"},  {"SetCatapultStock(cruiser, -3)", "0"},
        {"SetCatapultStock(cruiser, 99)", "4"}, {"SetCatapultStock(cruiser, 4)", "4"},
        {"SetCatapultStock(cruiser, 0)", "0"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(script.Run(row.call)) << row.call;
        EXPECT_EQ(script.Text("GetCatapultStock(cruiser)"), row.stock) << row.call;
    }
    ASSERT_TRUE(script.Run("SetCatapultStock(tug, 1)"));
    EXPECT_EQ(script.Text("GetCatapultStock(tug)"), "2");
    ASSERT_TRUE(script.Run("SetCatapultStock(buoy, 1)"));
    EXPECT_EQ(script.Text("GetCatapultStock(buoy)"), "0");
}

} // namespace
